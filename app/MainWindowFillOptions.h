#pragma once

#include "layouts/FillOptions.h"

class QWidget;

namespace klb {

// The check boxes the fill handlers read, looked up by control name in the main window at the
// moment of each call, so a box ticked between two jobs counts for the next one.
class MainWindowFillOptions : public FillOptions {
public:
    explicit MainWindowFillOptions(QWidget& window) : window_(window) {}

    bool chkNaoImprimirPodeAbrir() const override;
    bool chkNumerarImpressao() const override;
    bool chkImprimirPostadora() const override;
    bool chkCodBarDecCont() const override;

private:
    bool checked(const char* name) const;

    QWidget& window_;
};

} // namespace klb
