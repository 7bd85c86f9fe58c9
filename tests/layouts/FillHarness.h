#pragma once

// Runs the fill handlers through the real report engine: a small template from the fixtures,
// a record set over records given as field/value pairs, and a recorder that keeps what every
// object looked like before and after each handler call.

#include "intake/PrintRecord.h"
#include "layouts/FillHandlers.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "report/Report.h"
#include "report/ReportDataSource.h"
#include "report/ReportObject.h"
#include "report/SdfDataSet.h"
#include "settings/Settings.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace klb::testing {

using Fields = QList<std::pair<QString, QString>>;

// One line of the intermediate file: every field empty except the given ones.
inline QString recordLine(const Fields& fields) {
    QStringList values(PrintRecordFieldCount);
    for (const auto& [name, value] : fields) {
        const int index = printRecordFieldIndex(name);
        EXPECT_GE(index, 0) << name.toStdString();
        if (index >= 0)
            values[index] = value;
    }
    return values.join(QLatin1Char(';')) + QLatin1Char(';');
}

// The state of one object as the engine renders it.
struct ObjectState {
    QStringList lines;
    bool visible = true;
    double fontSize = 0;
    double x = 0;
    double y = 0;
    double height = 0;
    bool wordWrap = false;
    QColor fill;
    QString picture;

    static ObjectState of(const ReportObject& object) {
        return {object.lines(),    object.visible(),   object.fontSize(),
                object.x(),        object.y(),         object.height(),
                object.wordWrap(), object.fillColor(), object.pictureFile()};
    }
};

struct FillCallRecord {
    int record = 0;
    QString object;
    ObjectState before; // as handed to the handler (template text and position)
    ObjectState after;
};

class FillHarness {
public:
    FillHarness() {
        setProgramFolder(dir_.path());
        savedRun_ = runFlags();
        runFlags() = RunFlags{};
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        logo.save(path("logo-modelo.png"));
    }
    ~FillHarness() {
        runFlags() = savedRun_;
        setProgramFolder({});
    }

    QString path(const QString& relative) const { return dir_.path() + "/" + relative; }

    // A small picture at a path under the program folder (folders created).
    QString makeImage(const QString& relative) {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        return file;
    }

    // The label options of the job the handlers fill for.
    LabelOptions labels = Settings{}.labels;
    QStringList logoRequests; // what BaixarLogo was asked for
    std::function<void(const QString&)> onLogoRequest;

    // Prepares `component` with the fixture template over the records; true when pages were
    // built.
    bool run(const QString& component, const QString& fixture, const QList<Fields>& records) {
        calls_.clear();
        QStringList lines;
        for (const Fields& record : records)
            lines << recordLine(record);
        data_.setFieldNames(printRecordFieldNames());
        data_.openFromText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        const QString templateFile = path(fixture);
        QFile::remove(templateFile);
        QFile::copy(QStringLiteral(KLB_FIXTURES "/") + fixture, templateFile);

        report_ = std::make_unique<Report>(component);
        FillContext context{&data_, &labels,
                            [this](const QString& logo) {
                                logoRequests << logo;
                                if (onLogoRequest)
                                    onLogoRequest(logo);
                            },
                            report_.get()};
        const Report::FillHandler handler = fillHandlerFor(component, context);
        EXPECT_TRUE(bool(handler)) << component.toStdString();
        source_.setDataSet(&data_);
        report_->setDataSource(&source_);
        report_->loadFromFile(templateFile);
        report_->setFillHandler([this, handler](QStringList& lines, ReportObject& object) {
            FillCallRecord call{data_.recNo(), object.name(), ObjectState::of(object), {}};
            handler(lines, object);
            call.after = ObjectState::of(object);
            calls_.push_back(call);
        });
        return report_->prepareReport();
    }

    // The object's call for the given record (0-based).
    const FillCallRecord& call(const QString& object, int record = 0) const {
        for (const FillCallRecord& call : calls_) {
            if (call.object == object && call.record == record)
                return call;
        }
        ADD_FAILURE() << "no call for " << object.toStdString() << " in record " << record;
        static const FillCallRecord none;
        return none;
    }
    const ObjectState& after(const QString& object, int record = 0) const {
        return call(object, record).after;
    }
    double movedDown(const QString& object, int record = 0) const {
        const FillCallRecord& c = call(object, record);
        return c.after.y - c.before.y;
    }
    double movedLeft(const QString& object, int record = 0) const {
        const FillCallRecord& c = call(object, record);
        return c.before.x - c.after.x;
    }
    const Report& report() const { return *report_; }

private:
    QTemporaryDir dir_;
    RunFlags savedRun_;
    SdfDataSet data_;
    ReportDataSource source_;
    std::unique_ptr<Report> report_;
    std::vector<FillCallRecord> calls_;
};

} // namespace klb::testing
