#include "app/shell/InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace {

struct Retenida {
    QString ruta;
    std::unique_ptr<QLockFile> bloqueo;
};

Retenida& retenida() {
    static Retenida r;
    return r;
}

} // namespace

QString InstanciaUnica::RutaBloqueo(const QString& directorioAplicacion) {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty()) carpeta = QDir::tempPath();
    // The user's home is part of the key: copies of other users, or in other folders, are
    // other instances.
    const QFileInfo dir(directorioAplicacion);
    const QString canonica = dir.canonicalFilePath().isEmpty() ? dir.absoluteFilePath() : dir.canonicalFilePath();
    const QByteArray clave = (QDir::homePath() + QLatin1Char('\n') + canonica).toUtf8();
    const QString huella = QString::fromLatin1(QCryptographicHash::hash(clave, QCryptographicHash::Sha256).toHex().left(24));
    return QDir(carpeta).filePath(QStringLiteral("vorn-") + huella + QStringLiteral(".lock"));
}

bool InstanciaUnica::Adquirir(const QString& directorioAplicacion) {
    const QString ruta = RutaBloqueo(directorioAplicacion);
    Retenida& r = retenida();
    if (r.bloqueo && r.ruta == ruta) return true;

    auto bloqueo = std::make_unique<QLockFile>(ruta);
    // Never taken as stale by age: only a lock whose process has gone is reclaimed.
    bloqueo->setStaleLockTime(0);
    if (!bloqueo->tryLock(0)) return false;
    r.bloqueo = std::move(bloqueo);
    r.ruta = ruta;
    return true;
}

void InstanciaUnica::Liberar() {
    retenida() = Retenida{};
}
