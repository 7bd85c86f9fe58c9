/*
 * Turns the hand-edited caps of section Rede into TransferLimits. Each kind starts from its
 * built-in limits, and a positive size or time replaces just that one value.
 * configuredTransferLimits reads the section from the file on each call, so an edit holds from the
 * next request.
 */
#include "settings/TransferCaps.h"

#include "settings/ConfigStore.h"
#include "settings/SettingsTable.h"

namespace klb {
namespace {

TransferLimits capped(TransferKind kind, int kib, int seconds) {
    TransferLimits limits = defaultTransferLimits(kind);
    // Example: pdfKiB 0 keeps the Pdf default size, while pdfSeconds 60 replaces its whole-request
    // time with 60 seconds.
    if (kib > 0)
        limits.maxBodyBytes = qint64(kib) * transfer_limits::KiB;
    if (seconds > 0)
        limits.totalTimeoutMs = seconds * transfer_limits::seconds;
    return limits;
}

} // namespace

TransferLimits transferLimitsFor(TransferKind kind, const TransferCapSettings& caps) {
    switch (kind) {
    case TransferKind::LoginAnswer:
        return capped(kind, caps.loginAnswerKiB, caps.loginAnswerSeconds);
    case TransferKind::UpdatePage:
        return capped(kind, caps.updatePageKiB, caps.updatePageSeconds);
    case TransferKind::DataFile:
        return capped(kind, caps.dataFileKiB, caps.dataFileSeconds);
    case TransferKind::Pdf:
        return capped(kind, caps.pdfKiB, caps.pdfSeconds);
    case TransferKind::Picture:
        return capped(kind, caps.pictureKiB, caps.pictureSeconds);
    case TransferKind::Template:
        return capped(kind, caps.templateKiB, caps.templateSeconds);
    }
    // Reached only for a value outside the listed kinds.
    return defaultTransferLimits(kind);
}

TransferLimits configuredTransferLimits(TransferKind kind) {
    Settings settings;
    for (const SettingKey& row : settingKeys()) {
        if (qstrcmp(row.section, "Rede") != 0)
            continue;
        const QString section = QString::fromLatin1(row.section);
        const QString key = QString::fromLatin1(row.key);
        setFromStoredText(row, settings,
                          readValue(section, key, QString::fromLatin1(row.defaultValue)));
    }
    return transferLimitsFor(kind, settings.transferCaps);
}

} // namespace klb
