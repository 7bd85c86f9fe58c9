#include "print/DuplicateGuard.h"

#include "intake/DataFileReader.h"
#include "intake/IntakeError.h"
#include "platform/Dialogs.h"
#include "settings/SettingsModel.h"

#include <QCryptographicHash>
#include <QFile>

namespace klb {

namespace {
bool askToReprint() {
    const Message question{QStringLiteral("Confirme:"),
                           QStringLiteral("Este Arquivo Foi Impresso Recentemente, Imprimir "
                                          "Novamente?"),
                           MessageIcon::Question,
                           {QStringLiteral("Sim"), QStringLiteral("Não")},
                           1};
    return dialogs().show(question) == 0;
}
} // namespace

std::optional<QString> fileFingerprint(const QString& path) {
    // Only a regular file is read: a pipe or a device would never end. The reader refuses it
    // with its own message right after.
    QFile file;
    try {
        openDataFile(file, path);
    } catch (const IntakeError&) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

bool passDuplicateGuard(const QString& dataFile, SettingsModel& settings) {
    try {
        const PrinterSettings& printers = settings.current().printers;
        const std::optional<QString> fingerprint = fileFingerprint(dataFile);
        if (!fingerprint)
            return true;
        if (printers.askBeforeReprinting && printers.lastFileFingerprint == *fingerprint &&
            !askToReprint())
            return false;
        settings.store(&Settings::printers, &PrinterSettings::lastFileFingerprint, *fingerprint);
    } catch (const std::exception&) {
        // The guard never stops a job by failing itself.
    }
    return true;
}

} // namespace klb
