// Saving the first entry of each register and wine form on an office's worth of data against
// the engine's floor: the very statements that save ran (captured from the connection), executed
// again directly in one transaction.
#include "BancoOficina.h"
#include "RatioReporter.h"

#include "platform/db/Connection.h"

#include <QAction>
#include <QApplication>
#include <sqlcipher/sqlite3.h>

namespace {

// The statements the connection runs, with their values, while a capture is alive.
class Captura {
public:
    explicit Captura(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Captura::rastro, this); }
    ~Captura() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    std::vector<std::string> sentencias;

private:
    static int rastro(unsigned, void* yo, void* p, void*) {
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        char* sql = sqlite3_expanded_sql(stmt);
        if (!sql) return 0;
        std::string s(sql);
        sqlite3_free(sql);
        // Transaction control is the replay's own single transaction.
        for (const char* c : {"BEGIN", "COMMIT", "SAVEPOINT", "RELEASE", "ROLLBACK", "--"})
            if (sqlite3_strnicmp(s.c_str(), c, static_cast<int>(std::strlen(c))) == 0) return 0;
        static_cast<Captura*>(yo)->sentencias.push_back(std::move(s));
        return 0;
    }
    sqlite3* db_;
};

bool Guardar(cFormularioRegistro& f) {
    f.MarcarModificado();
    f.Herramienta(QStringLiteral("ID_Guardar"))->trigger();
    return !f.Modificado();
}

std::unique_ptr<cFormularioRegistro> Abierto(const FormularioOficina* f) {
    auto formulario = f->crear();
    formulario->show();
    QApplication::processEvents();
    return formulario;
}

void BM_Guardar(benchmark::State& state, const FormularioOficina* f) {
    auto& banco = BancoOficina::get();
    auto formulario = Abierto(f);
    for (auto _ : state)
        if (!Guardar(*formulario)) state.SkipWithError("no se ha guardado");
    if (!banco.interaccion().records().empty())
        state.SkipWithError(banco.interaccion().records().front().text.toStdString().c_str());
}

void BM_Sentencias(benchmark::State& state, const FormularioOficina* f) {
    BancoOficina::get();
    sqlite3* db = gDatos->Conexion().handle();
    std::vector<std::string> sentencias;
    {
        auto formulario = Abierto(f);
        Captura c(db);
        if (!Guardar(*formulario)) state.SkipWithError("no se ha guardado");
        sentencias = std::move(c.sentencias);
    }
    state.counters["sentencias"] = static_cast<double>(sentencias.size());
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& s : sentencias) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, s.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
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
    for (const FormularioOficina& f : FormulariosOficina()) {
        const std::string guardar = std::string("BM_Guardar/") + f.nombre,
                          sentencias = std::string("BM_Sentencias/") + f.nombre;
        benchmark::RegisterBenchmark(sentencias.c_str(), BM_Sentencias, &f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(guardar.c_str(), BM_Guardar, &f)->Unit(benchmark::kMillisecond);
        pares.push_back({guardar, sentencias, 2.0});
    }
    return runWithRatios(argc, argv, pares);
}
