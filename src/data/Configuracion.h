#pragma once

#include <QString>

// Read-only settings of the program (per-user store under the application key "Tesmora").

// The password the working database file is opened with in this run: the one that opened it, or
// the installation's default while none has. Never shown or logged.
QString ClaveBaseDatos();
// Sets the password of this run (an empty text goes back to the default).
void EstablecerClaveBaseDatos(const QString& clave);
// The password every installed database file comes with ("VORN_NEW.MDB"), and that a file keeps
// until the user gives it one of its own.
QString ClavePorDefecto();

// Path of a file in a folder. When the folder already holds a file of that name in another letter
// case, that file's path is returned, so "VORN.MDB" and "Vorn.mdb" name the same file everywhere.
QString RutaFichero(const QString& carpeta, const QString& nombre);
