#pragma once

#include <QByteArray>

namespace klb::audit {

// How the sample records of a test print are changed before the audit prints them.
struct RecordChanges {
    bool contract = true;      // false: no contract number, the labels' "no contract" branch
    bool customerLogo = true;  // false: no user logo
    int contentItems = 10;     // content lines per record (a template's own item rows cap it)
    bool longestFields = true; // false: the sample's own texts, only the changes above
};

// The sample document of a test print with every record at the length limits of the printed
// documents: names, street, district and city of 50 characters, number 6, complement 30,
// invoice 7, order 9, observations 80, up to ten content lines of long descriptions, the longest
// catalogue service names, and CEPs written with a hyphen or with seven digits (unless
// `longestFields` is off).
QByteArray worstCaseDocument(QByteArray sample, const RecordChanges& changes);

} // namespace klb::audit
