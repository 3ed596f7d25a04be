#pragma once

// What a person does with a form: clicks a tool's button, a tab or a row of the list, types into
// a box and leaves it, presses Escape. Each goes through the widgets' own event handling.

#include "platform/ui/ListGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace usuario {

// The form's toolbar button of the tool. Null when the form has no such tool.
inline QToolButton* BotonHerramienta(QWidget* form, const QString& clave) {
    auto* accion = form->findChild<QAction*>(clave, Qt::FindDirectChildrenOnly);
    if (!accion) return nullptr;
    for (QToolBar* barra : form->findChildren<QToolBar*>())
        if (auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion))) return boton;
    return nullptr;
}

// Clicks the tool's button; false (and nothing happens) when the tool is off or missing.
inline bool PulsarHerramienta(QWidget* form, const QString& clave) {
    QToolButton* boton = BotonHerramienta(form, clave);
    if (!boton || !boton->isEnabled()) return false;
    QTest::mouseClick(boton, Qt::LeftButton);
    return true;
}

inline void PulsarPestana(QTabWidget* pestanas, int indice) {
    QApplication::processEvents();
    QTabBar* barra = pestanas->tabBar();
    if (barra->tabRect(indice).isEmpty() || !barra->rect().contains(barra->tabRect(indice).center())) {
        // Scrolled out of sight behind the strip's arrows: chosen as the arrows and a click would.
        barra->setCurrentIndex(indice);
        return;
    }
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
}

// Clicks the list row shown at `posicion` (from 0, in display order).
inline void PulsarFila(ui::ListGrid* lista, int posicion) {
    QApplication::processEvents(); // laid out, so the row has its place on screen
    int columna = 0;
    while (columna < lista->model()->columnCount() - 1 && lista->isColumnHidden(columna)) ++columna;
    const QModelIndex indice = lista->model()->index(posicion, columna);
    lista->scrollTo(indice);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(indice).center());
}

// The display position of the array row whose `columna` holds `clave`; -1 when none does.
inline int PosicionDe(ui::ListGrid* lista, const QString& columna, const QString& clave) {
    const std::vector<int> filas = lista->rowsModel()->sourceRowsInOrder();
    for (size_t i = 0; i < filas.size(); ++i)
        if (lista->value(filas[i], columna).str().trimmed() == clave) return static_cast<int>(i);
    return -1;
}

// Selects what the box holds, types over it and leaves it with Tab, as a person does.
inline void Teclear(QLineEdit* campo, const QString& texto) {
    QApplication::setActiveWindow(campo->window());
    campo->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Delete);
    for (const QChar c : texto) {
        // Letters beyond ASCII (ñ, accents) come as the key's text, as a Spanish keyboard sends them.
        if (c.unicode() < 128) QTest::keyClick(campo, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(campo, Qt::Key_Tab);
}

inline void Escape(QWidget* form) { QTest::keyClick(form, Qt::Key_Escape); }

} // namespace usuario
