// Start-up to the main window shown, as whole processes on an office's worth of data: the
// program (ended by VORN_SALIR_AL_MOSTRAR once its main window has been painted) against a
// minimal program that opens the same encrypted file and shows an empty main window.
#include "GeneradorOficina.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

struct Carpeta {
    QTemporaryDir dir, casa;
    Carpeta() {
        const QString cache = OficinaEnCache(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"),
                                             QStringLiteral(VORN_BENCH_OFICINA), TamanoOficina{});
        QFile::copy(cache, dir.filePath(QStringLiteral("Vorn.mdb")));
        QFile::setPermissions(dir.filePath(QStringLiteral("Vorn.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        // An empty upgrade marker: no upgrade pending.
        QFile marca(dir.filePath(QStringLiteral("VERSION.TXT")));
        marca.open(QIODevice::WriteOnly);
    }
    static Carpeta& get() {
        static Carpeta c;
        return c;
    }
    // Nothing of the user's own settings or display takes part.
    QProcessEnvironment entorno() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("HOME"), casa.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path());
        e.insert(QStringLiteral("VORN_CARPETA_APLICACION"), dir.path());
        e.insert(QStringLiteral("VORN_SALIR_AL_MOSTRAR"), QStringLiteral("1"));
        return e;
    }
};

// CPU seconds the finished child processes have used so far.
double CpuHijos() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Wall time is what the user waits; the children's CPU time is also shown, since on a shared
// machine the wall time carries the other users' load.
void Correr(benchmark::State& state, const QString& programa, const QStringList& argumentos) {
    const Carpeta& c = Carpeta::get();
    const double cpu0 = CpuHijos();
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(c.entorno());
        p.start(programa, argumentos);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const std::string error = (programa + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError()))
                                          .toStdString();
            p.kill();
            p.waitForFinished();
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter((CpuHijos() - cpu0) * 1000.0 / double(state.iterations()));
}

void BM_ArranqueVorn(benchmark::State& state) { Correr(state, QStringLiteral(VORN_APP_DIR "/vorn"), {}); }

void BM_ArranqueMinimo(benchmark::State& state) {
    Correr(state, QStringLiteral(VORN_BENCH_DIR "/arranque_minimo"),
           {Carpeta::get().dir.filePath(QStringLiteral("Vorn.mdb"))});
}

} // namespace

BENCHMARK(BM_ArranqueMinimo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ArranqueVorn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_ArranqueVorn/iterations:10/real_time", "BM_ArranqueMinimo/iterations:10/real_time", 1.5}});
}
