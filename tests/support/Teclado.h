#pragma once

// Typing as a user does: keys into the real widget of an active window, then leaving it.

#include "Usuario.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <utility>

// Clicks the tabs that hold the widget, outermost first, so it can take the focus.
inline void mostrarPestana(QWidget* w) {
    QList<std::pair<QTabWidget*, int>> pestanas;
    for (QWidget* a = w; a; a = a->parentWidget())
        for (QWidget* p = a->parentWidget(); p; p = p->parentWidget())
            if (auto* t = qobject_cast<QTabWidget*>(p); t && t->indexOf(a) >= 0) pestanas.prepend({t, t->indexOf(a)});
    for (const auto& [t, i] : pestanas)
        if (t->currentIndex() != i) usuario::PulsarPestana(t, i);
}

// Types with keys into the box: its window active, the old text selected and deleted, the keys,
// then Tab to leave it.
inline void teclear(QLineEdit* l, const QString& teclas) {
    mostrarPestana(l);
    usuario::Teclear(l, teclas);
}

// Types a year into an editable combo with keys and confirms it with Enter; the keys go to the
// combo, which has the focus.
inline void teclearAgno(QComboBox* c, const QString& agno) {
    mostrarPestana(c);
    QApplication::setActiveWindow(c->window());
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    QTest::keyClicks(c, agno);
    QTest::keyClick(c, Qt::Key_Return);
}

// Chooses the item of a list combo with the arrow keys, as a person does from the keyboard; each
// step is an activation of the item it reaches.
inline void elegirConTeclas(QComboBox* c, int indice) {
    mostrarPestana(c);
    QApplication::setActiveWindow(c->window());
    c->setFocus();
    for (int paso = 0; paso < c->count() && c->currentIndex() < indice; ++paso) QTest::keyClick(c, Qt::Key_Down);
    for (int paso = 0; paso < c->count() && c->currentIndex() > indice; ++paso) QTest::keyClick(c, Qt::Key_Up);
}
