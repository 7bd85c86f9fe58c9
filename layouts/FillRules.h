#pragma once

#include "layouts/FillContext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace klb {

class ReportObject;
struct LabelOptions;

// One fill-handler call: the object being rendered, its working lines, and what the rules read
// (the current record's fields and the label options). The rule tables speak in the
// terms of this class: "text becomes", "lines", "visible iff", "load", "move down" ...
class FillCall {
public:
    FillCall(const FillContext& context, QStringList& lines, ReportObject& object);

    ReportObject& object() { return object_; }
    const QString& name() const;

    // The current record's field as text; empty when there is no record set.
    QString field(const char* name) const;
    bool fieldEmpty(const char* name) const { return field(name).isEmpty(); }
    bool fieldBlank(const char* name) const;
    QString trimmedField(const char* name) const;
    // Position of the current record in the job's record set; -1 when there is none.
    int recordIndex() const;
    const LabelOptions& labels() const;
    bool offline() const;
    // Whether the template being filled has a text object of that name (any case); true when
    // the call knows no template.
    bool templateHasText(const QString& name) const;

    // Text rules.
    void setText(const QString& text);
    // The lines are cleared and the given ones added in order; std::nullopt entries are lines
    // whose condition does not hold.
    void setLines(std::initializer_list<std::optional<QString>> lines);
    void clearLines();
    // Drops the lines `keep` refuses; the lines kept stay the template's own, so their field
    // references are still expanded.
    void keepLinesIf(const std::function<bool(const QString& line)>& keep);

    // Object rules.
    void visibleIff(bool condition);
    void clearPicture();
    // Loads the picture when the file exists; otherwise leaves it as it is.
    void load(const QString& path);
    void moveDown(double units);
    void moveLeft(double units);

    // "Show the user logo": a blank `usr_logo` clears the picture; an existing file under "img"
    // is loaded; otherwise the logo is fetched (NotOffline: not in offline mode) and then loaded.
    enum class LogoFetch { Always, NotOffline };
    void showUserLogo(LogoFetch fetch);
    // The last two steps alone: the file is loaded, fetched first when it is missing.
    void loadUserLogo(LogoFetch fetch);

private:
    const FillContext& context_;
    QStringList& lines_;
    ReportObject& object_;
};

// A line that is printed only when its condition holds.
inline std::optional<QString> lineIf(bool condition, const QString& text) {
    return condition ? std::optional<QString>(text) : std::nullopt;
}

// One row of a rule table: the test on the object's name, then what is done to the object.
using NameTest = std::function<bool(const QString& name)>;
using RuleAction = std::function<void(FillCall& call)>;
struct FillRule {
    NameTest matches;
    RuleAction apply;
};
using RuleTable = std::vector<FillRule>;

// Name tests.
NameTest named(const QString& name);                               // exactly, case-sensitive
NameTest namedAnyOf(const QStringList& names);                     // one of these, exactly
NameTest lowerCasedName(const QString& lowerName);                 // lower-cased name equals
NameTest nameContains(const QString& part);                        // substring, case-sensitive
NameTest numberedName(const QString& prefix, int first, int last); // prefix + two digits
// The two-digit number at the end of a numberedName object ("txtCtd08" gives 8).
int nameNumber(const QString& name);

// Applies every rule whose name test matches, in table order.
void applyRules(const RuleTable& rules, const FillContext& context, QStringList& lines,
                ReportObject& object);

// A picture of the program folder's "img" (symbols, user logos); the name comes from the data
// file, so it goes through the shared naming rule.
QString imgFolderImage(const QString& fileName);

} // namespace klb
