/*
 * Finds the password of a database file and opens the file with it. FuentesClave lists the places
 * a password may come from as callables that are only run when reached. AbrirConClave asks them in
 * order, skips empty and already-tried passwords, and returns the first connection that opens
 * together with its password. Keyring entries are keyed by the file's canonical path.
 * ComprobarClaveNueva checks a proposed password for length, surrounding spaces, repetition and
 * equality with the default.
 */
#include "app/clave/ClaveUsuario.h"

#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"
#include "platform/keyring/Keyring.h"

#include <QFileInfo>

QString CuentaLlavero(const QString& rutaBD) {
    const QFileInfo f(rutaBD);
    // canonicalFilePath is empty for a file that does not exist yet, so the absolute path is used
    // as the key then.
    const QString canonica = f.canonicalFilePath();
    return QStringLiteral("BaseDatos:") + (canonica.isEmpty() ? f.absoluteFilePath() : canonica);
}

std::optional<QString> ClaveLlavero(const QString& rutaBD) { return keyring::current().read(CuentaLlavero(rutaBD)); }

bool GuardarClaveLlavero(const QString& rutaBD, const QString& clave) {
    return keyring::current().write(CuentaLlavero(rutaBD), clave);
}

std::vector<FuenteClave> FuentesClave(const QString& rutaBD) {
    return {
        [] { return std::optional<QString>(ClaveBaseDatos()); },
        [] { return std::optional<QString>(ClavePorDefecto()); },
        [rutaBD] { return ClaveLlavero(rutaBD); },
    };
}

AperturaConClave AbrirConClave(const QString& ruta, const std::vector<FuenteClave>& fuentes) {
    QStringList probadas;
    for (const FuenteClave& fuente : fuentes) {
        const std::optional<QString> clave = fuente();
        // Skips a password already tried: when this run's password equals the default, the file is
        // opened with it only once.
        if (!clave || clave->isEmpty() || probadas.contains(*clave)) continue;
        probadas << *clave;
        try {
            return {db::Connection::open(ruta, *clave), *clave};
        } catch (const ErrorPrograma& e) {
            // A wrong password moves on to the next source; any other error ends the search at
            // once.
            if (e.numero != db::kWrongPassword) throw;
        }
    }
    throw db::engineError(db::kWrongPassword, ruta, QStringLiteral("AbrirConClave"));
}

QString ComprobarClaveNueva(const QString& nueva, const QString& repetida) {
    if (nueva.size() < kLongitudMinimaClave)
        return QStringLiteral("La contraseña nueva debe tener al menos %1 caracteres.").arg(kLongitudMinimaClave);
    // trimmed() strips whitespace at both ends, so " abcdefgh" is refused while "abc defgh"
    // passes.
    if (nueva.trimmed() != nueva)
        return QStringLiteral("La contraseña nueva no puede empezar ni terminar con espacios.");
    if (nueva != repetida) return QStringLiteral("Las dos contraseñas nuevas no coinciden.");
    if (nueva == ClavePorDefecto())
        return QStringLiteral("La contraseña nueva no puede ser la que traen todas las instalaciones del programa.");
    return {};
}
