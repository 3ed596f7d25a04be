// Master-data loading: a 200,000-line tab-separated file into a table of eight columns, by the
// program's loader and by the engine's command-line shell (.import), each replacing the table's
// rows inside one transaction.
#include "RatioReporter.h"
#include "common/Funciones.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The row count each loader must leave behind, checked after its timed loop.
constexpr int kLineas = 200000;
const QString kClave = QStringLiteral("bench");
const char* kTabla = "CREATE TABLE LOVA_CARGA (C_PROVINCIA SMALLINT, C_MUNICIPIO INTEGER, D_MUNICIPIO TEXT(100) "
                     "COLLATE NOCASE, C_POSTAL TEXT(5), N_HABITANTES INTEGER, N_SUPERFICIE DOUBLE, L_CAPITAL TEXT(1), "
                     "T_OBSERVACIONES TEXT(255), PRIMARY KEY (C_PROVINCIA, C_MUNICIPIO))";

struct Fixture {
    QTemporaryDir dir;
    QString fichero;
    Fixture() {
        fichero = dir.filePath("LOVA_CARGA.txt");
        QByteArray texto;
        // About 80 bytes per line, so the buffer is not regrown as 200,000 lines are appended.
        texto.reserve(kLineas * 80);
        for (int i = 0; i < kLineas; ++i) {
            texto += QByteArray::number(i % 52 + 1) + '\t' + QByteArray::number(i) + '\t';
            // The name holds non-ASCII single bytes, so both loaders are measured on text that is
            // not plain ASCII.
            texto += "Municipio de Alm\xE9rida n\xBA " + QByteArray::number(i) + '\t';
            texto += QByteArray::number(10000 + i % 90000) + '\t';
            texto += (i % 10 == 0 ? QByteArray() : QByteArray::number(i * 7 % 100000)) + '\t';
            texto += QByteArray::number(i % 1000) + '.' + QByteArray::number(i % 100) + '\t';
            texto += (i % 52 == 0 ? "S" : "N");
            texto += '\t';
            // Every third line carries an observation and the others leave the field empty; lines
            // end in CRLF.
            texto += (i % 3 == 0 ? QByteArray("Se\xF1or\xEDo del valle") : QByteArray()) + "\r\n";
        }
        QFile f(fichero);
        // A short write would leave a file with fewer rows, so the run stops here instead.
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size()) qFatal("cannot write the bench file");
    }
    // A fresh database holding the empty table.
    QString baseDatos(const QString& nombre) {
        const QString ruta = dir.filePath(nombre);
        auto cx = db::Connection::open(ruta, kClave, true);
        // Each call makes a new file under the given name, so each benchmark starts from its own
        // empty table.
        cx->executeScript(kTabla);
        return ruta;
    }
    static Fixture& get() {
        static Fixture f;
        return f;
    }
};

void BM_CargarTablaDesdeFichero(benchmark::State& state) {
    auto& f = Fixture::get();
    // Opened once outside the loop, so only the loading itself is timed.
    auto cx = db::Connection::open(f.baseDatos("propia.mdb"), kClave);
    for (auto _ : state) {
        // Any result other than "Correcto" is the loader's error text and stops the benchmark.
        const QString r = CargarTablaDesdeFichero(*cx, "LOVA_CARGA", f.fichero);
        if (r != QLatin1String("Correcto")) {
            state.SkipWithError(r.toStdString().c_str());
            return;
        }
    }
    // Checked after the loop, outside the timed part; it holds because each load replaces the rows
    // rather than adding to them.
    if (cx->query("SELECT Count(*) FROM LOVA_CARGA").value(0).toInt32() != kLineas)
        state.SkipWithError("the loader left a wrong number of rows");
}

void BM_ShellImport(benchmark::State& state) {
    auto& f = Fixture::get();
    // Looked up on PATH; without it the benchmark is skipped and the ratio reports a failed run.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        state.SkipWithError("sqlcipher shell not found");
        return;
    }
    const QString ruta = f.baseDatos("shell.mdb");
    // The key goes through standard input, never on the command line. The file holds no quotes,
    // so the shell's CSV reader and the loader see the same fields.
    const QByteArray guion = "PRAGMA key = '" + kClave.toUtf8() +
                             "';\n"
                             "PRAGMA temp_store=MEMORY;\n"
                             ".bail on\n"
                             ".mode tabs\n"
                             "BEGIN;\n"
                             "DELETE FROM LOVA_CARGA;\n"
                             ".import '" +
                             f.fichero.toUtf8() +
                             "' LOVA_CARGA\n"
                             "COMMIT;\n";
    // A new shell process per iteration, so its start-up and key handling are part of the shell's
    // time.
    for (auto _ : state) {
        QProcess p;
        p.start(shell, {ruta});
        p.write(guion);
        p.closeWriteChannel();
        // The ten-minute timeout bounds a stuck shell; output on standard error counts as a
        // failure even with exit code 0.
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
            !p.readAllStandardError().isEmpty()) {
            state.SkipWithError("the sqlcipher shell failed");
            return;
        }
    }
    auto cx = db::Connection::open(ruta, kClave);
    if (cx->query("SELECT Count(*) FROM LOVA_CARGA").value(0).toInt32() != kLineas)
        state.SkipWithError("the shell left a wrong number of rows");
}

} // namespace

BENCHMARK(BM_CargarTablaDesdeFichero)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShellImport)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The names carry "/iterations:5" because Iterations() adds it; a goal of 1.0 means the loader
    // must be no slower than the shell.
    return runWithRatios(argc, argv, {{"BM_CargarTablaDesdeFichero/iterations:5", "BM_ShellImport/iterations:5", 1.0}});
}
