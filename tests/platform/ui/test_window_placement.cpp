/*
 * Tests window placement in two ways. First, the pure function placeInFreeArea is checked against
 * a table of requested rectangles. Second, a real dialog under a main window with a menu bar is
 * shown after installWindowPlacement(). That dialog must open inside the free area, at least at
 * its size hint, and open again with the geometry the user last gave it.
 */
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(WindowPlacement, ADialogGoesInsideTheFreeAreaAtLeastAtItsSizeHint) {
    // A free area that starts 30 pixels down, as if below a menu bar.
    const QRect libre(0, 30, 1280, 870);
    const struct {
        const char* caso;
        QRect pedido;
        QSize diseno;
        QMargins marco;
        QRect esperado;
    } casos[] = {
        {"inside and big enough: kept", {100, 100, 600, 400}, {500, 300}, {}, {100, 100, 600, 400}},
        {"top-left corner at 149x204: its hint, centred",
         {0, 0, 149, 204}, {700, 500}, {}, {290, 215, 700, 500}},
        {"over the menu bar: centred", {190, 0, 900, 560}, {600, 400}, {}, {190, 185, 900, 560}},
        {"bigger than the free area: the free area", {0, 0, 2000, 1200}, {500, 300}, {}, {0, 30, 1280, 870}},
        {"the frame counts", {0, 0, 2000, 1200}, {500, 300}, {4, 24, 4, 4}, {4, 54, 1272, 842}},
        {"a hint taller than the area: as tall as the area", {10, 40, 300, 300}, {300, 1000}, {}, {490, 30, 300, 870}},
    };
    // Worked example of the second case: the 700x500 hint is centred, giving x = (1280-700)/2 =
    // 290 and y = 30+(870-500)/2 = 215. With frame margins 4,24,4,4, the client rectangle becomes
    // 4, 30+24 = 54, 1280-8 = 1272 and 870-28 = 842. A 1000-pixel-tall hint is capped at 870 and
    // centred at x = (1280-300)/2 = 490.
    for (const auto& c : casos)
        EXPECT_EQ(ui::placeInFreeArea(libre, c.pedido, c.diseno, c.marco), c.esperado) << c.caso;
}

TEST(WindowPlacement, FormsOpenBelowTheMenuAndComeBackAsTheUserLeftThem) {
    QMainWindow principal;
    principal.setMenuBar(new QMenuBar(&principal));
    principal.menuBar()->addMenu(QStringLiteral("&Gestión"));
    principal.setCentralWidget(new QWidget(&principal));
    principal.setGeometry(0, 0, 1000, 700);
    principal.show();
    // Lets the window lay out its menu bar before freeArea() measures what the bar takes up.
    QApplication::processEvents();
    ui::installWindowPlacement();
    const QRect libre = ui::freeArea(&principal);
    EXPECT_GT(libre.top(), principal.geometry().top()) << "below the menu bar";

    const auto abrir = [&] {
        auto* d = new QDialog(&principal);
        d->setObjectName(QStringLiteral("frmPrueba"));
        auto* capa = new QVBoxLayout(d);
        // Twelve lines make the size hint larger than the 149x204 the dialog asks for, so the
        // growth to the hint is actually tested.
        for (int i = 0; i < 12; ++i) capa->addWidget(new QLabel(QStringLiteral("Línea de una ventana alta %1").arg(i), d));
        d->move(0, 0); // as a form that read no position puts itself
        // The same 149x204 top-left request as in the table's second case.
        d->resize(149, 204);
        d->show();
        QApplication::processEvents();
        return d;
    };
    QDialog* d = abrir();
    EXPECT_TRUE(libre.contains(d->frameGeometry())) << "inside the free area";
    EXPECT_GE(d->width(), d->sizeHint().width());
    EXPECT_GE(d->height(), d->sizeHint().height());

    // The user makes it larger and moves it; the next time it opens so.
    const QRect dada(libre.left() + 20, libre.top() + 15, d->sizeHint().width() + 120, d->sizeHint().height() + 40);
    d->setGeometry(dada);
    d->close();
    // The reopened dialog is a new object that shares only its object name, parent and contents
    // with the deleted one.
    delete d;
    d = abrir();
    EXPECT_EQ(d->geometry(), dada);
    delete d;
}
