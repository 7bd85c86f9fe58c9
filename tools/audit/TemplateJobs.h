#pragma once

#include <QString>

#include <vector>

namespace klb::audit {

// The model settings of the print tab that reach a template.
enum class Models { None, Novos, Novos2, Both };

QString modelsName(Models models);

// A template with the layout code and settings that reach it.
struct TemplateJob {
    const char* file; // without ".lrf"
    int code;
    std::vector<Models> models; // the settings that reach it (the first for "options off")
    bool smallLabel = false;    // only a 10x10 printer reaches it
    bool mercadoLivre = false;
    bool twoLetterSigla = false;
    bool declarationBeside = false; // chkDecContInt4Folha
    bool danfeWithoutItems = false; // chkNaoItensDanfe
};

// Every template of the station with the layout code and settings that reach it: the audit and
// the read-back test print each of them.
std::vector<TemplateJob> templateJobs();

// The option sets that change what the handlers draw. "all on" is the print tab's defaults
// plus everything that adds an object: contract, neighbour delivery, date, weight, agent,
// numbering, the invoice barcode, indicia (Chancela) and the customer's logo.
struct Variant {
    const char* name;
    bool contract;
    bool neighbour;
    bool thirdCopy;
    bool optionsOn;
};

const std::vector<Variant>& variants();

// Whether a layout code has a "3ra Via" test print (code + 100).
bool hasThirdCopy(int code);

} // namespace klb::audit
