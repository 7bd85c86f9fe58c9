#pragma once

#include <QString>

namespace klb {

// The sender's signature printed on every content declaration while this file exists.
QString signatureFolder();    // program folder + "img/assinaturas"
QString signatureImagePath(); // program folder + "img/assinaturas/assinatura.jpg"

} // namespace klb
