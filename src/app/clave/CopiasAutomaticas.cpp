/*
 * Makes the once-a-day automatic backup and thins out old ones. Backups are recognised and dated
 * by their file names alone, and CopiasDeCarpeta lists them newest first. HacerCopiaAutomatica
 * skips the day when the newest backup is already dated today. Otherwise it writes one and calls
 * PodarCopias, which keeps the newest backup of each recent day and month up to the limits and
 * deletes the rest. A replaceable clock, read by AhoraCopias and set with EstablecerRelojCopias,
 * supplies the default moment.
 */
#include "app/clave/CopiasAutomaticas.h"

#include "app/clave/CopiaSeguridad.h"
#include "platform/db/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <algorithm>

namespace {

const QString kOrigen = QStringLiteral("CopiasAutomaticas");

RelojCopias& reloj() {
    static RelojCopias r;
    return r;
}

// The moment is read from the name: it is the one the backup was taken at, whatever the file's
// dates became after a copy or a restore of the folder.
std::optional<QDateTime> MomentoDeNombre(const QString& nombre) {
    // Only "Vorn_" plus date and time, with an optional counter, matches. "Vorn_dañada_…" and
    // other files in the folder are neither listed nor pruned.
    static const QRegularExpression patron(QStringLiteral("^Vorn_(\\d{8}_\\d{6})(?:_\\d+)?\\.mdb$"));
    const QRegularExpressionMatch m = patron.match(nombre);
    if (!m.hasMatch()) return std::nullopt;
    const QDateTime momento = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd_HHmmss"));
    // A name such as Vorn_20261399_000000.mdb fits the pattern but is no real date, so it is
    // skipped.
    if (!momento.isValid()) return std::nullopt;
    return momento;
}

} // namespace

RelojCopias EstablecerRelojCopias(RelojCopias nuevo) {
    // Moves the current clock out before installing the new one, so the caller can put it back
    // later.
    RelojCopias anterior = std::move(reloj());
    reloj() = std::move(nuevo);
    return anterior;
}

// An empty function falls back to the system clock.
QDateTime AhoraCopias() { return reloj() ? reloj()() : QDateTime::currentDateTime(); }

AjustesCopiasAutomaticas LeerAjustesCopias(const QString& carpetaAplicacion) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tesmora"), QStringLiteral("Tesmora"));
    AjustesCopiasAutomaticas a;
    const QString activas = s.value(QStringLiteral("CopiasSeguridad/Automaticas")).toString().trimmed().toLower();
    // Any value other than 0, no or false turns backups on, including a missing key.
    a.activas = !(activas == QLatin1String("0") || activas == QLatin1String("no") || activas == QLatin1String("false"));
    a.carpeta = s.value(QStringLiteral("CopiasSeguridad/Carpeta")).toString().trimmed();
    // An empty or missing folder setting becomes the "copias" subfolder of the application folder.
    if (a.carpeta.isEmpty()) a.carpeta = QDir(carpetaAplicacion).filePath(QStringLiteral("copias"));
    return a;
}

QList<CopiaEncontrada> CopiasDeCarpeta(const QString& carpeta) {
    QList<CopiaEncontrada> copias;
    const QDir dir(carpeta);
    for (const QString& nombre : dir.entryList({QStringLiteral("Vorn_*.mdb")}, QDir::Files))
        if (const auto momento = MomentoDeNombre(nombre)) copias.append({dir.filePath(nombre), *momento});
    std::sort(copias.begin(), copias.end(), [](const CopiaEncontrada& a, const CopiaEncontrada& b) {
        // Equal moments are ordered by path, descending. "…_2.mdb" sorts before the unnumbered
        // name because '_' is greater than '.'.
        return a.momento != b.momento ? a.momento > b.momento : a.ruta > b.ruta;
    });
    return copias;
}

void PodarCopias(const QString& carpeta) {
    QSet<QString> guardar;
    QSet<QDate> dias;
    QSet<int> meses;
    // Newest first: the first backup seen of a day or a month is the one kept for it.
    for (const CopiaEncontrada& c : CopiasDeCarpeta(carpeta)) {
        const QDate dia = c.momento.date();
        // One number per calendar month: March 2026 is 2026*12+3 = 24315.
        const int mes = dia.year() * 12 + dia.month();
        // Slots fill in newest-first order, so the kept days are the most recent days that have a
        // backup, not the last seven calendar days.
        if (!dias.contains(dia) && dias.size() < kCopiasDiarias) {
            dias.insert(dia);
            guardar.insert(c.ruta);
        }
        if (!meses.contains(mes) && meses.size() < kCopiasMensuales) {
            meses.insert(mes);
            guardar.insert(c.ruta);
        }
        // A backup that took neither a day slot nor a month slot is deleted as soon as it is seen.
        if (!guardar.contains(c.ruta)) QFile::remove(c.ruta);
    }
}

std::optional<QString> HacerCopiaAutomatica(db::Connection& cx, const QString& clave, const QString& carpeta,
                                            const QDateTime& ahora) {
    // The folder is created if needed and made private before anything is written into it.
    if (!QDir().mkpath(carpeta)) throw db::fileAccessError(carpeta, kOrigen);
    db::makePrivate(carpeta);
    const QList<CopiaEncontrada> copias = CopiasDeCarpeta(carpeta);
    // Compares dates, not moments: any backup dated today or later, such as one written under a
    // clock set ahead, skips today's.
    if (!copias.isEmpty() && copias.first().momento.date() >= ahora.date()) return std::nullopt;
    const QString ruta = RutaCopiaSeguridad(QFileInfo(carpeta).absoluteFilePath(), ahora);
    db::backupDatabase(cx, ruta, clave);
    // Pruning runs only after a new backup, so a skipped day deletes nothing.
    PodarCopias(carpeta);
    return ruta;
}
