#include "settings/SettingsTable.h"

#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

namespace klb {
namespace {

using K = ValueKind;
using S = SavedOn;

// The rows of one margin section.
#define KLB_MARGINS(section, member)                                                               \
    {section, "ativo",  "0",                                                                       \
     K::Flag, S::Never, [](Settings& s) -> SettingField { return &s.member.active; }},                                      \
        {section,   "superior", "0",                                                               \
         K::Number, S::Never,   [](Settings& s) -> SettingField { return &s.member.top; }},                              \
        {section,   "inferior", "0",                                                               \
         K::Number, S::Never,   [](Settings& s) -> SettingField { return &s.member.bottom; }},                              \
        {section,   "esquerda", "0",                                                               \
         K::Number, S::Never,   [](Settings& s) -> SettingField { return &s.member.left; }},                              \
    {                                                                                              \
        section, "direita", "0", K::Number, S::Never,                                              \
            [](Settings& s) -> SettingField { return &s.member.right; }                            \
    }

#define KLB_FIELD(member) [](Settings& s) -> SettingField { return &s.member; }

const QList<SettingKey> rows = {
    // Saved as soon as their control changes.
    {"ImpressaoAR", "CampoBusca", "0", K::Number, S::AtOnce, KLB_FIELD(search.searchField)},
    {"ImpressaoAR", "TipoAR", "0", K::Number, S::AtOnce, KLB_FIELD(search.printType)},
    {"ImpressaoAR", "ImprimeTres", "0", K::Flag, S::AtOnce, KLB_FIELD(search.autoPrint)},
    {"ImpressaoAR", "QtdImpressao", "3", K::Number, S::AtOnce, KLB_FIELD(search.autoPrintCount)},
    {"ImpressaoAR", "chkProcurarMarketplace", "0", K::Flag, S::AtOnce,
     KLB_FIELD(search.searchMarketplace)},

    // "Configurações/Impressão", in the order its "Salvar" writes them.
    {"Impressora", "PrtZebra", nullptr, K::Text, S::PrintTab, KLB_FIELD(printers.thermal)},
    {"Impressora", "PrtLaser", nullptr, K::Text, S::PrintTab, KLB_FIELD(printers.laser)},
    {"Impressora", "OrientacaoZebra", "0", K::Number, S::PrintTab,
     KLB_FIELD(printers.thermalOrientation)},
    {"Impressora", "ImpZebra", "0", K::Flag, S::PrintTab, KLB_FIELD(printers.thermalDirect)},
    {"Impressora", "ImpLaser", "0", K::Flag, S::PrintTab, KLB_FIELD(printers.laserDirect)},
    {"Impressora", "chkPaginar", "1", K::Flag, S::PrintTab, KLB_FIELD(printers.paginate)},
    {"Impressora", "spnQtde", "200", K::Number, S::PrintTab, KLB_FIELD(printers.batchSize)},
    {"Impressao", "ImprimeData", "0", K::Flag, S::PrintTab, KLB_FIELD(labels.printDate)},
    {"Impressao", "chkDecContInt4Folha", "0", K::Flag, S::PrintTab,
     KLB_FIELD(labels.declarationBesideLabel)},
    {"Impressao", "chkNaoVerificarAtualizacoes", "0", K::Flag, S::PrintTab,
     KLB_FIELD(updates.noAutomaticUpdates)},
    {"Impressao", "chkImpDirPer", "0", K::Flag, S::PrintTab, KLB_FIELD(folderPrinting.on)},
    {"Impressao", "txtImpDirPer", "", K::Text, S::PrintTab, KLB_FIELD(folderPrinting.folder)},
    {"Impressao", "ImprimePeso", "0", K::Flag, S::PrintTab, KLB_FIELD(labels.printWeight)},
    {"Impressao", "NovosModelos", "1", K::Flag, S::PrintTab, KLB_FIELD(labels.newModel)},
    {"Impressao", "NovosModelos2", "0", K::Flag, S::PrintTab, KLB_FIELD(labels.newModel2)},
    {"Impressao", "Chancela", "1", K::Flag, S::PrintTab, KLB_FIELD(labels.indicia)},
    {"Impressao", "chkNaoItensDanfe", "0", K::Flag, S::PrintTab,
     KLB_FIELD(labels.danfeWithoutItems)},
    {"Impressao", "chkCodBarDecCont", "0", K::Flag, S::PrintTab,
     KLB_FIELD(labels.invoiceBarcodeOnDeclaration)},
    {"Impressao", "chkNaoImprimirPodeAbrir", "0", K::Flag, S::PrintTab,
     KLB_FIELD(labels.omitMayBeOpened)},
    {"UltimoArquivo", "chkImpressoAntes", "0", K::Flag, S::PrintTab,
     KLB_FIELD(printers.askBeforeReprinting)},
    // Stored as a whole number, although the box only knows on and off.
    {"Impressao", "chkNumerarImpressao", "0", K::Number, S::PrintTab,
     KLB_FIELD(labels.numberRecords)},
    {"Impressao", "chkImprimirPostadora", "0", K::Flag, S::PrintTab,
     KLB_FIELD(labels.printPostingCompany)},
    {"Impressao", "OpenPDF", "1", K::Flag, S::PrintTab, KLB_FIELD(printers.openPdf)},
    {"Impressao", "CaminhoPDF", "", K::Text, S::PrintTab, KLB_FIELD(printers.pdfFolder)},

    // "Configurações - Buscar (Credenciais)".
    {"ImpressaoAR", "Usuario", "", K::Text, S::CredentialsTab, KLB_FIELD(search.user)},
    {"ImpressaoAR", "Senha", "", K::Password, S::CredentialsTab, KLB_FIELD(search.password)},
    {"ImpressaoAutomatica", "LiberaAposImpressao", "0", K::Flag, S::CredentialsTab,
     KLB_FIELD(search.releaseAfterPrint)},
    {"ImpressaoAutomatica", "CriarPostagemAposImpressao", "0", K::Flag, S::CredentialsTab,
     KLB_FIELD(search.createPostingAfterPrint)},

    // "Configurações Busca Automática".
    {"ImpressaoAutomatica", "Usuario", "", K::Text, S::AutomaticTab, KLB_FIELD(automatic.user)},
    {"ImpressaoAutomatica", "Senha", "", K::Password, S::AutomaticTab,
     KLB_FIELD(automatic.password)},
    {"ImpressaoAutomatica", "TempoBusca", "30", K::Number, S::AutomaticTab,
     KLB_FIELD(automatic.minutes)},
    {"ImpressaoAutomatica", "TipoImpressao", "0", K::Number, S::AutomaticTab,
     KLB_FIELD(automatic.printType)},
    {"ImpressaoAutomatica", "OrdemImpressao", "0", K::Number, S::AutomaticTab,
     KLB_FIELD(automatic.order)},
    {"ImpressaoAutomatica", "ConfirmaImp", "1", K::Flag, S::AutomaticTab,
     KLB_FIELD(automatic.confirmBeforePrint)},
    {"ImpressaoAutomatica", "AtivaImpressao", "0", K::Flag, S::AutomaticTab,
     KLB_FIELD(automatic.active)},
    {"ImpressaoAutomatica", "DataDaAtivacao", "", K::Text, S::AutomaticTab,
     KLB_FIELD(automatic.activationDate)},

    // Kept by one routine each.
    {"Atualizacoes", "DtaUltAtu", "", K::Text, S::ByItsOwner, KLB_FIELD(updates.lastCheck)},
    {"UltimoArquivo", "ShaArq", "", K::Text, S::ByItsOwner,
     KLB_FIELD(printers.lastFileFingerprint)},

    // Read only.
    KLB_MARGINS("MargemZebra", thermalMargins),
    KLB_MARGINS("MargemLaser", laserMargins),
    {"URLs", "Sirk", "", K::Text, S::Never, KLB_FIELD(addresses.sirk)},
    {"URLs", "LoginRemoto", "", K::Text, S::Never, KLB_FIELD(addresses.remoteLogin)},
    {"URLs", "ImpressaoRemota", "", K::Text, S::Never, KLB_FIELD(addresses.remoteSearch)},
    {"URLs", "Atualizacao", "", K::Text, S::Never, KLB_FIELD(addresses.update)},
    {"URLs", "Downloads", "", K::Text, S::Never, KLB_FIELD(addresses.downloads)},
    {"URLs", "Chat", "", K::Text, S::Never, KLB_FIELD(addresses.chat)},
    {"URLs", "Site", "", K::Text, S::Never, KLB_FIELD(addresses.site)},
    {"Seguranca", "ChaveArquivos", "SirkKlb@2026", K::Text, S::Never,
     KLB_FIELD(security.authenticationText)},
};

#undef KLB_FIELD
#undef KLB_MARGINS

const void* address(const SettingField& field) {
    return std::visit([](auto* pointer) -> const void* { return pointer; }, field);
}

QString name(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

const QList<SettingKey>& settingKeys() {
    return rows;
}

const SettingKey* settingKeyFor(Settings& settings, const void* field) {
    for (const SettingKey& row : rows) {
        if (address(row.field(settings)) == field)
            return &row;
    }
    return nullptr;
}

const SettingKey* settingKey(const QString& section, const QString& key) {
    for (const SettingKey& row : rows) {
        if (section.compare(name(row.section), Qt::CaseInsensitive) == 0 &&
            key.compare(name(row.key), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

QString storedText(const SettingKey& row, Settings& settings) {
    const SettingField field = row.field(settings);
    if (auto* const* text = std::get_if<QString*>(&field))
        return row.kind == K::Password ? config::sealPassword(**text) : (*text)->trimmed();
    if (auto* const* on = std::get_if<bool*>(&field))
        return **on ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(*std::get<int*>(field));
}

void setFromStoredText(const SettingKey& row, Settings& settings, const QString& text) {
    const SettingField field = row.field(settings);
    if (auto* const* value = std::get_if<QString*>(&field)) {
        **value = row.kind == K::Password ? config::unsealPassword(text) : text;
    } else if (auto* const* on = std::get_if<bool*>(&field)) {
        if (row.kind == K::Number) // a number that counts as on when it is 1
            **on = text.trimmed().toInt() == 1;
        else
            **on = text == QLatin1String("1");
    } else {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        // A hand edit that spoilt a number must not stop the station: the default holds.
        *std::get<int*>(field) = ok ? number : QString::fromLatin1(row.defaultValue).toInt();
    }
}

void normaliseSettings(Settings& settings) {
    if (!settings.printers.paginate)
        settings.printers.batchSize = 200;
    if (settings.labels.newModel2)
        settings.labels.newModel = false;
}

AddressSettings loadAddresses() {
    Settings settings;
    for (const SettingKey& row : rows) {
        if (qstrcmp(row.section, "URLs") == 0)
            setFromStoredText(
                row, settings,
                config::readValue(name(row.section), name(row.key), name(row.defaultValue)));
    }
    return settings.addresses;
}

Settings loadSettings(const QString& firstInstalledPrinter) {
    Settings settings;
    for (const SettingKey& row : rows) {
        const QString fallback = row.defaultValue ? name(row.defaultValue) : firstInstalledPrinter;
        const QString text = config::readValue(name(row.section), name(row.key), fallback);
        setFromStoredText(row, settings, text);
    }
    normaliseSettings(settings);
    return settings;
}

} // namespace klb
