#pragma once

namespace klb {

// The main window's check boxes the fill handlers read at the moment of each call. The main
// window implements this over its controls; tests and tools use FixedFillOptions. The settings
// of the configuration (ImprimeData, ImprimePeso, NovosModelos, NovosModelos2) come from
// klb::optionFlags() and the offline switch from klb::runFlags().
class FillOptions {
public:
    virtual ~FillOptions() = default;
    virtual bool chkNaoImprimirPodeAbrir() const = 0;
    virtual bool chkNumerarImpressao() const = 0;
    virtual bool chkImprimirPostadora() const = 0;
    virtual bool chkCodBarDecCont() const = 0;
};

// Plain values, for tests and for runs without a main window.
struct FixedFillOptions final : FillOptions {
    bool naoImprimirPodeAbrir = false;
    bool numerarImpressao = false;
    bool imprimirPostadora = false;
    bool codBarDecCont = false;

    bool chkNaoImprimirPodeAbrir() const override { return naoImprimirPodeAbrir; }
    bool chkNumerarImpressao() const override { return numerarImpressao; }
    bool chkImprimirPostadora() const override { return imprimirPostadora; }
    bool chkCodBarDecCont() const override { return codBarDecCont; }
};

} // namespace klb
