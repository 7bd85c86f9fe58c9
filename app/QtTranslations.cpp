#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace klb {

bool installQtTranslations(QTranslator& translator) {
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        // "qt" is the catalogue that pulls in qtbase and the other modules' texts.
        if (translator.load(portuguese, QStringLiteral("qt"), QStringLiteral("_"), folder))
            return QCoreApplication::installTranslator(&translator);
    }
    return false;
}

} // namespace klb
