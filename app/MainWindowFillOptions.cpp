/*
 * Answers each fill option by looking up the main window's check box of that name at the moment of
 * the call.
 */
#include "app/MainWindowFillOptions.h"

#include <QCheckBox>

namespace klb {

// A box missing from the window, or one that is not a QCheckBox, counts as unchecked.
bool MainWindowFillOptions::checked(const char* name) const {
    const auto* box = window_.findChild<QCheckBox*>(QString::fromLatin1(name));
    return box && box->isChecked();
}

bool MainWindowFillOptions::chkNaoImprimirPodeAbrir() const {
    return checked("chkNaoImprimirPodeAbrir");
}

bool MainWindowFillOptions::chkNumerarImpressao() const {
    return checked("chkNumerarImpressao");
}

bool MainWindowFillOptions::chkImprimirPostadora() const {
    return checked("chkImprimirPostadora");
}

bool MainWindowFillOptions::chkCodBarDecCont() const {
    return checked("chkCodBarDecCont");
}

} // namespace klb
