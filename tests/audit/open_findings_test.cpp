/*
 * Checks that OpenFindings loads a file of lines split by " | " and keeps only those whose first
 * column names the asked-for section. Each kept record is found by its next three columns, and the
 * last column is its measure. Records that no lookup matched are reported as mended.
 */
#include "tools/audit/OpenFindings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using klb::audit::OpenFindings;

TEST(OpenFindings, CoversOnlyItsRecordsAndNamesTheLinesNothingMatched) {
    QTemporaryDir folder;
    const QString path = folder.filePath("open_findings.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The comment line and the blank line are not records; the line with "fields" in the first
    // column belongs to another section.
    file.write("# a comment | with | bars | inside\n"
               "samples | text-fit | Ect10x15 | txtEndRem | prints 20 of 79 characters\n"
               "samples | cep-size | Ect10x15 | BarDest | 39.5 x 14.5 mm\n"
               "fields | text-fit | Zebra | txtDestinatario | needs 3 lines\n"
               "\n");
    file.close();

    OpenFindings samples = OpenFindings::load(path, "samples");
    // Only the two "samples" lines count, so the comment, the "fields" line and the blank line are
    // all left out.
    EXPECT_EQ(samples.size(), 2);
    EXPECT_TRUE(samples.covers("text-fit | Ect10x15 | txtEndRem"));
    EXPECT_FALSE(samples.covers("text-fit | Zebra | txtDestinatario"));
    // A key matches only when it is whole: "txtEnd" is a prefix of "txtEndRem" and is still not
    // covered.
    EXPECT_FALSE(samples.covers("text-fit | Ect10x15 | txtEnd"));
    EXPECT_EQ(samples.measure("text-fit | Ect10x15 | txtEndRem"), "prints 20 of 79 characters");
    // The cep-size record was never looked up, so it alone is listed as mended.
    EXPECT_EQ(samples.mended(), QStringList{"cep-size | Ect10x15 | BarDest"});

    // An unknown section and a file that does not exist both load as empty.
    EXPECT_EQ(OpenFindings::load(path, "worst").size(), 0);
    EXPECT_EQ(OpenFindings::load(folder.filePath("missing.txt"), "samples").size(), 0);
}
