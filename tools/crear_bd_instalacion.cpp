// Builds the installation database "VORN_NEW.MDB" (encrypted with the database password) from the
// schema, the stored queries and the master data, and writes the upgrade marker "VERSION.TXT".
//   crear_bd_instalacion <schema.sql> <queries.sql> <data folder> <output folder>
#include "common/Funciones.h"
#include "data/Configuracion.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

// Reads the whole file as UTF-8; a file that cannot be opened raises error 53, which main reports
// on stderr.
QString leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPrograma(53, QStringLiteral("crear_bd_instalacion"), QStringLiteral("No se puede leer ") + ruta);
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Exit code 2 for wrong usage, 1 for any failure and 0 when both the database and the marker were
// written.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "uso: crear_bd_instalacion <schema.sql> <queries.sql> <datos> <carpeta>\n");
        return 2;
    }
    const QDir salida(args[4]);
    const QString destino = salida.filePath(QStringLiteral("VORN_NEW.MDB"));
    // The database is built under a .tmp name and renamed only when complete, and any leftover
    // from an earlier run is removed first.
    const QString temporal = destino + QStringLiteral(".tmp");
    try {
        QFile::remove(temporal);
        {
            // The inner block closes the connection before the rename; returning from it on a
            // failed table leaves the transaction uncommitted.
            auto cx = db::Connection::open(temporal, ClaveBaseDatos(), true);
            db::Transaction t(*cx);
            cx->executeScript(leer(args[1]));
            cx->executeScript(leer(args[2]));
            // Every .txt file in the data folder loads in name order into the table named by its
            // base name; the first result other than "Correcto" stops the run.
            const QFileInfoList datos = QDir(args[3]).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
            for (const QFileInfo& f : datos) {
                const QString r = CargarTablaDesdeFichero(*cx, f.completeBaseName(), f.filePath());
                if (r != QLatin1String("Correcto")) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(f.fileName()), qPrintable(r));
                    return 1;
                }
            }
            t.commit();
        }
        // QFile::rename does not replace an existing file, so the old database is removed first.
        QFile::remove(destino);
        if (!QFile::rename(temporal, destino)) {
            std::fprintf(stderr, "No se puede escribir %s\n", qPrintable(destino));
            return 1;
        }
        // VERSION.TXT is written only after the database is in place; QSaveFile replaces it whole
        // or not at all.
        QSaveFile marca(salida.filePath(QStringLiteral("VERSION.TXT")));
        if (!marca.open(QIODevice::WriteOnly) || marca.write("3.6\r\n") < 0 || !marca.commit()) {
            std::fprintf(stderr, "No se puede escribir VERSION.TXT\n");
            return 1;
        }
    } catch (const ErrorPrograma& e) {
        QFile::remove(temporal);
        std::fprintf(stderr, "Error %ld: %s\n", e.numero, qPrintable(e.descripcion));
        return 1;
    }
    return 0;
}
