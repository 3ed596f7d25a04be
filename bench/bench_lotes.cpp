// The command line and the printed declaration on an office's worth of data, each against the
// engine's own floor for the same work:
// - `vorn generar comunicacion 1`, the whole process, against the sqlcipher shell opening the same
//   file with its password and running the communication's queries;
// - 1,000 communication files in one batch run against the sum of their queries on one connection;
// - the declaration's five-sheet printed form filled and written as PDF against painting the same
//   page model directly.
#include "GeneradorOficina.h"
#include "PinturaDirecta.h"
#include "RatioReporter.h"
#include "app/clave/DatosLineaOrdenes.h"
#include "data/Configuracion.h"
#include "data/cDataComunicaciones.h"
#include "export/LineaOrdenes.h"
#include "platform/report/Renderer.h"
#include "reports/report756.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Communications 1 to kLote go into each batch run and are queried in the batch's floor.
constexpr int kLote = 1000;
// An absolute path; BM_ShellComunicacion skips itself when nothing is there.
const QString kShell = QStringLiteral("/usr/bin/sqlcipher");

// Built once through get(). carpeta is a fixed folder under VORN_BENCH_DATOS, while salida is
// temporary and removed at exit.
struct Oficina {
    TamanoOficina tamano;
    QString carpeta; // where Vorn.mdb is
    QTemporaryDir salida;
    // Prints the path OficinaEnCache returns for the office database built from VORN_NEW.MDB at
    // the size held in tamano.
    Oficina() : carpeta(QStringLiteral(VORN_BENCH_DATOS "/oficina")) {
        QDir().mkpath(carpeta);
        std::printf("office database: %s\n", qPrintable(OficinaEnCache(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"),
                                                                      carpeta + QStringLiteral("/Vorn.mdb"), tamano)));
    }
    static Oficina& get() {
        static Oficina o;
        return o;
    }
};

// Display variables are removed so the child starts without a display, and standard output is
// discarded. Standard input is written and then closed so the child sees end of input. The result
// is the exit code, or -1 if the child crashed.
int ejecutar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    if (!entrada.isEmpty()) p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void BM_VornGenerarComunicacion(benchmark::State& state) {
    auto& o = Oficina::get();
    // vorn is started as a separate process each iteration, so its startup and database opening
    // are part of the time.
    const QStringList args = {"generar", "comunicacion", "1", "--carpeta", o.salida.path(), "--base-datos", o.carpeta};
    for (auto _ : state)
        if (ejecutar(QStringLiteral(VORN_APP_DIR "/vorn"), args) != 0) state.SkipWithError("vorn generar failed");
}

// The communication's queries as plain SQL: the shell has none of the program's SQL functions.
QByteArray guionShell(int comunicacion) {
    const QString n = QString::number(comunicacion);
    // Single quotes in the key are doubled for the SQL literal: a key a'b becomes 'a''b'.
    return (QStringLiteral("PRAGMA key = '%1';\n").arg(ClavePorDefecto().replace(QLatin1Char('\''), QStringLiteral("''"))) +
            QStringLiteral("SELECT ID_COMUNICACION, TX_CIFNIF, TX_NOMBRE FROM VORND_COMUNICACIONES WHERE "
                           "ID_COMUNICACION = %1 ORDER BY ID_COMUNICACION;\n"
                           "SELECT * FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION = %1;\n"
                           "SELECT ID_COMUNICACION, CASE WHEN L_CONSUMO = 1 THEN 'M' ELSE 'P' END AS L_CONSUMO, "
                           "C_MATERIA, N_CANTIDAD FROM VORND_MAT_PROD_COMUNICADO WHERE ID_COMUNICACION = %1 ORDER "
                           "BY ID_COMUNICACION;\n"
                           "SELECT ID_COMUNICACION, ID_DECLARATIVA FROM VORNR_DECLARATIVAS_ANEXO WHERE "
                           "ID_COMUNICACION = %1 ORDER BY ID_DECLARATIVA;\n")
                .arg(n))
        .toUtf8();
}

void BM_ShellComunicacion(benchmark::State& state) {
    if (!QFileInfo::exists(kShell)) {
        std::printf("sqlcipher shell not installed (%s): vorn generar against the shell is not measured\n",
                    qPrintable(kShell));
        state.SkipWithError("no sqlcipher shell");
        return;
    }
    auto& o = Oficina::get();
    const QByteArray guion = guionShell(1);
    // The shell gets the database file as its only argument and the script on standard input,
    // through ejecutar.
    const QStringList args = {o.carpeta + QStringLiteral("/Vorn.mdb")};
    for (auto _ : state)
        if (ejecutar(kShell, args, guion) != 0) state.SkipWithError("sqlcipher shell failed");
}

