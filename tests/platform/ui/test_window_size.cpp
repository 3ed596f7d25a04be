/*
 * Checks that a maximised geometry is 90% of the area given, centred. For example, 1000x800 at 0,0
 * gives 50,40,900,720, and 800x600 at 100,30 gives 140,60,720,540. It also checks that a window
 * prepared as maximised keeps at least that share of the primary screen after being restored.
 */
#include "platform/ui/WindowSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowSize, AMaximisedWindowCoversMostOfTheScreenEvenUnmaximised) {
    EXPECT_EQ(ui::sensibleMaximizedGeometry(QRect(0, 0, 1000, 800)), QRect(50, 40, 900, 720));
    EXPECT_EQ(ui::sensibleMaximizedGeometry(QRect(100, 30, 800, 600)), QRect(140, 60, 720, 540));

    QWidget ventana;
    ventana.resize(100, 109);
    ui::prepareMaximized(&ventana);
    EXPECT_TRUE(ventana.windowState() & Qt::WindowMaximized);
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    // Restored, or never maximised by the window system, it keeps this size.
    ventana.setWindowState(Qt::WindowNoState);
    EXPECT_GE(ventana.width(), zona.width() * 9 / 10);
    EXPECT_GE(ventana.height(), zona.height() * 9 / 10);
}
