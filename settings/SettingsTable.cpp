/*
 * Declares every setting once, as a row that ties an ini section and key to a default text, a
 * value kind, a save moment and a function that finds the field inside a given Settings. The
 * Settings constructor, loadSettings, loadAddresses and SettingsModel's save all walk this one
 * list. A new row is therefore defaulted, loaded and saved at its moment through the same path.
 * Conversion between file text and fields goes through storedText and setFromStoredText. These
 * pick a branch by the field's pointer type (QString*, bool* or int*) and then refine it by the
 * row's kind, so a Number row can sit over a bool member.
 */
#include "settings/SettingsTable.h"

#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"

namespace klb {
namespace {

using K = ValueKind;
using S = SavedOn;

// The field of a row: member `Member` of group `Group` of the settings.
template <auto Group, auto Member> SettingField field(Settings& settings) {
    // Points into the Settings object passed in, so the same row gives a different address for
    // each object; a lookup by address must use the object whose field it holds.
    return &((settings.*Group).*Member);
}

// The five rows of a margin section (MargemZebra, MargemLaser), edited by hand only.
template <auto Group> QList<SettingKey> marginRows(const char* section) {
    // The group is a template argument, so one function builds both margin sections; all five rows
    // default to "0" and are never saved.
    return {
        {section, "ativo", "0", K::Flag, S::Never, field<Group, &MarginSettings::active>},
        {section, "superior", "0", K::Number, S::Never, field<Group, &MarginSettings::top>},
        {section, "inferior", "0", K::Number, S::Never, field<Group, &MarginSettings::bottom>},
        {section, "esquerda", "0", K::Number, S::Never, field<Group, &MarginSettings::left>},
        {section, "direita", "0", K::Number, S::Never, field<Group, &MarginSettings::right>},
    };
}

// Each row's pointer type follows its member, so a bool member always yields bool* whatever the
// row's kind; the kind only decides how the text maps to it.
QList<SettingKey> keyedRows() {
    return {
        // Saved as soon as their control changes.
        {"ImpressaoAR", "CampoBusca", "0", K::Number, S::AtOnce,
         field<&Settings::search, &SearchSettings::searchField>},
        {"ImpressaoAR", "TipoAR", "0", K::Number, S::AtOnce,
         field<&Settings::search, &SearchSettings::printType>},
        {"ImpressaoAR", "ImprimeTres", "0", K::Flag, S::AtOnce,
         field<&Settings::search, &SearchSettings::autoPrint>},
        {"ImpressaoAR", "QtdImpressao", "3", K::Number, S::AtOnce,
         field<&Settings::search, &SearchSettings::autoPrintCount>},
        {"ImpressaoAR", "chkProcurarMarketplace", "0", K::Flag, S::AtOnce,
         field<&Settings::search, &SearchSettings::searchMarketplace>},

        // "Configurações/Impressão", in the order its "Salvar" writes them.
        {"Impressora", "PrtZebra", nullptr, K::Text, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::thermal>},
        {"Impressora", "PrtLaser", nullptr, K::Text, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::laser>},
        {"Impressora", "OrientacaoZebra", "0", K::Number, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::thermalOrientation>},
        {"Impressora", "ImpZebra", "0", K::Flag, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::thermalDirect>},
        {"Impressora", "ImpLaser", "0", K::Flag, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::laserDirect>},
        {"Impressora", "chkPaginar", "1", K::Flag, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::paginate>},
        {"Impressora", "spnQtde", "200", K::Number, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::batchSize>},
        {"Impressao", "ImprimeData", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::printDate>},
        {"Impressao", "chkDecContInt4Folha", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::declarationBesideLabel>},
        {"Impressao", "chkNaoVerificarAtualizacoes", "0", K::Flag, S::PrintTab,
         field<&Settings::updates, &UpdateSettings::noAutomaticUpdates>},
        {"Impressao", "chkImpDirPer", "0", K::Flag, S::PrintTab,
         field<&Settings::folderPrinting, &FolderPrintingSettings::on>},
        {"Impressao", "txtImpDirPer", "", K::Text, S::PrintTab,
         field<&Settings::folderPrinting, &FolderPrintingSettings::folder>},
        {"Impressao", "ImprimePeso", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::printWeight>},
        {"Impressao", "NovosModelos", "1", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::newModel>},
        {"Impressao", "NovosModelos2", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::newModel2>},
        {"Impressao", "Chancela", "1", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::indicia>},
        {"Impressao", "chkNaoItensDanfe", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::danfeWithoutItems>},
        {"Impressao", "chkCodBarDecCont", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::invoiceBarcodeOnDeclaration>},
        {"Impressao", "chkNaoImprimirPodeAbrir", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::omitMayBeOpened>},
        {"UltimoArquivo", "chkImpressoAntes", "0", K::Flag, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::askBeforeReprinting>},
        // Stored as a whole number, although the box only knows on and off.
        {"Impressao", "chkNumerarImpressao", "0", K::Number, S::PrintTab,
         field<&Settings::labels, &LabelOptions::numberRecords>},
        {"Impressao", "chkImprimirPostadora", "0", K::Flag, S::PrintTab,
         field<&Settings::labels, &LabelOptions::printPostingCompany>},
        {"Impressao", "OpenPDF", "1", K::Flag, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::openPdf>},
        {"Impressao", "CaminhoPDF", "", K::Text, S::PrintTab,
         field<&Settings::printers, &PrinterSettings::pdfFolder>},

        // "Configurações - Buscar (Credenciais)".
        {"ImpressaoAR", "Usuario", "", K::Text, S::CredentialsTab,
         field<&Settings::search, &SearchSettings::user>},
        {"ImpressaoAR", "Senha", "", K::Password, S::CredentialsTab,
         field<&Settings::search, &SearchSettings::password>},
        {"ImpressaoAutomatica", "LiberaAposImpressao", "0", K::Flag, S::CredentialsTab,
         field<&Settings::search, &SearchSettings::releaseAfterPrint>},
        {"ImpressaoAutomatica", "CriarPostagemAposImpressao", "0", K::Flag, S::CredentialsTab,
         field<&Settings::search, &SearchSettings::createPostingAfterPrint>},

        // "Configurações Busca Automática".
        {"ImpressaoAutomatica", "Usuario", "", K::Text, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::user>},
        {"ImpressaoAutomatica", "Senha", "", K::Password, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::password>},
        {"ImpressaoAutomatica", "TempoBusca", "30", K::Number, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::minutes>},
        {"ImpressaoAutomatica", "TipoImpressao", "0", K::Number, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::printType>},
        {"ImpressaoAutomatica", "OrdemImpressao", "0", K::Number, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::order>},
        {"ImpressaoAutomatica", "ConfirmaImp", "1", K::Flag, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::confirmBeforePrint>},
        {"ImpressaoAutomatica", "AtivaImpressao", "0", K::Flag, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::active>},
        {"ImpressaoAutomatica", "DataDaAtivacao", "", K::Text, S::AutomaticTab,
         field<&Settings::automatic, &AutomaticSearchSettings::activationDate>},

        // Kept by one routine each.
        {"Atualizacoes", "DtaUltAtu", "", K::Text, S::ByItsOwner,
         field<&Settings::updates, &UpdateSettings::lastCheck>},
        {"UltimoArquivo", "ShaArq", "", K::Text, S::ByItsOwner,
         field<&Settings::printers, &PrinterSettings::lastFileFingerprint>},

        // Read only (and the margin sections below).
        {"URLs", "Sirk", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::sirk>},
        {"URLs", "LoginRemoto", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::remoteLogin>},
        {"URLs", "ImpressaoRemota", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::remoteSearch>},
        {"URLs", "Atualizacao", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::update>},
        {"URLs", "Downloads", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::downloads>},
        {"URLs", "Chat", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::chat>},
        {"URLs", "Site", "", K::Text, S::Never,
         field<&Settings::addresses, &AddressSettings::site>},
        {"Seguranca", "ChaveArquivos", "SirkKlb@2026", K::Text, S::Never,
         field<&Settings::security, &SecuritySettings::authenticationText>},
        // Caps of the transfers (KiB, seconds); read only.
        {"Rede", "RespostaLoginKB", "64", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::loginAnswerKiB>},
        {"Rede", "RespostaLoginSegundos", "20", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::loginAnswerSeconds>},
        {"Rede", "PaginaAtualizacaoKB", "256", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::updatePageKiB>},
        {"Rede", "PaginaAtualizacaoSegundos", "20", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::updatePageSeconds>},
        {"Rede", "ArquivoDadosKB", "65536", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::dataFileKiB>},
        {"Rede", "ArquivoDadosSegundos", "120", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::dataFileSeconds>},
        {"Rede", "PdfKB", "131072", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::pdfKiB>},
        {"Rede", "PdfSegundos", "120", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::pdfSeconds>},
        {"Rede", "ImagemKB", "4096", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::pictureKiB>},
        {"Rede", "ImagemSegundos", "10", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::pictureSeconds>},
        {"Rede", "RelatorioKB", "8192", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::templateKiB>},
        {"Rede", "RelatorioSegundos", "30", K::Number, S::Never,
         field<&Settings::transferCaps, &TransferCapSettings::templateSeconds>},
    };
}

// Turns whichever pointer the variant holds into an untyped address, so a field can be compared
// with one passed as const void*.
const void* address(const SettingField& field) {
    return std::visit([](auto* pointer) -> const void* { return pointer; }, field);
}

// Section, key and default texts are Latin-1 literals.
QString name(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// Walks the whole table each time a Settings is built; loadAddresses and the transfer caps build
// one on every call.
Settings::Settings() {
    // An empty text is what the group already holds; the printer selections (no text) follow the
    // installed printers when loaded.
    for (const SettingKey& row : settingKeys()) {
        // Example: QtdImpressao's "3" sets autoPrintCount to 3, while PrtZebra (nullptr) and
        // Usuario ("") are skipped and stay empty.
        if (row.defaultValue && *row.defaultValue)
            setFromStoredText(row, *this, name(row.defaultValue));
    }
}

const QList<SettingKey>& settingKeys() {
    // Built once on first use and never changed afterwards, so the row addresses handed out by the
    // lookups stay valid for the whole run. The order is the keyed rows, then the thermal margins,
    // then the laser margins.
    static const QList<SettingKey> rows = keyedRows() +
                                          marginRows<&Settings::thermalMargins>("MargemZebra") +
                                          marginRows<&Settings::laserMargins>("MargemLaser");
    return rows;
}

const SettingKey* settingKeyFor(Settings& settings, const void* field) {
    for (const SettingKey& row : settingKeys()) {
        // A linear scan that computes each row's field inside settings and compares addresses; a
        // pointer into another Settings object, or to a member without a row such as
        // labelSheet.startCell, finds nothing.
        if (address(row.field(settings)) == field)
            return &row;
    }
    // SettingsModel::storeField turns this into a ConfigError.
    return nullptr;
}

const SettingKey* settingKey(const QString& section, const QString& key) {
    for (const SettingKey& row : settingKeys()) {
        // Both must match, because Usuario and Senha exist in ImpressaoAR and in
        // ImpressaoAutomatica alike; the first match in table order wins.
        if (section.compare(name(row.section), Qt::CaseInsensitive) == 0 &&
            key.compare(name(row.key), Qt::CaseInsensitive) == 0)
            return &row;
    }
    // No row has that section and key, for example a key found only in the file.
    return nullptr;
}

QString storedText(const SettingKey& row, Settings& settings) {
    const SettingField field = row.field(settings);
    // Text is trimmed before writing and passwords are sealed; a bool is written as "1" or "0"
    // whatever the row's kind, so chkNumerarImpressao, a Number row over a bool, is written that
    // way too.
    if (auto* const* text = std::get_if<QString*>(&field))
        return row.kind == K::Password ? sealPassword(**text) : (*text)->trimmed();
    if (auto* const* on = std::get_if<bool*>(&field))
        return **on ? QStringLiteral("1") : QStringLiteral("0");
    // The only alternative left in the variant is int*.
    return QString::number(*std::get<int*>(field));
}

void setFromStoredText(const SettingKey& row, Settings& settings, const QString& text) {
    const SettingField field = row.field(settings);
    // Text is kept exactly as given, not trimmed; a password is unsealed, so the field holds it in
    // the clear.
    if (auto* const* value = std::get_if<QString*>(&field)) {
        **value = row.kind == K::Password ? unsealPassword(text) : text;
    } else if (auto* const* on = std::get_if<bool*>(&field)) {
        // A Flag row is on only for exactly "1", so "01" or " 1" load as off; a Number row over a
        // bool trims and parses, so " 1 " and "01" turn it on and "2" leaves it off.
        if (row.kind == K::Number) // a number that counts as on when it is 1
            **on = text.trimmed().toInt() == 1;
        else
            **on = text == QLatin1String("1");
    } else {
        bool ok = false;
        // Example: spnQtde spoilt to "2OO" fails to parse and loads 200 from the row's default,
        // while "-5" parses and is kept as it is.
        const int number = text.trimmed().toInt(&ok);
        // A hand edit that spoilt a number must not stop the station: the default holds.
        *std::get<int*>(field) = ok ? number : QString::fromLatin1(row.defaultValue).toInt();
    }
}

void normaliseSettings(Settings& settings) {
    // Example: paginate off with batchSize 50 gives 200; newModel and newModel2 both on leave only
    // newModel2 on.
    if (!settings.printers.paginate)
        settings.printers.batchSize = 200;
    if (settings.labels.newModel2)
        settings.labels.newModel = false;
}

AddressSettings loadAddresses() {
    Settings settings;
    // Starts from a defaulted Settings and reads only the rows of section URLs; a key missing from
    // the file gives "", which means the built-in address.
    for (const SettingKey& row : settingKeys()) {
        if (qstrcmp(row.section, "URLs") == 0)
            setFromStoredText(row, settings,
                              readValue(name(row.section), name(row.key), name(row.defaultValue)));
    }
    return settings.addresses;
}

Settings loadSettings(const QString& firstInstalledPrinter) {
    Settings settings;
    for (const SettingKey& row : settingKeys()) {
        // Printer rows (nullptr default) fall back to firstInstalledPrinter, which is empty when
        // not given; with no file, PrtZebra and PrtLaser both load that printer.
        const QString fallback = row.defaultValue ? name(row.defaultValue) : firstInstalledPrinter;
        const QString text = readValue(name(row.section), name(row.key), fallback);
        // Every row is read, Never rows included, so hand edits of the margin, URLs, Seguranca and
        // Rede sections load here too.
        setFromStoredText(row, settings, text);
    }
    // Applied last, so the tie rules see the values as read from the file.
    normaliseSettings(settings);
    return settings;
}

} // namespace klb
