#pragma once

#include <QString>

#include <optional>

namespace klb {

class SettingsModel;

// MD5 of the whole file as 32 lower-case hexadecimal digits; nothing when it cannot be read.
std::optional<QString> fileFingerprint(const QString& path);

// The guard against printing the same data file twice in a row: compares the file's
// fingerprint with the stored one (ShaArq), asks before printing it again when
// chkImpressoAntes is set, and stores the new fingerprint at once in every case. False when the
// user answered "Não": the job ends and the data file stays. Anything that fails here lets the job
// go on; the reader reports an unreadable file itself.
bool passDuplicateGuard(const QString& dataFile, SettingsModel& settings);

} // namespace klb
