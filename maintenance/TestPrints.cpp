/*
 * Keeps the fixed tables of test prints and runs them: one list for the main menu, and one of
 * buttons, each with its pop-up entries. findTestPrint looks an entry up by handler name.
 * TestPrints::run writes the sample file with GeraArquivoTeste and hands it to PrintJobs only when
 * the file exists. Both tables are function-local statics built on first call, so the references
 * and entry pointers handed out stay valid for the rest of the program.
 */
#include "maintenance/TestPrints.h"

#include "maintenance/TestFile.h"
#include "platform/Dialogs.h"
#include "print/PrintJobs.h"
#include "settings/SettingsModel.h"

#include <QFileInfo>

namespace klb {
namespace {

// Captions are decoded as UTF-8 because several carry accents, such as "Endereçamento"; handlers
// are read as Latin-1. Every entry starts with refusesPdf false, and neighbour is 0 unless given.
TestPrintEntry entry(const char* caption, const char* handler, int code, int neighbour = 0) {
    return {QString::fromUtf8(caption), QString::fromLatin1(handler), code, neighbour, false};
}

// Takes the entry by value and returns it with the flag set; in these tables it wraps only the
// code 23 entry.
TestPrintEntry refusingPdf(TestPrintEntry plain) {
    plain.refusesPdf = true;
    return plain;
}

} // namespace

const QList<TestPrintEntry>& mainMenuTestPrints() {
    static const QList<TestPrintEntry> entries{
        entry("Etiqueta Correio (Zebra)", "mnuEctZebraClick", 1),
        entry("Etiqueta Correio (Laser)", "mnuEctLaserClick", 9)};
    return entries;
}

// A code may appear in several entries. Code 1 sits under the first button both plain and with
// neighbour 1, and codes 1 and 9 are also in the main menu list under different handler names.
// Entry order matters, since runCode takes the first match.
const QList<TestPrintButton>& testPrintButtons() {
    static const QList<TestPrintButton> buttons{
        {QStringLiteral("Etiquetas"),
         QStringLiteral("cmdTestaECT"),
         QStringLiteral("Correios"),
         {entry("Zebra", "MenuECTZebraClick", 1), entry("4xFolha", "MenuECT4FolhaClick", 9),
          entry("6xFolha", "MenuECT6FolhaClick", 10),
          entry("Carta Registrada Zebra", "mnuCartaZebraClick", 36),
          entry("Carta Registrada 4xFolha", "mnuCarta4xfolhaClick", 37),
          entry("Carta Registrada 6xFolha", "MenuCarta6xFolhaClick", 13),
          entry("Zebra - Entrega No Vizinho", "mnuEct10x15VizinhoClick", 1, 1),
          entry("4xFolha - Entrega No Vizinho", "mnuEct4xFolhaVizinhoClick", 9, 1),
          entry("Mercado Envios Novo Modelo Zebra", "MnuMercadoNovoModeloClick", 19)}},
        {QStringLiteral("Etiquetas"),
         QStringLiteral("cmdTestaLumo"),
         QStringLiteral("Sirk/Lumo"),
         {entry("SiRK/LuMo Zebra", "MenuLumoZebraClick", 4),
          entry("SiRK/LuMo 4xFolha", "MenuLumo4Click", 11),
          entry("SiRK/LuMo 6xFolha", "MenuLumo6Click", 12),
          entry("Endereçamento Zebra", "MenuItem8Click", 28),
          entry("Endereçamento 4xFolha", "MenuItem7Click", 29),
          entry("Endereçamento 6xFolha", "MenuItem9Click", 30),
          entry("Entrega No Vizinho Zebra", "MenuItem10Click", 31, 1),
          entry("Entrega No Vizinho 4xFolha", "MenuItem11Click", 32, 1),
          entry("Entrega No Vizinho 6xFolha", "MenuItem12Click", 33, 1)}},
        {QStringLiteral("Etiquetas"),
         QStringLiteral("cmdTestaConteudo"),
         QStringLiteral("Conteúdo"),
         {entry("Comum", "MenuDescricaoComumClick", 14),
          entry("Integrado A4/Carta", "MenuDescricaoIntegradoClick", 15),
          entry("Integrado A4/Carta + 5", "MenuItem14Click", 46),
          entry("Zebra 10 x15", "MnuDecZebra1015Click", 17),
          entry("Integrado Zebra 10 x15", "MnuDecIntZebraClick", 18),
          entry("Integrado Zebra 10 x15 Entrega No Vizinho", "MenuItem6Click", 18, 1),
          entry("Integrado A4/Carta Entrega No Vizinho", "MenuItem2Click", 15, 1),
          entry("Mercado Envios  Integrada 10 x15", "MnuMercadoIntegrada1015Click", 26),
          entry("Mercado Envios Integrada A4", "MnuMercadoIntegradaA4Click", 25)}},
        {QStringLiteral("Etiquetas"),
         QStringLiteral("cmdDanfe"),
         QStringLiteral("Mini DANFE"),
         {entry("Zebra", "MnuMDanfeZebraClick", 38),
          entry("Laser 4xFolha", "MnuMDanfe4FolhaClick", 39),
          entry("Laser 6xFolha", "MnuMDanfe6FolhaClick", 40),
          entry("Integrado Zebra", "MnuMDanfeIZebraClick", 41),
          entry("Integrado 4xFolha", "MnuMDanfeI4FolhaClick", 42),
          entry("Integrado 6xFolha", "MnuMDanfeI6FolhaClick", 43),
          entry("Integrado Zebra Vizinho", "mnuDanfeIZebraVizClick", 41, 1),
          entry("Integrado 4xFolha Vizinho", "mnuDanfe4FolhaIVizClick", 42, 1)}},
        {QStringLiteral("AR"),
         QStringLiteral("cmdTestaAT1"),
         QStringLiteral("Tradicional"),
         {entry("Comum", "mnuarcomumClick", 5), entry("Compacto", "mnuarcompactoClick", 7),
          entry("Integrado", "mnuarintegradoClick", 3),
          entry("Etiqueta 10x15", "mnu_artradicional_10x15Click", 47)}},
        {QStringLiteral("AR"),
         QStringLiteral("cmdTestaAT2"),
         QStringLiteral("Digital"),
         {entry("Comum", "mnuarcomum1Click", 2), entry("Compacto", "mnuarcompacto1Click", 6),
          entry("Integrado", "mnuarintegrado1Click", 8)}},
        {QStringLiteral("AR"),
         QStringLiteral("cmdTestaAT"),
         QStringLiteral("Eletrônico"),
         {entry("Integrado", "mnuareintegradoClick", 44),
          entry("Envelopável", "mnuareenvelopavelClick", 45),
          entry("10x15", "CompactoZebraClick", 48)}},
        {QStringLiteral("ATM"),
         QStringLiteral("cmdTestaAtmECT"),
         QStringLiteral("Correios"),
         {refusingPdf(entry("Novo Modelo Zebra", "MnuAtmEctNovoModClick", 23)),
          entry("Modelo Antigo Zebra", "mnuAtmEct2Click", 22),
          entry("3ra Via Zebra", "mnu3vzClick", 101), entry("3ra Via 4xFolha", "mnu3v4Click", 109),
          entry("3ra Via 6xFolha", "Mnu3v6Click", 110)}},
        {QStringLiteral("ATM"),
         QStringLiteral("cmdTestarAtmLumo"),
         QStringLiteral("Sirk/Lumo"),
         {entry("Pré Postagem Zebra", "MnuAtmLumoClick", 21),
          entry("3ra Via Zebra", "mnu3vlumozClick", 104),
          entry("3ra Via 4xFolha", "mnu3vlumo4Click", 111),
          entry("3ra Via 6xFolha", "mnu3vlumo6Click", 112)}},
        {QStringLiteral("ATM"),
         QStringLiteral("cmdArAtm"),
         QStringLiteral("AR 10x15"),
         {entry("Ar Compacto ATM", "MenuItem5Click", 20)}}};
    return buttons;
}

// The main menu list is searched before the buttons, and the first match wins. The comparison is
// case-sensitive, so "mnuEctZebraClick" and "MenuECTZebraClick" name different entries.
const TestPrintEntry* findTestPrint(const QString& handler) {
    for (const TestPrintEntry& entry : mainMenuTestPrints())
        if (entry.handler == handler)
            return &entry;
    for (const TestPrintButton& button : testPrintButtons())
        for (const TestPrintEntry& entry : button.entries)
            if (entry.handler == handler)
                return &entry;
    return nullptr;
}

// The PDF check runs only for entries with refusesPdf, and only while the thermal printer setting
// is the save-to-PDF choice; in that case it shows the message and writes nothing. Otherwise the
// file is rewritten and printed only if it exists afterwards, so a failed write ends the run
// without a print job.
void TestPrints::run(const TestPrintEntry& entry) {
    const Settings& settings = settings_.current();
    if (entry.refusesPdf && settings.printers.thermal == SaveToPdfSelection) {
        showError(QStringLiteral("Para esse modelo, não é possível salvar diretamente em PDF. "
                                 "Selecione um novo modelo de impressora"));
        return;
    }
    GeraArquivoTeste(entry.code, entry.neighbour, settings.security.authenticationText);
    if (QFileInfo(testFilePath()).isFile())
        jobs_.imprimir(testFilePath(), 0, false);
}

// A handler that is in neither table does nothing and shows no message.
void TestPrints::run(const QString& handler) {
    if (const TestPrintEntry* entry = findTestPrint(handler))
        run(*entry);
}

// Only the buttons are searched, not the main menu list. runCode(23, 0) finds "Novo Modelo Zebra"
// and keeps its PDF refusal. A code no button has, such as 16 with neighbour 0, falls through to a
// bare entry with empty caption and handler, and testFileContent then builds eight records for it.
void TestPrints::runCode(int code, int neighbour) {
    for (const TestPrintButton& button : testPrintButtons())
        for (const TestPrintEntry& entry : button.entries)
            if (entry.code == code && entry.neighbour == neighbour)
                return run(entry);
    run(TestPrintEntry{{}, {}, code, neighbour, false});
}

} // namespace klb
