#pragma once

#include "report/ObjectTrace.h"
#include "tools/audit/ReducedSymbols.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace klb::audit {

// Whether a broken rule stops the audit: the Correios and SEFAZ requirements fail it, our own
// suggestions only warn.
enum class Severity { Failure, Warning };

// One rule of the layout audit. The ids name the rule in findings and in the known exceptions.
struct Rule {
    const char* id;
    Severity severity;
    const char* text;
};

// Every rule the audit applies, in the order of the report.
const std::vector<Rule>& rules();

// The document family decides which symbol sizes and edge distances apply.
enum class Family {
    Label,       // Correios address labels (10x15, 10x10, their 4-up and 6-up cells, letters)
    Integrated,  // a Correios label sharing its page with a declaration, a DANFE or an AR
    Danfe,       // simplified DANFE without a label
    ReturnCard,  // AR forms
    Declaration, // content declarations without a label
    Carrier,     // Lumo and the addressing-only labels
};

// What the trace does not say about a memo: how its text sits in the box and whether it paints
// the whole box (a fill or a frame).
struct MemoStyle {
    int alignment = 0; // Qt alignment flags
    bool paintsBox = false;
};

// A field of a record whose value must print whole wherever the template shows it.
struct RecordField {
    QString name; // e.g. "des_brr"
    QString value;
};

// The fields whose whole value the documents print (names, address parts, CEPs, invoice,
// order, contract, observations, tracking code): the ones the audit asks for per record.
const QStringList& checkedFields();

// What the checks need to know about a page besides its objects.
struct PageContext {
    QString templateName;
    QString optionSet;
    Family family = Family::Label;
    QSizeF paper;              // the paper the page prints on, 1/96 inch, oriented
    bool laserPaper = false;   // an office sheet: its printer loses the edge
    std::vector<QRectF> cells; // label cells (the page itself for a single label)
    QHash<QString, MemoStyle> memoStyles;
    bool serviceNamesKnown = true; // false: the records' services have no catalogue name
    // Per record: the service name the catalogue gave it (empty: a code it does not name).
    std::map<int, QString> serviceNames;
    // Per record (its position in the record set): the checked fields' values.
    std::map<int, std::vector<RecordField>> records;
};

struct Finding {
    QString ruleId;
    Severity severity = Severity::Failure;
    QString templateName;
    QString optionSet;
    QString object;
    QString detail;
    // For a reduced-symbol finding: the entry that lets the symbol under its official size.
    const ReducedSymbol* reduced = nullptr;

    QString key() const; // rule, template, option set and object: one line of the report
};

// Checks one prepared page; every broken rule gives one finding per object (or pair).
std::vector<Finding> checkPage(const TracedPage& page, const PageContext& context);

// Checks, once per job, what the template itself must hold: an object for the symbol the
// layout row prepares, and a service name on every Correios label.
std::vector<Finding> checkTemplate(const QStringList& objectNames, bool rowPreparesSymbol,
                                   const PageContext& context);

} // namespace klb::audit
