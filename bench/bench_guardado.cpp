// Saving the first entry of each register and wine form on an office's worth of data against
// the engine's floor: the very statements that save ran (captured from the connection), executed
// again directly in one transaction.
#include "BancoOficina.h"
#include "RatioReporter.h"

#include "platform/db/Connection.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <sqlcipher/sqlite3.h>

namespace {

// The statements the connection runs, with their values, while a capture is alive.
class Captura {
public:
    // Installs a statement trace with this object as its context, so every statement the
    // connection runs while the capture lives reaches rastro. The trace keeps this pointer, so the
    // object must stay where it was built until destroyed.
    explicit Captura(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Captura::rastro, this); }
    // Removing the trace on destruction means statements run afterwards, including the replay, are
    // not recorded.
    ~Captura() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    std::vector<std::string> sentencias;

private:
    static int rastro(unsigned, void* yo, void* p, void*) {
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        // The expanded text has the bound values written in as literals, so each recorded string
        // can be prepared and run again without rebinding. A null result is skipped and nothing is
        // recorded.
        char* sql = sqlite3_expanded_sql(stmt);
        if (!sql) return 0;
        std::string s(sql);
        // The expanded text is owned by SQLite and must be released with sqlite3_free once copied
        // into the string.
        sqlite3_free(sql);
        // Transaction control is the replay's own single transaction.
        for (const char* c : {"BEGIN", "COMMIT", "SAVEPOINT", "RELEASE", "ROLLBACK", "--"})
            if (sqlite3_strnicmp(s.c_str(), c, static_cast<int>(std::strlen(c))) == 0) return 0;
        // The prefix test is case-insensitive and only looks at the start of the text, so "begin
        // immediate" is dropped too. So are lines starting with "--", which the statement trace
        // uses for trigger programs.
        static_cast<Captura*>(yo)->sentencias.push_back(std::move(s));
        return 0;
    }
    sqlite3* db_;
};

// An empty preguntaAlGuardar (first character zero) means no question is expected. Otherwise the
// Yes answer is queued before the save so the question is answered without a user.
bool Guardar(cFormularioRegistro& f, const FormularioOficina* d) {
    if (*d->preguntaAlGuardar)
        BancoOficina::get().interaccion().expectQuestion(QString::fromUtf8(d->preguntaAlGuardar), ui::Answer::Yes);
    // A successful save clears the modified flag, and that is what the return value checks. So
    // every call marks the form modified again, or later calls would have nothing to save.
    f.MarcarModificado();
    f.Herramienta(QStringLiteral("ID_Guardar"))->trigger();
    return !f.Modificado();
}

// Anything the program told the user, but the expected question, makes the run invalid.
void Avisos(benchmark::State& state, BancoOficina& banco) {
    // Stops at the first record that is not a question and uses its text as the error message.
    for (const auto& r : banco.interaccion().records())
        if (r.kind != ui::FakeUserInteraction::Kind::Question) {
            state.SkipWithError(r.text.toStdString().c_str());
            return;
        }
}

// Processing pending events right after show lets whatever showing queued finish before the first
// save is timed.
std::unique_ptr<cFormularioRegistro> Abierto(const FormularioOficina* f) {
    auto formulario = f->crear();
    formulario->show();
    QApplication::processEvents();
    return formulario;
}

// Records are cleared first so messages left by earlier benchmarks do not invalidate this one. One
// form is opened and reused for every iteration.
void BM_Guardar(benchmark::State& state, const FormularioOficina* f) {
    auto& banco = BancoOficina::get();
    banco.interaccion().clearRecords();
    auto formulario = Abierto(f);
    for (auto _ : state)
        if (!Guardar(*formulario, f)) state.SkipWithError("no se ha guardado");
    Avisos(state, banco);
}

// Exactly one save is captured, outside the timed loop. The loop then measures only the replay of
// its statements.
void BM_Sentencias(benchmark::State& state, const FormularioOficina* f) {
    auto& banco = BancoOficina::get();
    banco.interaccion().clearRecords();
    sqlite3* db = gDatos->Conexion().handle();
    std::vector<std::string> sentencias;
    {
        auto formulario = Abierto(f);
        Captura c(db);
        if (!Guardar(*formulario, f)) state.SkipWithError("no se ha guardado");
        sentencias = std::move(c.sentencias);
    }
    Avisos(state, banco);
    state.counters["sentencias"] = static_cast<double>(sentencias.size());
    // With VORN_BENCH_DETALLE set, each captured statement runs once on its own, outside any
    // transaction, and is printed to stderr with its time and row count. The text is cut to 300
    // characters unless the statement took over 100 ms.
    if (qEnvironmentVariableIsSet("VORN_BENCH_DETALLE"))
        for (const std::string& s : sentencias) {
            QElapsedTimer t;
            t.start();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, s.c_str(), -1, &st, nullptr);
            int filas = 0;
            while (sqlite3_step(st) == SQLITE_ROW) ++filas;
            sqlite3_finalize(st);
            const double ms = t.nsecsElapsed() / 1e6;
            std::fprintf(stderr, "%6.1f ms %6d filas  %s\n", ms, filas, s.substr(0, ms > 100 ? s.size() : 300).c_str());
            if (ms <= 100) continue;
            // Where a slow statement's time goes: its query plan.
            sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + s).c_str(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                std::fprintf(stderr, "        plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            sqlite3_finalize(st);
        }
    // Each iteration replays every captured statement in one BEGIN IMMEDIATE ... COMMIT. A
    // statement that fails to prepare ends that iteration's replay with SQLite's message, and
    // COMMIT still runs.
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& s : sentencias) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, s.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            // Rows are discarded; stepping only drives each statement to completion.
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<RatioReporter::Pair> pares;
    // For each form, registers the replay and the save under names carrying the form's name, and
    // pairs them with the factor 2.0 for runWithRatios.
    for (const FormularioOficina& f : FormulariosOficina()) {
        const std::string guardar = std::string("BM_Guardar/") + f.nombre,
                          sentencias = std::string("BM_Sentencias/") + f.nombre;
        benchmark::RegisterBenchmark(sentencias.c_str(), BM_Sentencias, &f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(guardar.c_str(), BM_Guardar, &f)->Unit(benchmark::kMillisecond);
        pares.push_back({guardar, sentencias, 2.0});
    }
    return runWithRatios(argc, argv, pares);
}
