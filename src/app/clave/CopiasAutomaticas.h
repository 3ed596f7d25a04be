#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The daily backup the program makes by itself at its first start of each day, and the backups a
// damaged working file can be recovered from.

// The clock the backups are dated by: the system's unless another is set (an empty one goes back
// to it). Returns the clock it replaces.
using RelojCopias = std::function<QDateTime()>;
RelojCopias EstablecerRelojCopias(RelojCopias reloj);
QDateTime AhoraCopias();

// How many daily and monthly backups are kept.
inline constexpr int kCopiasDiarias = 7;
inline constexpr int kCopiasMensuales = 6;

// From the per-user settings ("Tesmora"): "CopiasSeguridad/Automaticas" = 0 (or "no", "false")
// turns them off; "CopiasSeguridad/Carpeta" is their folder, by default "copias" in the
// application folder.
struct AjustesCopiasAutomaticas {
    bool activas = true;
    QString carpeta;
};
AjustesCopiasAutomaticas LeerAjustesCopias(const QString& carpetaAplicacion);

// The backups of a folder ("Vorn_AAAAMMDD_HHMMSS.mdb"), newest first, with the moment of each.
struct CopiaEncontrada {
    QString ruta;
    QDateTime momento;
};
QList<CopiaEncontrada> CopiasDeCarpeta(const QString& carpeta);

// Makes today's backup of `cx` (open with `clave`) into `carpeta` unless the folder already holds
// one of today, then keeps only the newest backup of each of the last 7 days with a backup and of
// each of the last 6 months. Creates the folder, private to the user. Returns the new backup's
// path, or nothing when there was one already. Throws ErrorPrograma with the message for the user.
std::optional<QString> HacerCopiaAutomatica(db::Connection& cx, const QString& clave, const QString& carpeta,
                                            const QDateTime& ahora = AhoraCopias());

// Deletes the backups of the folder that the rule above does not keep.
void PodarCopias(const QString& carpeta);
