/*
 * Both paths are built on programFolder(), so the image always lies inside signatureFolder().
 */
#include "layouts/SignatureImage.h"

#include "platform/ProgramFolder.h"

namespace klb {

QString signatureFolder() {
    return programFolder() + QStringLiteral("img/assinaturas");
}

QString signatureImagePath() {
    return signatureFolder() + QStringLiteral("/assinatura.jpg");
}

} // namespace klb