// Runs the command line in this process with "vorn" as the program name and communications 1 to
// 1000. One line of output is counted per file written, so anything other than kLote lines is an
// error.
void lote(benchmark::State& state, const QString& carpetaSalida) {
    auto& o = Oficina::get();
    QStringList args = {"vorn", "generar", "comunicacion"};
    for (int n = 1; n <= kLote; ++n) args << QString::number(n);
    args << QStringList{"--carpeta", carpetaSalida, "--base-datos", o.carpeta};
    for (auto _ : state) {
        QString salida, errores;
        QTextStream s(&salida), e(&errores);
        // Only the first 300 characters of the error output are used as the message.
        if (EjecutarLineaOrdenes(args, {}, s, e) != 0) state.SkipWithError(qPrintable(errores.left(300)));
        if (salida.count(QLatin1Char('\n')) != kLote) state.SkipWithError("not every file was written");
    }
}

void BM_LoteComunicaciones(benchmark::State& state) { lote(state, Oficina::get().salida.path()); }

// The same batch into a folder in memory: what is left once the disk's cost of creating and
// syncing 1,000 files is taken away.
void BM_LoteComunicacionesEnMemoria(benchmark::State& state) {
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    // The XXXXXX template gives a unique folder under /dev/shm, removed when memoria goes out of
    // scope.
    QTemporaryDir memoria(QStringLiteral("/dev/shm/vorn-bench-XXXXXX"));
    lote(state, memoria.path());
}

// What the batch cannot avoid: one opening, then each communication's name and section queries.
void BM_ConsultasLoteComunicaciones(benchmark::State& state) {
    auto& o = Oficina::get();
    // A new DatosLineaOrdenes each iteration puts one opening per run in the time, as in the
    // batch. Only the first query goes through the global object without the connection.
    for (auto _ : state) {
        DatosLineaOrdenes datos(o.carpeta, {});
        int filas = 0;
        for (int n = 1; n <= kLote; ++n) {
            filas += gDataComunicaciones->ObtenerComunicacion(false, n).RecordCount();
            filas += gDataComunicaciones->ObtenerComunicacionXML(n, datos.conexion()).RecordCount();
            filas += gDataComunicaciones->ObtenerMateriasProductosComXML(n, datos.conexion()).RecordCount();
            filas += gDataComunicaciones->ObtenerDeclarativasComXML(n, datos.conexion()).RecordCount();
        }
        // The row total is consumed so the queries cannot be optimised away.
        benchmark::DoNotOptimize(filas);
    }
}

// Builds the printed declaration for expediente 1 of the office. Callers keep a DatosLineaOrdenes
// alive while it runs.
report::Document declaracion() {
    report756 r;
    r.ci_expediente = ExpedienteDeclaracion(Oficina::get().tamano, 1);
    r.provincia = QStringLiteral("Malvera");
    return r.run();
}

void BM_Impreso756APdf(benchmark::State& state) {
    auto& o = Oficina::get();
    // datos stays alive across the loop, since every iteration runs the report again.
    DatosLineaOrdenes datos(o.carpeta, {});
    for (auto _ : state) {
        const report::Document doc = declaracion();
        // Exactly five pages are required; any other count marks the run as failed, but the PDF is
        // still written.
        if (doc.pageCount() != 5) state.SkipWithError("the declaration is not five sheets");
        if (!report::exportPdf(doc, o.salida.filePath(QStringLiteral("declaracion.pdf"))))
            state.SkipWithError("exportPdf failed");
    }
}

void BM_PinturaDirecta756(benchmark::State& state) {
    auto& o = Oficina::get();
    std::unique_ptr<PinturaDirecta> directa;
    {
        DatosLineaOrdenes datos(o.carpeta, {});
        directa = std::make_unique<PinturaDirecta>(declaracion());
    }
    for (auto _ : state) directa->pintar(o.salida.filePath(QStringLiteral("directa.pdf")));
}

} // namespace

// Benchmarks run in the order registered here.
BENCHMARK(BM_ShellComunicacion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornGenerarComunicacion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultasLoteComunicaciones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoteComunicaciones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoteComunicacionesEnMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinturaDirecta756)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Impreso756APdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Defaults to the offscreen platform only when QT_QPA_PLATFORM is not already set, so painting
    // works without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_VornGenerarComunicacion", "BM_ShellComunicacion", 1.5},
                          {"BM_LoteComunicaciones", "BM_ConsultasLoteComunicaciones", 1.2},
                          {"BM_LoteComunicacionesEnMemoria", "BM_ConsultasLoteComunicaciones", 1.2},
                          {"BM_Impreso756APdf", "BM_PinturaDirecta756", 1.5}});
}
