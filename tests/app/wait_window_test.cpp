/*
 * Drives TfrmFuncoes through its klb::WaitWindow interface: it starts named frmFuncoes, captioned
 * "Aguarde...", kept on top and without a close button. Showing, setting the caption, moving the
 * bar from 41 to 42 and closing each show on the window's widgets. Marquee mode sets the bar's
 * maximum to 0, and turning it off restores 100.
 */
#include "app/TfrmFuncoes.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(WaitWindow, ShowsCaptionAndProgressAndSwitchesToMarquee) {
    TfrmFuncoes window;
    klb::WaitWindow& wait = window;
    EXPECT_EQ(window.objectName(), "frmFuncoes");
    EXPECT_EQ(window.windowTitle(), "Aguarde...");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    auto* barra = window.findChild<QProgressBar*>("barra");
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(wait.caption(), "Aguarde...");

    wait.showWindow();
    EXPECT_TRUE(window.isVisible());
    wait.setCaption("Lendo o arquivo...");
    EXPECT_EQ(window.findChild<QLabel*>("mensagem")->text(), "Lendo o arquivo...");
    wait.setPosition(41);
    wait.advance();
    EXPECT_EQ(wait.position(), 42);
    EXPECT_EQ(barra->maximum(), 100);
    wait.setMarquee(true);
    EXPECT_EQ(barra->maximum(), 0);
    wait.setMarquee(false);
    EXPECT_EQ(barra->maximum(), 100);
    wait.closeWindow();
    EXPECT_FALSE(window.isVisible());
}
