/*
 * Tests two combo box helpers. sortComboSpanish puts items from a start index into Spanish
 * alphabetical order, keeping each item's data and the current choice. installComboTypeAhead lets
 * typing choose the first item whose text starts with what was typed, without opening the list.
 */
#include "platform/ui/ComboTypeAhead.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(ComboTypeAhead, NamesComeInSpanishOrderWithTheirKeys) {
    QComboBox c;
    // Sorting starts at index 1, so this empty first item must stay at the top.
    c.addItem(QString(), 0);
    for (auto [nombre, clave] : {std::pair{"Zamora", 49}, {"Ávila", 5}, {"Almería", 4}, {"Alto Valle", 60}, {"Ñora", 70}, {"Nava", 71}})
        c.addItem(QString::fromUtf8(nombre), clave);
    // Ávila is chosen before sorting to check that the choice moves with its item rather than
    // staying at index 1.
    c.setCurrentIndex(c.findData(5));
    ui::sortComboSpanish(&c, 1);
    QStringList orden;
    for (int i = 0; i < c.count(); ++i) orden << c.itemText(i);
    // Accents do not count, so Ávila follows Alto Valle; Ñ is its own letter after N, so Ñora
    // follows Nava.
    EXPECT_EQ(orden, (QStringList{"", "Almería", "Alto Valle", "Ávila", "Nava", "Ñora", "Zamora"}));
    EXPECT_EQ(c.itemData(c.findText("Zamora")).toInt(), 49);
    EXPECT_EQ(c.currentText(), "Ávila") << "the chosen item stays chosen";
}

TEST(ComboTypeAhead, AWholeNameTypedWithSpacesChoosesItsItem) {
    ui::installComboTypeAhead();
    QComboBox c;
    c.addItems({"", "Alba", "Alto Campo", "Alto Valle", "Altura"});
    c.show();
    QApplication::processEvents();
    QSignalSpy elegidos(&c, &QComboBox::activated);
    const struct {
        const char* tecleado;
        const char* elegido;
    } casos[] = {
        {"Alto V", "Alto Valle"}, // the space does not open the list
        {"alto c", "Alto Campo"},
        {"Alt", "Alto Campo"},    // the first that starts so
        {"Altu", "Altura"},
        {"Altx", "Alto Campo"},   // nothing starts with "Altx": the item of "Alt" stays
    };
    for (const auto& caso : casos) {
        // Waiting past the keyboard input interval makes each case a new search instead of adding
        // to the last one.
        QTest::qWait(QApplication::keyboardInputInterval() + 50); // a new search
        QTest::keyClicks(&c, QString::fromUtf8(caso.tecleado));
        EXPECT_EQ(c.currentText(), QString::fromUtf8(caso.elegido)) << caso.tecleado;
        EXPECT_FALSE(c.view()->isVisible()) << caso.tecleado << ": the list stayed closed";
    }
    // Each typed choice emits activated as a click would, so several must have arrived.
    EXPECT_GE(elegidos.count(), 3) << "chosen as a click chooses";
}
