#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QTextStream;
namespace db {
class Connection;
}

// Backups of the working database: consistent copies, encrypted like the original, and putting
// one back in its place.

// A free name for a backup in the folder, from the moment it is taken: "Vorn_20261214_093005.mdb"
// ("_2", "_3"… when that name is taken).
QString RutaCopiaSeguridad(const QString& carpeta, const QDateTime& momento = QDateTime::currentDateTime());

// Copies the database `cx` (open with `clave`) into a new file of `carpeta`, which must exist,
// while other connections may go on working; returns the copy's path.
QString HacerCopiaSeguridad(db::Connection& cx, const QString& clave, const QString& carpeta);

// Puts the backup `rutaCopia` (whose password is `claveCopia`) in place of the database file
// `rutaBD` (password `claveBD`; no connection of this process may hold it open). The backup is
// checked first (it opens and passes the integrity check) and takes `claveBD`; then the current
// file is kept as a dated copy beside it and replaced in one step. Returns the dated copy's path.
// A backup that is not sound changes nothing and is reported with a message for the user.
QString RestaurarCopiaSeguridad(const QString& rutaCopia, const QString& claveCopia, const QString& rutaBD,
                                const QString& claveBD);

// "vorn copia-seguridad CARPETA": its help and its run (same contract as the other commands).
QString UsoCopiaSeguridad();
int EjecutarCopiaSeguridad(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                           QTextStream& errores);
