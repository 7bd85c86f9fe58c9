/*
 * Holds the postal service catalogue as constant tables of blank-separated code lists. On first
 * use it turns them into two hash maps keyed by the code's integer value. One map goes from a code
 * to answers worked out for both states of the Chancela option; the other goes from a code to a
 * long name. A lookup converts the normalised text code with codeKey and picks the answers for the
 * requested state; for the long-name layouts it then overwrites the service name. The two
 * re-posting codes are added after the main rows, with no row behind them, and the count accessors
 * report sizes for transcription checks.
 */
#include "intake/ServiceCatalogue.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace klb {

namespace {

// The letter codes of the "CARTA" row from 80080 upward.
constexpr const char* LetterCodes80080 =
    "80080 80098 80101 80110 80136 80152 80160 80195 80217 80250 80268 80276 80284 80292 80306 "
    "80314 80322 80330 80339 80349 80357 80365 80373 80381 80390 80403 80411 80420 80438 80446 "
    "80454 80470 80489 80497 80500 80519 80527 80535 80543 80551 80560 80569 80578 80586 80594 "
    "80608 80616 80624 80632 80640 80659 80667 80675 80683 80691 80705 80713 80721 80730 80748 "
    "80756 80764 80772 80780 80799 80802 80810 80829 80837 80845 80853 80861 80870 80888 80900 "
    "80918 80926 80934 80942 80950 80969 80977 80985 80993";

// Main table: name, family, italics, symbol, type, indicia, CepNet, suffix, indicia-dependent,
// codes. The "CARTA" row also owns LetterCodes80080.
constexpr ServiceRow MainTable[] = {
    {"e-SEDEX", "2", true, "Premium.png", 1, "", "", "", false,
     "81019 81027 81035 81108 81833 81850 81868"},
    {"SEDEX", "2", true, "Expressa.png", 1, "", "", "", false,
     "3042 3050 3212 3220 3280 3883 3891 3913 4022 4073 4103 4138 4146 4154 4162 4278 4316 4340 "
     "4359 4537 4553 40045 40096 40126 40150 40177 40436 40444 40568 40606 40630 40819 40991 41009 "
     "41289 41432 41440 41556"},
    {"SEDEX", "2", false, "Expressa.png", 1, "", "", "", false, "4014 40010"},
    {"SEDEX 10", "2", false, "Premium.png", 1, "", "", "", false,
     "3158 3867 4740 4790 4847 4898 40215 40789 40886 41564"},
    {"SEDEX 10 Reverso", "2", false, "Premium.png", 1, "", "", "", false, "3182 40584 40797"},
    {"SEDEX 12", "2", true, "Premium.png", 1, "", "", "", false,
     "3140 3859 4782 4863 4880 5691 40169 41572"},
    {"SEDEX 12 Reverso", "2", true, "Premium.png", 1, "", "", "", false, "3174"},
    {"SEDEX Hoje", "2", false, "Premium.png", 1, "", "", "", false,
     "3204 3662 3875 4804 4855 4871 5703 40290 40800 41599"},
    {"SEDEX Hoje Reverso", "2", false, "Premium.png", 1, "", "", "", false, "3190"},
    {"SEDEX Pgto Entrega", "2", true, "Expressa.png", 1, "", "", "", false,
     "3271 3905 4065 4189 4251 4561"},
    {"SEDEX Reverso", "2", true, "Expressa.png", 1, "", "", "", false,
     "3077 3247 3387 4170 4283 4928 40380 40398 40517 40576 40614"},
    {"OBJETO CARGO", "2", true, "Cargo.png", 1, "", "", "", false, "76678"},
    {"", "1", false, "Expressa3v.png", 1, "", "", "", false, "10001"},
    {"PAC", "1", false, "Standard.png", 2, "", "", "", false,
     "3085 3298 3336 3921 3948 3956 4030 4332 4367 4510 4596 4618 4669 4812 40835 41025 41068 "
     "41084 41106 41203 41211 41238 41254 41262 41602 41610 41629 41661"},
    {"PAC", "1", false, "Standard.png", 2, "", "", " GF", false,
     "3107 3328 4383 4693 41270 41300 41378"},
    {"PAC Mini", "1", false, "Economico.png", 2, "", "", "", false, "4227 4235 4391"},
    {"PAC Pgto Entrega", "1", false, "Standard.png", 2, "", "", "", false,
     "3310 3930 4308 4600 4685 4707"},
    {"PAC Reverso", "1", false, "Standard.png", 2, "", "", "", false,
     "3115 3381 4375 4677 4936 41033 41076 41220"},
    {"", "1", false, "Standard3v.png", 2, "", "", "", false, "10101"},
    {"CARTA", "3", false, "Carta.jpg", 3, "carta", "1", "", true,
     "10014 10030 10065 10073 10138 10146 10367 10375 10707 10715 10723 11851 12483 12491 12505 "
     "12513 12556"},
    {"Mala Direta", "1", false, "mdbasica.jpg", 3, "mdbasica", "1", "", true, "14940 14982"},
    {"Mala Direta Basica", "1", false, "mdbasica.jpg", 3, "mdbasica", "1", "", true,
     "14575 14745 14753 14761 15300 15318 15326"},
    {"Mala Direta Especial", "1", false, "mdespecial.jpg", 3, "mdespecial", "1", "", true, "14338"},
    {"Mala Direta URGENTE", "3", false, "mdurgente.jpg", 3, "mdurgente", "1", "", true,
     "14915 15024"},
    {"Impresso Normal", "1", false, "inormal.jpg", 3, "inormal", "0", "", true,
     "20060 20117 20125 20133 20150 20192 20419"},
    {"Impresso Normal Registrado", "1", false, "inormal.jpg", 3, "inormal", "1", "", true, "20010"},
    {"Impresso Urgente", "3", false, "iurgente.jpg", 3, "iurgente", "0", "", true, "20109 20141"},
    {"Impresso Urgente Modico", "3", false, "iurgente.jpg", 3, "iurgente", "1", "", true, "20214"},
    {"Impresso Urgente Registrado", "3", false, "iurgente.jpg", 3, "iurgente", "1", "", true,
     "20014"},
};

// A row of LongNames: one long service name and the blank-separated codes that print it.
struct LongName {
    const char* name;
    const char* codes;
};

// Long names for the non-postal label layouts.
constexpr LongName LongNames[] = {
    {"Sedex Grandes Formatos", "3042"},
    {"Sedex", "3050 3220"},
    {"Sedex Reverso Bronze", "3077"},
    {"PAC", "3085 3298 4510 41068 41106 41211"},
    {"PAC Grandes Formatos", "3107 3328 4693"},
    {"Pac Reverso Bronze", "3115"},
    {"SEDEX 12", "3140 4782 5691 40169"},
    {"SEDEX 10", "3158 4740 4790 40215 40789"},
    {"Sedex 12 Reverso Nova Politica", "3174"},
    {"Sedex 10 Reverso Nova Politica", "3182"},
    {"Sedex Hoje Reverso Nova Politica", "3190"},
    {"SEDEX Hoje", "3204 4804 5703 40290 40800"},
    {"SEDEX Grandes Formatos", "3212 4138"},
    {"Sedex Reverso Nova Politica", "3247"},
    {"SEDEX Pagamento Na Entrega", "3271 4065 4189 4251 40630 40819 41432 41440"},
    {"Sedex Industrial", "3280"},
    {"Pac Reverso Nova Politica", "3301"},
    {"PAC Pgto Entrega", "3310"},
    {"PAC Industrial", "3336"},
    {"Sedex Reverso", "3387 4170 4928 40380"},
    {"SEDEX Hoje Colaborativo", "3662"},
    {"SEDEX 12 RFID", "3859"},
    {"SEDEX 10 RFID", "3867"},
    {"SEDEX HOJE RFID", "3875"},
    {"SEDEX GRAN VOL RFID", "3883"},
    {"SEDEX RFID", "3891"},
    {"SEDEX PGTO ENTREGA RFID", "3905"},
    {"SEDEX IND RFID", "3913"},
    {"PAC RFID", "3921"},
    {"PAC PGTO ENTREGA RFID", "3930"},
    {"PAC GRAN VOL RFID", "3948"},
    {"PAC IND RFID", "3956"},
    {"SEDEX", "4014 40010 40096 40436 40444 40568 40606"},
    {"Protocolo Postal", "4073 4081 40053 40150"},
    {"SEDEX COMBO PRATA", "4103"},
    {"SEDEX (LM)", "4154"},
    {"SEDEX (Varejo)", "4162"},
    {"PAC mini", "4227 4235"},
    {"SEDEX REVERSO LM", "4243"},
    {"SEDEX (UO LM)", "4278"},
    {"PAC Pagamento Na Entrega", "4308 4685 4707 41238 41262"},
    {"SEDEX (Industrial)", "4316"},
    {"PAC (UO LM)", "4332"},
    {"PAC (LM)", "4367"},
    {"PAC REVERSO LM", "4375"},
    {"PAC Grandes Formatos (LM)", "4383"},
    {"PAC mini UO", "4391"},
    {"SEDEX Grandes Formatos 2.0", "4537"},
    {"SEDEX Encomenda 2.0", "4553"},
    {"SEDEX Pagamento Na Entrega 2.0", "4561"},
    {"PAC Encomenda 2.0", "4596"},
    {"PAC Pagamento Na Entrega 2.0", "4600"},
    {"PAC Grandes Formatos 2.0 (LM)", "4618"},
    {"PAC (Varejo)", "4669"},
    {"Pac Reverso", "4677"},
    {"PAC (Industrial)", "4812"},
    {"SEDEX 10 Combo", "4847 40940"},
    {"SEDEX Hoje Combo", "4855"},
    {"SEDEX 12 Combo", "4863 41483"},
    {"SEDEX Hoje Com AR Eletronico", "4871"},
    {"SEDEX 12 Com AR Eletronico", "4880"},
    {"SEDEX 10 Com AR Eletronico", "4898"},
    {"PAC Reverso", "4936 41033 41076 41220"},
    {"Expresso", "10001"},
    {"Carta Comercial", "10014"},
    {"Carta", "10030 10065"},
    {"Standard", "10101"},
    {"Carta Registrada", "10138 10367 10375"},
    {"Carta Comercial Registrada Modica", "10146 12491"},
    {"Carta Comercial Registrada CTO EP", "10707"},
    {"Carta Comercial Simples CTO EP", "10715"},
    {"Carta Comercial Registrado Modico EP", "10723"},
    {"Carta Comercial Registrada", "11851"},
    {"Carta Comercial Registrada a Vista", "12483"},
    {"Carta não Comercial Registrada", "12505"},
    {"Carta não Comercial Registrada Modica", "12513"},
    {"Carta Comercial Registrada a Faturar", "12556"},
    {"MDPE FX1 Registrado", "14338"},
    {"Mala Direta Basica Nacional", "14575"},
    {"Mala Direta Basica a vista Nacional", "14591"},
    {"Mala Direta Basica Local", "14745"},
    {"Mala Direta Basica Estadual", "14753"},
    {"Mala Direta Basica a vista Local", "14761"},
    {"Mala Direta Basica a vista Estadual", "14770"},
    {"Mala Direta Postal Urgente Registrada", "14907 14915 14923"},
    {"Mala Direta Postal Normal Registrada", "14931 14940 14958"},
    {"Mala Direta Postal Urgente Modico", "14966 14974 15024"},
    {"Mala Direta Postal Normal Modico", "14982 14990 15008"},
    {"Mala Direta Basica Com Chancela", "15300 15318 15326"},
    {"Impresso Normal Registrado", "20010 20192 20362"},
    {"Impresso Urgente Registrado", "20014 20370"},
    {"Impresso Normal 20kg NP", "20060"},
    {"Impresso Urgente a Faturar Chancela", "20109"},
    {"Impresso Normal NP", "20117"},
    {"Impresso Normal a Faturar Chancela", "20125"},
    {"Impresso Normal MFD NP", "20133"},
    {"Impresso Urgente a Faturar MFD", "20141"},
    {"Impresso Normal a Faturar MFD", "20150"},
    {"Impresso Normal RCN", "20206"},
    {"Impresso Urgente Registrado Modico", "20397"},
    {"Impresso Normal Registrado Modico", "20419"},
    {"SEDEX a Cobrar", "40045 40126"},
    {"SEDEX Reverso", "40398 40517 40576 40614"},
    {"SEDEX 10 Reverso", "40584 40797"},
    {"PAC Administrativo", "40835 41203"},
    {"Sedex Hoje Combo", "40991"},
    {"Sedex Agrupado", "41009"},
    {"SEDEX Administrativo", "41289"},
    {"PAC Grandes Volumes", "41300"},
    {"Sedex Redespacho", "41408"},
    {"PAC Redespacho", "41491"},
    {"PAC AGRUPADO", "41610 41629"},
    {"Telegrama Nacional", "60070"},
    {"OBJETO CARGO", "76678"},
    {"Carta Reg ARe B1 Selo e SE", "80080"},
    {"Carta Reg ARe PR1 Selo e SE", "80098"},
    {"Carta Reg ARe PR2 Selo e SE", "80101"},
    {"Carta Reg ARe O1 Selo e SE", "80110"},
    {"Carta Reg ARe O2 Selo e SE", "80136"},
    {"Carta Simples Selo e SE PCTE", "80152"},
    {"Carta Simples Chancela PCTE", "80160"},
    {"Carta Reg ARe O3 Selo e SE", "80195"},
    {"Carta Reg ARe O4 Selo e SE", "80217"},
    {"Carta Reg B1 Chancela", "80250"},
    {"Carta Reg ARe PL1 Selo e SE", "80268"},
    {"Carta Reg B1 Selo e SE", "80276"},
    {"Carta Reg AR B1 Chancela", "80284"},
    {"Carta Reg AR B1 Selo e SE", "80292"},
    {"Carta Reg ARe PL2 Selo e SE", "80306"},
    {"Carta Reg ARe PL3 Selo e SE", "80314"},
    {"Carta Reg AD B1 Selo e SE", "80322"},
    {"Carta Reg AD PR1 Selo e SE", "80330"},
    {"Carta Reg AD PR2 Selo e SE", "80349"},
    {"Carta Reg PR1 Chancela", "80357"},
    {"Carta Reg PR1 Selo e SE", "80365"},
    {"Carta Reg AR PR1 Chancela", "80373"},
    {"Carta Reg AR PR1 Selo e SE", "80381"},
    {"Carta Reg PR2 Chancela", "80390"},
    {"Carta Reg PR2 Selo e SE", "80403"},
    {"Carta Reg AR PR2 Chancela", "80411"},
    {"Carta Reg AR PR2 Selo e SE", "80420"},
    {"Carta Reg AD O1 Selo e SE", "80438"},
    {"Carta Reg O1 Chancela", "80446"},
    {"Carta Reg O1 Selo e SE", "80454"},
    {"Carta Reg AR O1 Chancela", "80470"},
    {"Carta Reg AR O1 Selo e SE", "80489"},
    {"Carta Reg O2 Chancela", "80497"},
    {"Carta Reg O2 Selo e SE", "80500"},
    {"Carta Reg AR O2 Chancela", "80519"},
    {"Carta Reg AR O2 Selo e SE", "80527"},
    {"Carta Reg AD O2 Selo e SE", "80535"},
    {"Carta Reg O3 Chancela", "80543"},
    {"Carta Reg AD O3 Selo e SE", "80551"},
    {"Carta Reg O3 Selo e SE", "80560"},
    {"Carta Reg AD O4 Selo e SE", "80578"},
    {"Carta Reg AR O3 Chancela", "80586"},
    {"Carta Reg AD PL1 Selo e SE", "80594"},
    {"Carta Reg AD PL2 Selo e SE", "80608"},
    {"Carta Reg AD PL3 Selo e SE", "80616"},
    {"Carta Reg AD B1 Chancela", "80624"},
    {"Carta Reg AD PR1 Chancela", "80632"},
    {"Carta Reg AR O3 Selo e SE", "80640"},
    {"Carta Reg O4 Chancela", "80659"},
    {"Carta Reg AD PR2 Chancela", "80667"},
    {"Carta Reg O4 Selo e SE", "80675"},
    {"Carta Reg AD O1 Chancela", "80683"},
    {"Carta Reg AR O4 Chancela", "80691"},
    {"Carta Reg AR O4 Selo e SE", "80705"},
    {"Carta Reg PL1 Chancela", "80713"},
    {"Carta Reg PL1 Selo e SE", "80721"},
    {"Carta Reg AR PL1 Chancela", "80730"},
    {"Carta Reg AR PL1 Selo e SE", "80748"},
    {"Carta Reg PL2 Chancela", "80756"},
    {"Carta Reg PL2 Selo e SE", "80764"},
    {"Carta Reg AR PL2 Chancela", "80772"},
    {"Carta Reg AR PL2 Selo e SE", "80780"},
    {"Carta Reg PL3 Chancela", "80799"},
    {"Carta Reg PL3 Selo e SE", "80802"},
    {"Carta Reg AR PL3 Chancela", "80810"},
    {"Carta Reg AD O2 Chancela", "80829"},
    {"Carta Reg AD O3 Chancela", "80837"},
    {"Carta Reg AD O4 Chancela", "80845"},
    {"Carta Reg AR PL3 Selo e SE", "80853"},
    {"Carta Reg AD PL1 Chancela", "80861"},
    {"Carta Reg AD PL2 Chancela", "80870"},
    {"Carta Reg AD PL3 Chancela", "80888"},
    {"Carta Reg ARe B1 Chancela", "80900"},
    {"Carta Reg ARe PR1 Chancela", "80918"},
    {"Carta Reg ARe PR2 Chancela", "80926"},
    {"Carta Reg ARe O1 Chancela", "80934"},
    {"Carta Reg ARe O2 Chancela", "80942"},
    {"Carta Reg ARe O3 Chancela", "80950"},
    {"Carta Reg ARe O4 Chancela", "80969"},
    {"Carta Reg ARe PL1 Chancela", "80977"},
    {"Carta Reg ARe PL2 Chancela", "80985"},
    {"Carta Reg ARe PL3 Chancela", "80993"},
    {"e-SEDEX", "81019"},
    {"e-SEDEX Prioritario", "81027"},
    {"e-SEDEX Express", "81035"},
    {"E-SEDEX Reverso", "81043"},
    {"e-SEDEX Grupo 2", "81833"},
    {"E-SEDEX Reverso GRUPO II", "81841"},
    {"e-SEDEX Grupo 3", "81850"},
    {"e-SEDEX Grupo I", "81868"},
    {"E-SEDEX Reverso GRUPO I", "81876"},
    {"e-SEDEX Grupo II", "81883"},
    {"E-SEDEX Reverso NOKIA G1", "81892"},
    {"E-SEDEX Reverso G2", "81914"},
};

// SkipEmptyParts drops the empty pieces that a doubled or trailing blank would make; through toInt
// each of them would otherwise become key 0.
QStringList splitCodes(const char* codes) {
    return QString::fromLatin1(codes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The catalogue compares codes as text; written without leading zeros, as the normalised codes
// are, a text code and its number are the same key. -1 for any other text.
int codeKey(QStringView code) {
    // Nine digits at most keep the value below 1,000,000,000, inside int. A leading zero, as in
    // "03042", gives -1 rather than 3042, so only the normalised spelling matches. No table key is
    // -1, so -1 finds nothing.
    if (code.isEmpty() || code.size() > 9 || code.front() == u'0')
        return -1;
    int key = 0;
    for (QChar ch : code) {
        if (ch < u'0' || ch > u'9')
            return -1;
        // Example: "3042" builds 3, 30, 304 and then 3042.
        key = key * 10 + (ch.unicode() - u'0');
    }
    return key;
}

// The four record layout codes whose documents take the long names in lookup.
bool usesLongNames(int layoutCode) {
    return layoutCode == 4 || layoutCode == 11 || layoutCode == 12 || layoutCode == 21;
}

// Turns a table row into the print-field answers for one Chancela state; addMainCode calls it for
// both states, so lookup never works them out again.
ServiceInfo rowAnswers(const ServiceRow& row, bool indiciaOn) {
    ServiceInfo info;
    info.family = QString::fromLatin1(row.family);
    info.serviceName = QString::fromLatin1(row.name);
    info.italics = row.italics;
    info.symbolPicture = QString::fromLatin1(row.symbol);
    info.operationType = row.operationType;
    info.indiciaPicture = QString::fromLatin1(row.indicia);
    // An empty CepNet text leaves the default false; otherwise only "1" turns it on.
    if (row.postalCodeBarcode[0] != '\0')
        info.postalCodeBarcode = row.postalCodeBarcode[0] == '1';
    info.servicesSuffix = QString::fromLatin1(row.suffix);
    // Only rows marked indiciaDependent change with the option, and even then name, italics,
    // operation type, CepNet and suffix stay as the row gives them.
    if (row.indiciaDependent && !indiciaOn) {
        // Without the postage indicia the letters print as plain mail.
        info.family = QStringLiteral("0");
        info.symbolPicture.clear();
        info.indiciaPicture.clear();
    }
    return info;
}

// The two re-posting codes are not in the main table but still print as SEDEX or PAC.
ServiceInfo repostingAnswers(bool sedex) {
    // Italics stay false, operation type 0, and there is no indicia picture or suffix: only
    // family, name, symbol and the vol_obs3 replacement are set.
    ServiceInfo info;
    info.family = sedex ? QStringLiteral("2") : QStringLiteral("1");
    info.serviceName = sedex ? QStringLiteral("SEDEX") : QStringLiteral("PAC");
    info.symbolPicture = sedex ? QStringLiteral("Expressa.png") : QStringLiteral("Standard.png");
    info.volObs3Replacement = QStringLiteral("Repostagem - Entregue pelos Correios");
    return info;
}

// The answers of every listed code are worked out once, for both states of the Chancela
// option, so that a lookup per record is one hash access.
struct Entry {
    // The row the code came from. It stays nullptr for the two re-posting codes, so mainRow
    // reports them as absent although lookup answers for them.
    const ServiceRow* row = nullptr;
    ServiceInfo indiciaOn;
    ServiceInfo indiciaOff;
};

// Both maps are keyed by the integer value of the code, the same value codeKey gives for the
// normalised text.
struct Tables {
    QHash<int, Entry> main;
    QHash<int, QString> longNames;
    // Distinct codes of the main table, counted before the re-posting codes are added.
    int mainCodeCount = 0;
    // Distinct long names, not codes; longNameCodeCount takes the map size instead.
    int longNameCount = 0;
};

// A code listed twice keeps the answers of the later row, because operator[] returns the existing
// entry. Table codes have no leading zeros, so toInt gives the same key that codeKey computes at
// lookup.
void addMainCode(Tables& t, const QString& code, const ServiceRow& row) {
    Entry& entry = t.main[code.toInt()];
    entry.row = &row;
    entry.indiciaOn = rowAnswers(row, true);
    entry.indiciaOff = rowAnswers(row, false);
}

const Tables& tables() {
    // Built once, on the first call of any catalogue function; a function-local static is
    // initialised exactly once, even when first calls run concurrently.
    static const Tables built = [] {
        Tables t;
        for (const ServiceRow& row : MainTable) {
            for (const QString& code : splitCodes(row.codes))
                addMainCode(t, code, row);
            // The whole row name must match, so only the row named "CARTA" also receives the
            // letter codes from 80080 upward.
            if (QByteArrayView(row.name) == "CARTA")
                for (const QString& code : splitCodes(LetterCodes80080))
                    addMainCode(t, code, row);
        }
        // Taken here, so that 41408 and 41491 are not counted.
        t.mainCodeCount = int(t.main.size());
        // Applied after the main lookup: these codes are not in the main table.
        t.main[41408].indiciaOn = t.main[41408].indiciaOff = repostingAnswers(true);
        t.main[41491].indiciaOn = t.main[41491].indiciaOff = repostingAnswers(false);
        // Names are compared case-sensitively: "Pac Reverso" and "PAC Reverso" count as two names.
        QSet<QString> names;
        for (const LongName& entry : LongNames) {
            const QString name = QString::fromUtf8(entry.name);
            names.insert(name);
            for (const QString& code : splitCodes(entry.codes))
                t.longNames.insert(code.toInt(), name);
        }
        t.longNameCount = int(names.size());
        return t;
    }();
    return built;
}

} // namespace

// Found only for codes taken from the main table. An unknown code, a spelling with a leading zero
// or a re-posting code gives nullptr.
const ServiceRow* ServiceCatalogue::mainRow(QStringView serviceCode) {
    const auto found = tables().main.constFind(codeKey(serviceCode));
    return found == tables().main.cend() ? nullptr : found->row;
}

// value() gives a default-constructed, null QString when the code has no long name.
QString ServiceCatalogue::longName(QStringView serviceCode) {
    return tables().longNames.value(codeKey(serviceCode));
}

// Starts from a default ServiceInfo, so an unknown code yields empty texts, false flags and
// operation type 0. Example: 3301 on a long-name layout is absent from the main table, so only
// serviceName is set, to "Pac Reverso Nova Politica".
ServiceInfo ServiceCatalogue::lookup(QStringView serviceCode, int recordLayoutCode,
                                     bool indiciaOn) {
    const int key = codeKey(serviceCode);
    ServiceInfo info;
    const auto found = tables().main.constFind(key);
    if (found != tables().main.cend())
        info = indiciaOn ? found->indiciaOn : found->indiciaOff;
    // The long name replaces the main-table name even for a code the main table knows: 41408's
    // "SEDEX" becomes "Sedex Redespacho". A code without a long name keeps the main-table name.
    if (usesLongNames(recordLayoutCode)) {
        const auto name = tables().longNames.constFind(key);
        if (name != tables().longNames.cend())
            info.serviceName = name->left(40).trimmed();
    }
    return info;
}

// Counts rows, not codes: the two rows named "SEDEX" count as two.
int ServiceCatalogue::mainRowCount() {
    return int(std::size(MainTable));
}
int ServiceCatalogue::mainCodeCount() {
    return tables().mainCodeCount;
}
// Distinct codes that have a long name.
int ServiceCatalogue::longNameCodeCount() {
    return int(tables().longNames.size());
}
int ServiceCatalogue::longNameCount() {
    return tables().longNameCount;
}

} // namespace klb
