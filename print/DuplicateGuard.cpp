#include "DuplicateGuard.h"

#include "app/config/ConfigStore.h"
#include "platform/Dialogs.h"

#include <QCryptographicHash>
#include <QFile>

namespace klb {

namespace {
const QString section = QStringLiteral("UltimoArquivo");
const QString key = QStringLiteral("ShaArq");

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

bool passDuplicateGuard(const QString& dataFile, bool askBeforeReprinting) {
    try {
        const QString stored = config::readValue(section, key);
        const std::optional<QString> fingerprint = fileFingerprint(dataFile);
        if (!fingerprint)
            return true;
        if (askBeforeReprinting && stored == *fingerprint && !askToReprint())
            return false;
        config::writeValue(section, key, *fingerprint);
    } catch (const std::exception&) {
        // The guard never stops a job by failing itself.
    }
    return true;
}

} // namespace klb
