#pragma once

#include <QByteArray>
#include <QString>

namespace klb::audit {

// How the sample records of a test print are changed before the audit prints them.
struct RecordChanges {
    bool contract = true;      // false: no contract number, the labels' "no contract" branch
    bool customerLogo = true;  // false: no user logo
    int contentItems = 10;     // content lines per record (a template's own item rows cap it)
    bool longestFields = true; // false: the sample's own texts, only the changes above
    // >= 0: each record takes one field alone at its limit, the others keep the sample's
    // texts; round r gives record n (from 1) field r x recordCount + n - 1 of the list.
    int fieldAloneRound = -1;
    int recordCount = 0; // the sample's records (recordCountOf)
};

// The field a record (from 0) has alone at its limit under `changes`; empty for none.
QString fieldAtLimit(const RecordChanges& changes, int record);

// The records of a sample document.
int recordCountOf(const QByteArray& sample);
// The rounds that put every documented field alone at its limit on a sample of `records`.
int fieldAloneRounds(int records);

// The sample document of a test print with every record at the length limits of the printed
// documents: names, street, district and city of 50 characters, number 6, complement 30,
// invoice 7, order 9, observations 80, up to ten content lines of long descriptions, the longest
// catalogue service names, and CEPs written with a hyphen or with seven digits (unless
// `longestFields` is off).
QByteArray worstCaseDocument(QByteArray sample, const RecordChanges& changes);

} // namespace klb::audit
