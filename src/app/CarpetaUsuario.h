#pragma once

#include <QString>

// An installed program lives in a folder its users cannot write, while the program keeps its
// working database, the emptied upgrade marker and the kept old database in its application
// folder. Such a program works in a folder of each user's own instead.

// Whether `carpeta` can hold the program's working files.
bool CarpetaEscribible(const QString& carpeta);

// The user's application folder: "Tesmora/Vorn" under the user's data folder.
QString CarpetaAplicacionUsuario();

// Makes `usuario` ready to serve as the application folder of the installation in `instalacion`:
// on the first start, and whenever another version was installed, it copies the installation
// database, the upgrade marker and the help there, so the usual first start (or upgrade) follows.
// The user's working database is never touched. Returns false, with the reason in `error`, when
// the folder cannot be prepared.
bool PrepararCarpetaUsuario(const QString& instalacion, const QString& usuario, QString* error = nullptr);
