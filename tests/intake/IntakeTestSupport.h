#pragma once

#include "fakes/FixedClock.h"
#include "fakes/RecordingWaitWindow.h"
#include "intake/RecordAuthentication.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"
#include "settings/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace klb::test {

using Fields = std::vector<std::pair<QString, QString>>;

// The day every intake test runs on.
inline const QDate TestDay(2026, 12, 13);

// The aut_key a record made on TestDay with this ect_reg carries.
inline QString keyFor(const QString& registration, const QDate& day = TestDay) {
    return expectedRecordKey(registration, day, Settings{}.security.authenticationText);
}

// One <RECORD> with the given child elements, values escaped.
inline QString recordXml(const Fields& fields) {
    QString xml = "<RECORD>";
    for (const auto& [name, value] : fields)
        xml += "<" + name + ">" + value.toHtmlEscaped() + "</" + name + ">";
    return xml + "</RECORD>";
}

// A record that passes on TestDay: the given fields, then ect_reg with its key and whichever of
// ect_adc and ect_srv (4014) the given ones lack.
inline QString validRecord(const QString& registration, const Fields& given = {}) {
    Fields fields = given;
    const auto add = [&fields](const QString& name, const QString& value) {
        for (const auto& field : fields)
            if (field.first == name)
                return;
        fields.emplace_back(name, value);
    };
    add("ect_reg", registration);
    add("aut_key", keyFor(registration));
    add("ect_adc", "");
    add("ect_srv", "4014");
    return recordXml(fields);
}

inline QByteArray dataFile(const QString& records) {
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECORDS>" + records + "</RECORDS>\n")
        .toUtf8();
}

// A temporary program folder and a clock fixed on TestDay.
class IntakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        setClock(&fixedClock);
    }
    void TearDown() override {
        setClock(nullptr);
        setProgramFolder({});
    }
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QString outputPath() const { return programFolder() + "ImpKlb.csv"; }
    QByteArray output() const {
        QFile file(outputPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FixedClock fixedClock{QDateTime(TestDay, QTime(10, 30))};
    RecordingWaitWindow wait;
};

} // namespace klb::test
