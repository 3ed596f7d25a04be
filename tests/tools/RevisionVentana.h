#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// What a person notices in a window on screen, one Spanish line per finding naming the control:
// a caption, button, tab title, column header or short box whose text is wider than the room
// its widget gives it; a window smaller than its layout's size hint or outside `zonaLibre` (the
// main window's area below its menu and tool bars); two mnemonics of the window (its own menu
// bar included) on one letter; the Tab key moving backwards against the reading order (top to
// bottom, left to right).
QStringList RevisarVentana(QWidget* ventana, const QRect& zonaLibre);

// The parts, for tests that show each check on a small window.
QStringList RevisarTextosCortados(QWidget* ventana);
QStringList RevisarMnemonicos(QWidget* ventana);
QStringList RevisarOrdenTabulacion(QWidget* ventana);
QStringList RevisarGeometria(QWidget* ventana, const QRect& zonaLibre);
