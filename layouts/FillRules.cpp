/*
 * Implements FillCall, the per-object view the fill rules act on, together with the name tests and
 * applyRules that drive a rule table. applyRules wraps the engine's lines and object in one
 * FillCall and runs every matching rule on it in table order, so a later rule sees, and may
 * override, what an earlier one did to the lines, visibility, picture or position. Fields are read
 * from the context's current record and come back empty without a record set, and label options
 * fall back to defaults without settings. Pictures are only ever loaded from files that exist.
 */
#include "layouts/FillRules.h"

#include "layouts/FillText.h"
#include "layouts/ImageNaming.h"

#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "report/Report.h"
#include "report/ReportObject.h"
#include "report/SdfDataSet.h"
#include "settings/Settings.h"

#include <QFileInfo>

namespace klb {

namespace {

// Stands in when no job has handed its settings over: every option at its default.
const LabelOptions& defaultLabels() {
    // Built once from a default-constructed Settings, so these defaults are exactly Settings' own
    // initial values.
    static const LabelOptions defaults = Settings{}.labels;
    return defaults;
}

} // namespace

FillCall::FillCall(const FillContext& context, QStringList& lines, ReportObject& object)
    : context_(context), lines_(lines), object_(object) {}

const QString& FillCall::name() const {
    return object_.name();
}

QString FillCall::field(const char* name) const {
    if (!context_.records)
        return {};
    return context_.records->fieldByName(QLatin1StringView(name));
}

bool FillCall::fieldBlank(const char* name) const {
    return isBlank(field(name));
}

QString FillCall::trimmedField(const char* name) const {
    return trimBlanks(field(name));
}

int FillCall::recordIndex() const {
    return context_.records ? context_.records->recNo() : -1;
}

const LabelOptions& FillCall::labels() const {
    return context_.labels ? *context_.labels : defaultLabels();
}

bool FillCall::offline() const {
    return runFlags().offlineMode;
}

// An object of that name that is not a memo (a picture, for instance) counts as no text.
bool FillCall::templateHasText(const QString& name) const {
    if (!context_.report)
        return true;
    const ReportObject* object = context_.report->findObject(name);
    return object && object->kind() == ObjectKind::Memo;
}

void FillCall::setText(const QString& text) {
    lines_.clear();
    lines_.append(text);
}

// A std::nullopt entry adds nothing, not an empty line, so the printed lines close up: three
// candidates with the middle one absent give two lines.
void FillCall::setLines(std::initializer_list<std::optional<QString>> lines) {
    lines_.clear();
    for (const auto& line : lines) {
        if (line)
            lines_.append(*line);
    }
}

void FillCall::clearLines() {
    lines_.clear();
}

// removeIf drops what matches, so the test is inverted to keep the lines `keep` accepts.
void FillCall::keepLinesIf(const std::function<bool(const QString& line)>& keep) {
    lines_.removeIf([&keep](const QString& line) { return !keep(line); });
}

void FillCall::visibleIff(bool condition) {
    object_.setVisible(condition);
}

void FillCall::clearPicture() {
    object_.clearPicture();
}

// A missing file keeps the current picture, so a rule that needs an empty object calls
// clearPicture first, as dataMatrix does.
void FillCall::load(const QString& path) {
    if (QFileInfo(path).isFile())
        object_.loadPicture(path);
}

void FillCall::moveDown(double units) {
    object_.setTop(object_.top() + units);
}

void FillCall::moveLeft(double units) {
    object_.setLeft(object_.left() - units);
}

void FillCall::showUserLogo(LogoFetch fetch) {
    if (fieldBlank("usr_logo")) {
        clearPicture();
        return;
    }
    loadUserLogo(fetch);
}

// The fetch happens only when the file is missing. NotOffline skips it in offline mode, while
// Always ignores the offline switch. Afterwards the same path is tried again; if the download
// failed or there is no baixarLogo, load finds no file and the picture stays as it was.
void FillCall::loadUserLogo(LogoFetch fetch) {
    const QString logo = field("usr_logo");
    const QString path = imgFolderImage(logo);
    if (QFileInfo(path).isFile()) {
        load(path);
        return;
    }
    if (fetch == LogoFetch::NotOffline && offline())
        return;
    if (context_.baixarLogo)
        context_.baixarLogo(logo);
    load(path);
}

NameTest named(const QString& name) {
    return [name](const QString& objectName) { return objectName == name; };
}

NameTest namedAnyOf(const QStringList& names) {
    return [names](const QString& objectName) { return names.contains(objectName); };
}

NameTest lowerCasedName(const QString& lowerName) {
    // Without regard to case: for the plain names of the templates the same as comparing the
    // lower-cased name, without a lower-cased copy of every object's name.
    return [lowerName](const QString& objectName) {
        return objectName.compare(lowerName, Qt::CaseInsensitive) == 0;
    };
}

NameTest nameContains(const QString& part) {
    return [part](const QString& objectName) { return objectName.contains(part); };
}

// Only the last two characters are read: "txtCtd08" gives 8, and "txtCtd8" gives -1 because "d8"
// is not two digits.
int nameNumber(const QString& name) {
    const QString digits = name.right(2);
    if (digits.size() != 2 || !digits.at(0).isDigit() || !digits.at(1).isDigit())
        return -1;
    return digits.toInt();
}

// The length must be exactly the prefix plus two, so "txtCtd1" and "txtCtd108" never match; with
// ("txtCtt", 1, 5), "txtCtt05" matches and "txtCtt06" fails the range.
NameTest numberedName(const QString& prefix, int first, int last) {
    return [prefix, first, last](const QString& objectName) {
        if (objectName.size() != prefix.size() + 2 || !objectName.startsWith(prefix))
            return false;
        const int number = nameNumber(objectName);
        return number >= first && number <= last;
    };
}

void applyRules(const RuleTable& rules, const FillContext& context, QStringList& lines,
                ReportObject& object) {
    // A single FillCall serves every rule, so all rules of one object work on the same lines and
    // object.
    FillCall call(context, lines, object);
    for (const FillRule& rule : rules) {
        if (rule.matches(object.name()))
            rule.apply(call);
    }
}

QString imgFolderImage(const QString& fileName) {
    // Each path segment goes through safeImageFileName on its own, so a data name such as
    // "logos/a.png" keeps its subfolder under img.
    return imagePathKeepingFolders(imageFolder(), fileName);
}

} // namespace klb
