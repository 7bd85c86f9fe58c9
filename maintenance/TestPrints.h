#pragma once

#include <QList>
#include <QString>

namespace klb {

class PrintJobs;
class SettingsModel;

// One test print: the menu item's caption, its handler (the item's control name is the handler
// without "Click"), the layout code and the delivery-to-neighbour variant (1) or not (0).
struct TestPrintEntry {
    QString caption;
    QString handler;
    int code = 0;
    int neighbour = 0;
    // "Novo Modelo Zebra" cannot go straight to PDF.
    bool refusesPdf = false;

    QString controlName() const { return handler.chopped(5); }
};

// A button of the group "Testar Impressões" and the pop-up menu of variants it opens. The
// buttons stand in three columns headed by `group` ("Etiquetas", "AR", "ATM").
struct TestPrintButton {
    QString group;
    QString name;    // control name, e.g. "cmdTestaECT"
    QString caption; // e.g. "Correios"
    QList<TestPrintEntry> entries;
};

// Main menu "&Arquivo" > "Testar Impressão".
const QList<TestPrintEntry>& mainMenuTestPrints();
// The group "Testar Impressões" of the print settings page, in order.
const QList<TestPrintButton>& testPrintButtons();
// The entry with this handler name, from either place; nullptr when there is none.
const TestPrintEntry* findTestPrint(const QString& handler);

// Runs the test prints: writes TesteKlb.xml for the entry's code and hands it to the
// dispatcher with the records' own layout code, the program staying open afterwards.
class TestPrints {
public:
    TestPrints(const SettingsModel& settings, PrintJobs& jobs) : settings_(settings), jobs_(jobs) {}

    void run(const TestPrintEntry& entry);
    // The handler of that name (e.g. "MnuAtmEctNovoModClick"); unknown names do nothing.
    void run(const QString& handler);
    // For callers that only know code and variant: the first entry with both (so code 23 keeps
    // its PDF refusal), or a plain test print of that code when no entry has them.
    void runCode(int code, int neighbour);

private:
    const SettingsModel& settings_;
    PrintJobs& jobs_;
};

} // namespace klb
