/*
 * Holds the chosen application folder. DirectorioAplicacion falls back to the executable's folder
 * while none is chosen; EstablecerDirectorioAplicacion sets one or picks one.
 */
#include "app/Globales.h"

#include "app/CarpetaUsuario.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

namespace {

QString& directorioElegido() {
    static QString directorio;
    return directorio;
}

} // namespace

QString DirectorioAplicacion() {
    const QString& elegido = directorioElegido();
    return elegido.isEmpty() ? QCoreApplication::applicationDirPath() : elegido;
}

void EstablecerDirectorioAplicacion(const QString& directorio) {
    if (!directorio.isEmpty()) {
        directorioElegido() = QDir(directorio).absolutePath();
        return;
    }
    // Cleared first, so if the user's folder cannot be prepared the executable's folder stays in
    // use and only a warning is logged.
    directorioElegido().clear();
    // An installed program cannot write beside itself: each user works in a folder of their own.
    const QString ejecutable = QCoreApplication::applicationDirPath();
    if (CarpetaEscribible(ejecutable)) return;
    const QString usuario = CarpetaAplicacionUsuario();
    QString error;
    if (PrepararCarpetaUsuario(ejecutable, usuario, &error))
        directorioElegido() = usuario;
    else
        qWarning().noquote() << error;
}
