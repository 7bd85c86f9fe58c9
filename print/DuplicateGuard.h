#pragma once

#include <QString>

#include <optional>

namespace klb {

// MD5 of the whole file as 32 lower-case hexadecimal digits; nothing when it cannot be read.
std::optional<QString> fileFingerprint(const QString& path);

// The guard against printing the same data file twice in a row: compares the file's
// fingerprint with ShaArq (section UltimoArquivo), asks before printing it again when
// askBeforeReprinting is set, and stores the new fingerprint in every case. False when the user
// answered "Não": the job ends and the data file stays. Anything that fails here lets the job
// go on; the reader reports an unreadable file itself.
bool passDuplicateGuard(const QString& dataFile, bool askBeforeReprinting);

} // namespace klb
