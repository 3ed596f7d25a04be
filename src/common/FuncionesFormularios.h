#pragma once

// The shared routines that touch windows and grids. FormularioCargado and DescargarFormulario
// come with the registry of loaded windows.

#include "common/FormulariosCargados.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ListGrid.h"

#include <QString>

class QWidget;

// Applies the window's Left, Top, Width and Height kept in the settings store (application
// "Tesmora", section the window's objectName); an absent or unreadable value keeps the current one.
void RestaurarPosicionFormulario(QWidget* formulario);

// Restores a list grid's column positions and widths, grouping and sort keys from the settings
// store (application "Vorn", section the grid's objectName) and rebuilds it. Errors end the
// routine quietly and fill the error record.
void ConfiguraJanusGridEx(ui::ListGrid* rejilla);

// Copies the whole recordset into a field-major value array, hands it to the grid with its row
// count and refetches the grid; the recordset is released. With no rows the array is empty and
// `columnas` is the grid's column count.
void CargarRejilla(ui::ListGrid* rejilla, db::Recordset& rs, int& filas, int& columnas, ui::ValueArray& valores);

// The value, in the grid's current row, of the column with that key (error 3265 for an unknown
// key); Empty on a group header or with no current row.
Valor ValorColumnaRejilla(const ui::ListGrid* rejilla, const QString& clave);

// Asks where to save a submission file that must keep the name given, and makes the chosen folder
// the current directory so the caller can write the file by its bare name. An existing file is
// kept once the user agrees to replace it: the caller's complete new file takes its place. False when the user cancels, renames the file or
// something fails (each but the cancel with a message).
bool DialogoGuardarXML(const QString& nombreFichero);

// Whether the application database is open; tells the user when it is not. Data forms ask before
// they load, because the main window can stand over an unopened database.
bool ComprobarBaseDatosAbierta();

// The first typed character that an entry cannot keep, in the enabled text boxes under `raiz`:
// characters an XML 1.0 submission file cannot carry (control characters other than tab and line
// feed, U+FFFE, U+FFFF, a lone surrogate), and line breaks in a single-line box, which cannot
// show them. `campo` gets the box; the result is the Spanish message naming the box and the
// character, empty when every box can be kept.
QString CaracterNoAdmitido(const QWidget* raiz, QWidget** campo);
