#pragma once

#include <QString>

class QWidget;

// The view on screen in `ventana`, named as the guide's pictures are: the window's objectName,
// then for each visible tab strip (in the order the window holds them) the number of the tab on
// top, from 1 ("frmDeclaracion-2-3"). A dialog opened over a form follows the form's name
// ("frmInscripcion-frmBusquedaEntradas").
QString VistaAyuda(const QWidget* ventana);

// F1 in any window opens the guide at the view on screen (MostrarAyuda). Installed once for the
// whole application.
void InstalarAyudaF1();
