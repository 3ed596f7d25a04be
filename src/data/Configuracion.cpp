/*
 * Keeps this run's database password, falling back to a stored or built-in default, and finds
 * files regardless of letter case.
 */
#include "Configuracion.h"

#include <QDir>
#include <QSettings>

namespace {

// A function-local static, created on first use; empty means no password has been set.
QString& claveSesion() {
    static QString clave;
    return clave;
}

} // namespace

QString ClaveBaseDatos() {
    const QString& clave = claveSesion();
    return clave.isEmpty() ? ClavePorDefecto() : clave;
}

void EstablecerClaveBaseDatos(const QString& clave) { claveSesion() = clave; }

QString ClavePorDefecto() {
    // The installed files are protected with this value; a site may set its own in the settings.
    static const QString kPorDefecto = QStringLiteral("tornado42");
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tesmora"), QStringLiteral("Tesmora"));
    const QString v = s.value(QStringLiteral("BaseDatos/Clave")).toString();
    return v.isEmpty() ? kPorDefecto : v;
}

QString RutaFichero(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    const QString exacta = dir.filePath(nombre);
    // Example: with only Vorn.mdb present, VORN.MDB returns that file's path; with no match at
    // all, the exact path comes back even though it does not exist.
    if (QFileInfo::exists(exacta)) return exacta;
    const QStringList hallados = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : hallados)
        if (f.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return exacta;
}
