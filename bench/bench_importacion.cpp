// The master-data import of an archive (unpacking included) against the sqlcipher shell loading
// the same files, already unpacked, with .import, one table per transaction. The tables have the
// shape of the master tables the updates carry: a numeric key, a code, a description, a small
// number and a real.
#include "RatioReporter.h"
#include "data/cClaseDatosDAO.h"
#include "platform/db/Connection.h"
#include "upgrade/cImportacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

namespace {

// kLineas is the total over all tables: each table's file holds kLineas / kTablas = 50,000 lines.
constexpr int kTablas = 10;
constexpr int kLineas = 500000;
const char* const kClave = "bench";

QString nombreTabla(int t) {
    return QStringLiteral("MAESTRA_%1").arg(t);
}

// Both databases get the same ten tables, so the two imports load into the same shape.
std::shared_ptr<db::Connection> crearBase(const QString& ruta) {
    std::shared_ptr<db::Connection> cx = db::Connection::open(ruta, kClave, true);
    for (int t = 0; t < kTablas; ++t)
        cx->executeScript(
            QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, CODIGO TEXT(10) COLLATE "
                           "NOCASE, NOMBRE TEXT(255) COLLATE NOCASE, GRUPO SMALLINT, VALOR DOUBLE)")
                .arg(nombreTabla(t)));
    return cx;
}

// Holds the files, the archive and the two databases, built once in the constructor and shared
// through get().
struct Datos {
    QTemporaryDir dir;
    QString zip, ficheros, baseNuestra, baseShell;
    std::shared_ptr<db::Connection> cx;

    Datos() {
        ficheros = dir.filePath("ficheros");
        QDir().mkpath(ficheros);
        std::vector<QByteArray> contenidos;
        for (int t = 0; t < kTablas; ++t) {
            QByteArray b;
            // For t = 2 and i = 1234 the line is "1234\tC34\tNombre número 1234 de la tabla
            // 2\t34\t234.25". toLatin1 writes "ú" as a single byte.
            for (int i = 0; i < kLineas / kTablas; ++i)
                b += QStringLiteral("%1\tC%3\tNombre número %1 de la tabla %2\t%3\t%4.25\n")
                         .arg(i)
                         .arg(t)
                         .arg(i % 100)
                         .arg(i % 1000)
                         .toLatin1();
            QFile f(QDir(ficheros).filePath(nombreTabla(t) + ".txt"));
            f.open(QIODevice::WriteOnly);
            f.write(b);
            // The contents are kept because zip_source_buffer with freep 0 neither copies nor
            // frees the buffer. It must stay alive until zip_close writes the archive.
            contenidos.push_back(std::move(b));
        }
        zip = dir.filePath("KEVACT_BENCH.zip");
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (int t = 0; t < kTablas; ++t) {
            const QByteArray nombre = (nombreTabla(t) + ".txt").toUtf8();
            zip_file_add(za, nombre.constData(),
                         zip_source_buffer(za, contenidos[size_t(t)].constData(),
                                           zip_uint64_t(contenidos[size_t(t)].size()), 0),
                         ZIP_FL_OVERWRITE);
        }
        zip_close(za);

        baseNuestra = dir.filePath("nuestra.mdb");
        baseShell = dir.filePath("shell.mdb");
        cx = crearBase(baseNuestra);
        // The shell's database only needs its tables; the returned connection is not kept.
        crearBase(baseShell);
        // Installs the global data object on the connection to nuestra.mdb, so code that goes
        // through gDatos works on that file.
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
    }
    static Datos& get() {
        static Datos d;
        return d;
    }
};

void BM_ImportacionZip(benchmark::State& state) {
    auto& d = Datos::get();
    for (auto _ : state) {
        cImportacion importacion(d.zip);
        // Each extracted member is loaded. A result other than "Correcto" marks the run as failed
        // but the remaining members are still loaded.
        for (const auto& m : importacion.Extraer())
            if (importacion.CargarMiembro(m) != QLatin1String("Correcto"))
                state.SkipWithError("una tabla no se cargó");
    }
    // Checked after all iterations: table 0 must still hold exactly 50,000 rows, so repeated
    // imports must replace the rows rather than add to them.
    const auto r = d.cx->queryNative("SELECT count(*) FROM MAESTRA_0");
    if (r.at(0, 0).toInt32() != kLineas / kTablas)
        state.SkipWithError("filas de menos");
}

void BM_SqlcipherImport(benchmark::State& state) {
    auto& d = Datos::get();
    // The key goes on standard input, never on the command line.
    QByteArray guion = QByteArray("PRAGMA key = '") + kClave + "';\n.separator \"\\t\"\n";
    for (int t = 0; t < kTablas; ++t) {
        const QByteArray tabla = nombreTabla(t).toLatin1();
        // Each table is emptied and reloaded in its own transaction, so every iteration starts the
        // table from empty, like the program's import.
        guion += "BEGIN;\nDELETE FROM " + tabla + ";\n.import '" +
                 QFile::encodeName(QDir(d.ficheros).filePath(nombreTabla(t) + ".txt")) + "' " + tabla +
                 "\nCOMMIT;\n";
    }
    for (auto _ : state) {
        QProcess shell;
        // The database path is the shell's only argument; the whole script goes on standard input.
        shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), d.baseShell});
        if (!shell.waitForStarted()) {
            state.SkipWithError("no se encuentra el programa sqlcipher");
            break;
        }
        shell.write(guion);
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QByteArray errores = shell.readAllStandardError();
        // Any output on standard error counts as failure even when the exit code is 0.
        if (shell.exitCode() != 0 || !errores.isEmpty())
            state.SkipWithError(errores.constData());
    }
    auto cx = db::Connection::open(d.baseShell, kClave);
    if (cx->queryNative("SELECT count(*) FROM MAESTRA_0").at(0, 0).toInt32() != kLineas / kTablas)
        state.SkipWithError("filas de menos");
}

} // namespace

// Real time is measured because the shell's work happens in a child process, whose CPU time this
// process does not see.
BENCHMARK(BM_SqlcipherImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportacionZip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The names carry the suffixes Google Benchmark appends for Iterations(3) and UseRealTime, or
    // the pair would not match any result.
    return runWithRatios(
        argc, argv,
        {{"BM_ImportacionZip/iterations:3/real_time", "BM_SqlcipherImport/iterations:3/real_time", 1.2}});
}
