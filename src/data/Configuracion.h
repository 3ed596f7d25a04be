#pragma once

#include <QString>

// Read-only settings of the program (per-user store under the application key "Tesmora").

// The password every database file of the program is opened with. Never shown or logged.
QString ClaveBaseDatos();

// Path of a file in a folder. When the folder already holds a file of that name in another letter
// case, that file's path is returned, so "VORN.MDB" and "Vorn.mdb" name the same file everywhere.
QString RutaFichero(const QString& carpeta, const QString& nombre);
