#pragma once

#include <QtGlobal>

namespace klb {

// The kinds of answer the station fetches. Each has caps of its own: a login answer of a
// megabyte is as wrong as a PDF of a gigabyte, and a missing picture must not hold up a job
// for as long as a large data file may take.
enum class TransferKind { LoginAnswer, UpdatePage, DataFile, Pdf, Picture, Template };

// How much one request may bring and how long it may take in all: connecting, the TLS
// handshake, every redirect and every byte of the answer count against one time cap, so a
// server that trickles or stalls ends at the cap however it behaves.
struct TransferLimits {
    qint64 maxBodyBytes = 0;
    int totalTimeoutMs = 0;

    friend constexpr bool operator==(const TransferLimits&, const TransferLimits&) = default;
};

namespace transfer_limits {

inline constexpr qint64 KiB = 1024;
inline constexpr qint64 MiB = 1024 * KiB;
inline constexpr int seconds = 1000;

// The defaults, one per kind of answer; the settings may replace them.
// A login or existence-check answer is a few bytes of JSON or nothing at all.
inline constexpr TransferLimits loginAnswer{64 * KiB, 20 * seconds};
// The update page lists a handful of archive names.
inline constexpr TransferLimits updatePage{256 * KiB, 20 * seconds};
// A data file of thousands of records stays well below this.
inline constexpr TransferLimits dataFile{64 * MiB, 120 * seconds};
// Sheets rendered by the remote system for a few days of records.
inline constexpr TransferLimits pdf{128 * MiB, 120 * seconds};
// Service symbols and logos: small files, fetched while a job or the start-up waits.
inline constexpr TransferLimits picture{4 * MiB, 10 * seconds};
// Report templates are XML with the odd embedded picture.
inline constexpr TransferLimits templateFile{8 * MiB, 30 * seconds};
// Requests that name no kind: as large as the largest kind, as patient as the client was before
// it had caps.
inline constexpr TransferLimits general{128 * MiB, 60 * seconds};

} // namespace transfer_limits

constexpr TransferLimits defaultTransferLimits(TransferKind kind) {
    switch (kind) {
    case TransferKind::LoginAnswer:
        return transfer_limits::loginAnswer;
    case TransferKind::UpdatePage:
        return transfer_limits::updatePage;
    case TransferKind::DataFile:
        return transfer_limits::dataFile;
    case TransferKind::Pdf:
        return transfer_limits::pdf;
    case TransferKind::Picture:
        return transfer_limits::picture;
    case TransferKind::Template:
        return transfer_limits::templateFile;
    }
    return transfer_limits::general;
}

} // namespace klb
