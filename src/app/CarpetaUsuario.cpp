#include "app/CarpetaUsuario.h"

#include "platform/db/DatabaseFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// What an installation ships into the application folder.
const char* const kFicherosInstalacion[] = {"VORN_NEW.MDB", "VERSION.TXT", "Vorn.html"};
// Which installation the user's folder was last prepared from.
const QString kSello = QStringLiteral(".instalacion");

// The installation's fingerprint: a new package replaces the database or the marker.
QByteArray Huella(const QDir& instalacion) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* nombre : {"VORN_NEW.MDB", "VERSION.TXT"}) {
        QFile f(instalacion.filePath(QString::fromLatin1(nombre)));
        if (!f.open(QIODevice::ReadOnly)) continue;
        h.addData(nombre);
        h.addData(&f);
    }
    return h.result().toHex();
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// Copies through a temporary file in the destination folder, so an interrupted copy never
// leaves half a file under the real name.
bool Copiar(const QString& origen, const QString& destino) {
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly)) return false;
    while (!entrada.atEnd()) {
        const QByteArray bloque = entrada.read(1 << 20);
        if (bloque.isEmpty() && entrada.error() != QFileDevice::NoError) return false;
        if (salida.write(bloque) != bloque.size()) return false;
    }
    if (!salida.commit()) return false;
    db::makePrivate(destino);
    return true;
}

} // namespace

bool CarpetaEscribible(const QString& carpeta) {
    // Asking the file system beats reading permission bits: read-only mounts and ACLs count too.
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".vorn_prueba_XXXXXX")));
    return prueba.open();
}

QString CarpetaAplicacionUsuario() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Tesmora/Vorn"));
}

bool PrepararCarpetaUsuario(const QString& instalacion, const QString& usuario, QString* error) {
    const auto fallo = [&](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    const QDir origen(instalacion);
    QDir destino(usuario);
    if (!destino.mkpath(QStringLiteral(".")))
        return fallo(QStringLiteral("No se puede crear la carpeta de la aplicación %1.").arg(QDir::toNativeSeparators(usuario)));
    // The user's data lives here: nobody else may list or read it, whatever the umask.
    db::makePrivate(destino.absolutePath());
    const QByteArray huella = Huella(origen);
    if (Leer(destino.filePath(kSello)) == huella) return true;
    for (const char* nombre : kFicherosInstalacion) {
        const QString n = QString::fromLatin1(nombre);
        if (!QFileInfo::exists(origen.filePath(n))) continue;
        if (!Copiar(origen.filePath(n), destino.filePath(n)))
            return fallo(QStringLiteral("No se puede copiar %1 a la carpeta de la aplicación %2.")
                             .arg(n, QDir::toNativeSeparators(usuario)));
    }
    // The seal last: a start interrupted before it copies everything again next time.
    QSaveFile sello(destino.filePath(kSello));
    if (!sello.open(QIODevice::WriteOnly) || sello.write(huella + '\n') < 0 || !sello.commit())
        return fallo(QStringLiteral("No se puede escribir en la carpeta de la aplicación %1.")
                         .arg(QDir::toNativeSeparators(usuario)));
    return true;
}
