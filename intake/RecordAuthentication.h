#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace klb {

// Every record of a data file carries in aut_key a key that is valid only on the local calendar
// day it was made: Base64 of the lower-case hexadecimal MD5 of the date ("YYYYMMDD"), the raw
// ect_reg and the shared authentication text. The remote system and the test-data generator
// make the keys with the same text.

// The shared authentication text is a setting (SecuritySettings), so that it can be changed
// without a new build; it is never printed or logged.

// The aut_key a record with this raw ect_reg must carry on the given day.
QString expectedRecordKey(QStringView rawRegistration, const QDate& day,
                          const QString& authentication);

// True when the raw aut_key is exactly the expected key (no trimming, case-sensitive).
bool recordKeyMatches(QStringView rawKey, QStringView rawRegistration, const QDate& day,
                      const QString& authentication);

} // namespace klb
