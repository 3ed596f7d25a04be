// Arbitrary bytes as a master-data file: the loader must either replace the table by exactly the
// file's non-blank lines or fail with its error text and leave the table as it was; nothing in
// the file may change the statement, and no transaction may stay open.
#include "common/Funciones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace {

struct Banco {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<db::Connection> cx;
    QString fichero;
    Banco() {
        // Memory-backed storage where there is some: each input writes a file and a database.
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/vorn_fuzz_XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/vorn_fuzz_XXXXXX");
        dir = std::make_unique<QTemporaryDir>(base);
        cx = db::Connection::open(dir->filePath(QStringLiteral("Vorn.mdb")), QStringLiteral("k"), true);
        sqlite3_exec(cx->handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        cx->executeScript("CREATE TABLE LOVA_PRUEBA (C_CODIGO TEXT(2) COLLATE NOCASE PRIMARY KEY, D_DESC TEXT(50),"
                          " N_ORDEN SMALLINT, F_ALTA DATETIME, N_SUP DOUBLE)");
        fichero = dir->filePath(QStringLiteral("LOVA_PRUEBA.txt"));
    }
};

int filas(db::Connection& cx) { return cx.query("SELECT Count(*) FROM LOVA_PRUEBA").value(0).toInt32(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Banco b;
    b.cx->executeScript("DELETE FROM LOVA_PRUEBA; INSERT INTO LOVA_PRUEBA VALUES ('ZZ', 'marca', 1, NULL, NULL)");
    const QByteArray contenido(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(b.fichero);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenido) != contenido.size()) std::abort();
    }
    const QString r = CargarTablaDesdeFichero(*b.cx, QStringLiteral("LOVA_PRUEBA"), b.fichero);
    if (b.cx->transactionDepth() != 0 || !b.cx->tableExists(QStringLiteral("LOVA_PRUEBA"))) std::abort();
    if (r == QLatin1String("Correcto")) {
        int lineas = 0;
        for (QByteArray l : contenido.split('\n')) {
            while (l.endsWith('\r')) l.chop(1);
            if (!l.isEmpty()) ++lineas;
        }
        if (filas(*b.cx) != lineas) std::abort();
    } else {
        if (!r.startsWith(QString::fromUtf8("Ocurrió el error nº "))) std::abort();
        const db::Recordset m = b.cx->query("SELECT C_CODIGO, D_DESC FROM LOVA_PRUEBA");
        if (m.RecordCount() != 1 || m.at(0, 0).str() != QLatin1String("ZZ") || m.at(0, 1).str() != QLatin1String("marca"))
            std::abort();
    }
    return 0;
}
