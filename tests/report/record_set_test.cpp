/*
 * Tests SdfDataSet, which reads semicolon-separated records into the named fields of testFields,
 * and ReportDataSource, which chooses the records a prepared report runs over. A Fixture of n
 * records supplies f.data, f.source and f.report; seqsPrinted turns the prepared pages back into
 * the seq values printed, one memo per page. Where the data set stands before prepareReport
 * matters only when a batch range is set.
 */
#include "tests/report/ReportTestSupport.h"

#include "report/ReportError.h"

#include <gtest/gtest.h>

using namespace klb;
using namespace klb::test;

TEST(SdfDataSet, ReadsFieldsByNameAndCutsLongValues) {
    SdfDataSet data(testFields());
    const QString longName(900, QLatin1Char('x'));
    // CRLF and LF both end a record, the blank line between records is skipped, and the second
    // record's name is 900 characters long.
    data.openFromText(QStringLiteral("1;Ana;01310100;SR1BR;;\r\n2;") + longName +
                      QStringLiteral("\n\n3;Só nome\n"));
    ASSERT_EQ(data.recordCount(), 3);
    EXPECT_EQ(data.fieldByName(QStringLiteral("des_nom")), QStringLiteral("Ana"));
    EXPECT_EQ(data.fieldByName(QStringLiteral("ect_reg")), QStringLiteral("SR1BR"));
    // An empty trailing field and a field name that does not exist both read as an empty string.
    EXPECT_EQ(data.fieldByName(QStringLiteral("dm")), QString());
    EXPECT_EQ(data.fieldByName(QStringLiteral("nao_existe")), QString());
    data.next();
    // Values longer than the limit are cut down to exactly maxValueLength characters.
    EXPECT_EQ(data.fieldByName(QStringLiteral("des_nom")).size(), SdfDataSet::maxValueLength);
    data.next();
    EXPECT_EQ(data.fieldByName(QStringLiteral("des_nom")), QStringLiteral("Só nome"));
    // A record with fewer fields than the list leaves the missing ones empty.
    EXPECT_EQ(data.fieldByName(QStringLiteral("des_cep")), QString());
    data.next();
    EXPECT_TRUE(data.eof());
    // Past the last record every field reads empty.
    EXPECT_EQ(data.fieldByName(QStringLiteral("seq")), QString());
}

TEST(SdfDataSet, MissingFileIsAnError) {
    SdfDataSet data(testFields());
    data.setFileName(QStringLiteral("/nonexistent/ImpKlb.csv"));
    try {
        data.open();
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("/nonexistent/ImpKlb.csv")));
    }
}

TEST(SdfDataSet, ReadsUtf8File) {
    Fixture f;
    SdfDataSet data(testFields());
    // f.write puts the file in the fixture's directory and returns its path; the accented name
    // must come back intact.
    data.setFileName(f.write(QStringLiteral("ImpKlb.csv"), "7;João Conceição;;;;\n"));
    data.open();
    EXPECT_EQ(data.fieldByName(QStringLiteral("des_nom")), QStringLiteral("João Conceição"));
}

namespace {
QStringList seqsPrinted(Fixture& f) {
    QStringList seqs;
    for (int page = 0; page < f.report.preparedPages().count(); ++page)
        seqs += f.report.preparedPages().pageText(page);
    return seqs;
}
const QByteArray seqMemo =
    "<memo name=\"txtSeq\" x=\"0\" y=\"0\" width=\"200\" height=\"20\"><line>[seq]</line></memo>";
} // namespace

TEST(ReportDataSource, RunsOverAllRecordsFromTheFirst) {
    Fixture f(4);
    f.load(labelTemplate(seqMemo));
    // With no batch range the current record is ignored and the report starts from the first.
    f.data.moveTo(2);
    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_EQ(seqsPrinted(f), QStringList({"1", "2", "3", "4"}));
}

TEST(ReportDataSource, BatchRangeStartsAtCurrentRecordAndReturnsToIt) {
    struct Case {
        int start, count;
        QStringList printed;
    };
    // moveTo counts from zero: a start of 1 is the record with seq "2", and a count running past
    // the end stops at the last record.
    const Case cases[] = {
        {1, 2, {"2", "3"}},
        {4, 200, {"5"}}, // the last record: that one record only
        {0, 10, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        Fixture f(5);
        f.load(labelTemplate(seqMemo));
        f.source.setBatchRange(c.count);
        f.data.moveTo(c.start);
        ASSERT_TRUE(f.report.prepareReport());
        EXPECT_EQ(seqsPrinted(f), c.printed) << c.start << "+" << c.count;
        // After preparing, the data set is back at the record the batch started from.
        EXPECT_EQ(f.data.recNo(), c.start);
    }
}

TEST(ReportDataSource, BackToAllRecordsAfterABatch) {
    Fixture f(3);
    f.load(labelTemplate(seqMemo));
    f.source.setBatchRange(1);
    f.data.moveTo(2);
    ASSERT_TRUE(f.report.prepareReport());
    // Clears the batch range, so the next report runs over all records again.
    f.source.setAllRecords();
    ASSERT_TRUE(f.report.prepareReport());
    EXPECT_EQ(seqsPrinted(f), QStringList({"1", "2", "3"}));
}

TEST(ReportDataSource, NoRecordsPreparesNothing) {
    Fixture f(0);
    f.load(labelTemplate(seqMemo));
    // No records is a failure with a message, not an exception.
    EXPECT_FALSE(f.report.prepareReport());
    EXPECT_FALSE(f.report.errorString().isEmpty());
}
