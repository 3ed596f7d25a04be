#pragma once

#include <QRect>
#include <QString>

#include <functional>

// The program's start: removes a stale lock file, checks the screen, ends a second copy, brings
// the database up to date, opens it and shows the main window. When it returns without a window
// open, the program ends.
void Main();

// The exit status of a run whose start-up ended without a main window: 1 when it ended because no
// database could be opened (wrong passwords, a cancelled prompt or location dialog, a failed
// upgrade, a damaged file left as it was) or on an error, 0 otherwise (a second copy).
int EstadoSalidaInicio();

// Whether the program fits on a screen of that size (at least 800 x 600 pixels).
bool PantallaSuficiente(const QRect& pantalla);

// Where Main reads the screen size from: the primary screen unless another source is set (an
// empty one goes back to it). Returns the source it replaces.
using FuentePantalla = std::function<QRect()>;
FuentePantalla EstablecerFuentePantalla(FuentePantalla fuente);

// Deletes "Vorn.ldb" of the application folder, whatever its letter case; any failure is ignored.
// The engine's own journal files are never touched.
void BorrarFicheroBloqueo();

// Closes the database, unloads the windows and ends the program.
void TerminarAplicacion();

// Opens the program's help with the program the desktop associates with it: the compiled help
// of the application folder when there is one, else the guide (folder "ayuda" of the application
// folder or beside the program), else the page "Vorn.html".
void MostrarAyuda();
// The same, at the guide's place for a view named as the guide's pictures are
// ("frmDeclaracion-2-3": the window, then the tab on top of each tab strip, from 1).
void MostrarAyuda(const QString& vista);
