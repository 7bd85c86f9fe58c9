/*
 * Keeps the one signature window in a function-local static, made on first request and destroyed
 * on demand. A request after destruction makes a new one.
 */
#include "app/SignatureWindow.h"

#include "layouts/TFrmEnviarImagemAssinatura.h"

#include <memory>

namespace {
std::unique_ptr<TFrmEnviarImagemAssinatura>& theSignatureWindow() {
    static std::unique_ptr<TFrmEnviarImagemAssinatura> window;
    return window;
}
} // namespace

TFrmEnviarImagemAssinatura& frmEnviarImagemAssinatura() {
    if (!theSignatureWindow())
        theSignatureWindow() = std::make_unique<TFrmEnviarImagemAssinatura>();
    return *theSignatureWindow();
}

void destroyFrmEnviarImagemAssinatura() {
    theSignatureWindow().reset();
}
