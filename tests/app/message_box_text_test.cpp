// What the real message box shows for the station's texts.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace klb;

// A CR alone (as between record and reason) or a CR LF breaks the line on screen.
TEST(MessageBoxText, CarriageReturnsShowAsLineBreaks) {
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        box->buttons().first()->click();
    });
    const Message message{
        "Erro:", "Registro: OJ1BR\rNão Encontrado\r\nTente De Novo", MessageIcon::Error, {"OK"}, 0};
    EXPECT_EQ(QtDialogs().show(message), 0);
    EXPECT_EQ(shownText, "Registro: OJ1BR\nNão Encontrado\nTente De Novo");
}
