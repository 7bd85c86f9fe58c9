#include "PageMargins.h"

#include "app/config/ConfigStore.h"
#include "report/Report.h"

namespace klb {

namespace {
int wholeNumber(const QString& section, const char* key) {
    // These sections are edited by hand; a typo must not stop printing.
    return config::readValue(section, QString::fromLatin1(key), QStringLiteral("0"))
        .trimmed()
        .toInt();
}
} // namespace

QString sectionName(MarginSection section) {
    return section == MarginSection::MargemZebra ? QStringLiteral("MargemZebra")
                                                 : QStringLiteral("MargemLaser");
}

PageMargins readPageMargins(MarginSection section) {
    const QString name = sectionName(section);
    PageMargins margins;
    margins.active = config::readValue(name, QStringLiteral("ativo"), QStringLiteral("0")) == u"1";
    margins.top = wholeNumber(name, "superior");
    margins.bottom = wholeNumber(name, "inferior");
    margins.left = wholeNumber(name, "esquerda");
    margins.right = wholeNumber(name, "direita");
    return margins;
}

void applyPageMargins(Report& report, MarginSection section) {
    const PageMargins margins = readPageMargins(section);
    if (!margins.active)
        return;
    report.setMargins(true, margins.left, margins.top, margins.right, margins.bottom);
}

} // namespace klb
