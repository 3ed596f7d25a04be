#pragma once

#include "GeneradorOficina.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class mdiPrincipal;

// One window as a person sees it: a window opened from the main menu (or from one of its tools),
// with one of its tabs on top.
struct VistaVentana {
    QString nombre;      // file name of its picture, without ".png": "frmDeclaracion-2-3"
    QString ventana;     // the window's objectName
    QString orden;       // the menu command or tool that opened it
    QStringList pestanas; // titles of the tabs on top, outermost first (without "&")
    QWidget* widget = nullptr;
};

using VisitanteVentana = std::function<void(const VistaVentana&)>;

// The small office the windows are shown on: a few entries of every kind, so lists and tabs
// are filled without making the pictures long.
inline TamanoOficina OficinaDeLasVentanas() { return {6, 4, 3, 6, 3, 3, 12, 6}; }

// The main menu commands that open a window, in menu order (help and exit left out).
QStringList OrdenesConVentana();

// Opens over `principal`, as a person would (menu command, then clicks on tabs and tools), the
// window of every command, each of its tabs, and the dialogs its search and print tools open,
// and calls `visitar` while each view is on screen. Every window is closed again (close box)
// before the next command. Returns what went wrong on the way (a window that did not open or
// would not close); empty when the walk was complete.
QStringList RecorrerVentanas(mdiPrincipal& principal, const VisitanteVentana& visitar,
                             const QStringList& ordenes = OrdenesConVentana());

// Writes the view's picture as `carpeta`/nombre.png; false when it cannot be written.
bool GuardarCaptura(const VistaVentana& vista, const QString& carpeta);
