#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace klb::maintenance {

// `BaixarPagina`: GET on the address. With a response, whatever its status, the body as text
// lines, each ended by a line break (an empty body gives an empty text); without one
// "B|Aparentemente Sem Internet", which reads as an error page.
QString BaixarPagina(const QString& address);

// The update page: fields separated by "|". Field 0 is "A" for a valid page and "B" for an
// error page, field 1 the archives' base address (or the error text), then the archive
// entries, whose sub-fields are separated by ";".
class UpdatePage {
public:
    explicit UpdatePage(const QString& text);
    static UpdatePage fetch(const QString& address) { return UpdatePage(BaixarPagina(address)); }

    QString status() const { return fields_.value(0); }
    bool isValid() const { return status() == QLatin1String("A"); }
    bool isErrorPage() const { return status() == QLatin1String("B"); }
    // The base address of the archives or the error text; empty when there is none.
    QString field1() const { return fields_.value(1); }

    // The archive name (the text before the first ";") of the first field that begins with
    // `prefix`, letter case as written; nothing when no field does.
    std::optional<QString> firstArchive(const QString& prefix) const;

private:
    QStringList fields_;
};

// The build number in an archive name ("klb64_2659.zip" gives 2659); nothing when the name
// does not match "klb64_(\d+)\.zip".
std::optional<qulonglong> archiveBuildNumber(const QString& archiveName);

} // namespace klb::maintenance
