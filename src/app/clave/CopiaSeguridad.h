#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "app/clave/ClaveUsuario.h"

#include <functional>
#include <vector>

class QTextStream;
namespace db {
class Connection;
}

// Backups of the working database: consistent copies, encrypted like the original, and putting
// one back in its place.

// A free name for a backup in the folder, from the moment it is taken: "Vorn_20261214_093005.mdb"
// ("_2", "_3"… when that name is taken).
// `base` names other dated copies the same way ("Vorn_dañada" gives "Vorn_dañada_20261214_093005.mdb").
QString RutaCopiaSeguridad(const QString& carpeta, const QDateTime& momento = QDateTime::currentDateTime(),
                           const QString& base = QStringLiteral("Vorn"));

// Copies the database `cx` (open with `clave`) into a new file of `carpeta`, which must exist,
// while other connections may go on working; returns the copy's path.
QString HacerCopiaSeguridad(db::Connection& cx, const QString& clave, const QString& carpeta);

// Puts the backup `rutaCopia` (whose password is `claveCopia`) in place of the database file
// `rutaBD` (password `claveBD`; no connection of this process may hold it open). The backup is
// checked first (it opens and passes the integrity check) and takes `claveBD`; then the current
// file is kept as a dated copy beside it and replaced in one step. A current file that does not
// open (or fails the check) is kept byte for byte, as "Vorn_dañada_…" when it is damaged. Returns
// the dated copy's path (empty when there was no current file).
// A backup that is not sound changes nothing and is reported with a message for the user.
QString RestaurarCopiaSeguridad(const QString& rutaCopia, const QString& claveCopia, const QString& rutaBD,
                                const QString& claveBD);

// "vorn copia-seguridad CARPETA": its help and its run (same contract as the other commands).
QString UsoCopiaSeguridad();
int EjecutarCopiaSeguridad(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                           QTextStream& errores);

// Restores a backup when the working file is not open (it may be damaged, or missing): the backup's
// password is the first of `fuentesCopia` that opens it; the restored file takes the password the
// current file opens with from `fuentesBD`, or keeps the backup's when none does. Throws
// ErrorPrograma with the message for the user; a backup that is not sound changes nothing.
struct RestauracionCopia {
    QString anterior; // the dated copy of the replaced file; empty when there was none
    QString clave;    // the restored file's password
};
RestauracionCopia RestaurarSinBaseDatosAbierta(const QString& rutaCopia, const QString& rutaBD,
                                               const std::vector<FuenteClave>& fuentesCopia,
                                               const std::vector<FuenteClave>& fuentesBD);

// "vorn restaurar COPIA": its help and its run. `programaAbierto` tells whether the desktop program
// has the database folder open (it is refused then).
QString UsoRestaurar();
int EjecutarRestaurar(const QStringList& argumentos, const QString& carpetaAplicacion, QTextStream& salida,
                      QTextStream& errores, const std::function<bool(const QString&)>& programaAbierto = {});
