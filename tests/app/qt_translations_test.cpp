#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

// Qt's standard buttons and file dialogs speak Portuguese once the station's start has loaded
// Qt's translations from the Debian package.
TEST(QtTranslations, QtsOwnTextsArePortuguese) {
    QTranslator translator;
    ASSERT_TRUE(klb::installQtTranslations(translator));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Procurar em:");
    QCoreApplication::removeTranslator(&translator);
}
