#pragma once

// What the custody tests share: the records a kept data file holds, and the check that a job
// which did not print everything left its file where it said.
#include "tests/print/PrintTestSupport.h"

#include "platform/JobLog.h"
#include "report/ReportError.h"

#include <QRegularExpression>

namespace klb::test {

// The ect_reg of every record a data file holds, in order.
inline QStringList recordsIn(const QString& dataFile) {
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList records;
    static const QRegularExpression reg(QStringLiteral("<ect_reg>([^<]*)</ect_reg>"));
    for (const QRegularExpressionMatch& match : reg.globalMatch(QString::fromUtf8(file.readAll())))
        records << match.captured(1);
    return records;
}

inline QStringList registrations(int first, int last) {
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString("REG%1").arg(n, 3, 10, QLatin1Char('0'));
    return list;
}

// Where a failed job left its data file and what it said.
struct Kept {
    QString path;
    QStringList records;
    QString message; // a part of the last message box; empty: none was shown
};

class CustodyTest : public PrintTest {
protected:
    void failWhilePreparing(Component component) {
        components.report(component).setFillHandler(
            [](QStringList&, ReportObject&) { throw ReportError("Falha ao preencher"); });
    }
    QString jobLog() const {
        QFile log(jobLogPath(fixedClock.now().date()));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // The file holds exactly the records that did not print, ImpKlb.csv is gone, the last
    // message (if the case expects one) and the status line name the place, and the clerk's
    // start cell holds until a sheet really printed.
    void expectKeptAsSaid(const Kept& kept) {
        EXPECT_EQ(recordsIn(kept.path), kept.records) << kept.path.toStdString();
        EXPECT_FALSE(QFile::exists(intermediateFilePath()));
        QStringList messages; // the batches' questions aside
        for (const Message& message : dialogs.shown)
            if (message.caption != "Confirme:")
                messages << message.text;
        if (kept.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        } else {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.last().contains(kept.message)) << messages.last().toStdString();
        }
        // The status line names the same place.
        EXPECT_EQ(keptFiles.value(keptFiles.size() - 1), kept.path);
        // The clerk's start cell holds until a sheet really printed.
        EXPECT_EQ(model.current().labelSheet.startCell, printers.calls.isEmpty() ? 2 : 1);
    }
};

} // namespace klb::test
