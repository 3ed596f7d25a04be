#include "app/Globales.h"

#include <QCoreApplication>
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
    directorioElegido() = directorio.isEmpty() ? QString() : QDir(directorio).absolutePath();
}
