// Generic table access against the bare engine: reading a large list and inserting many rows.
#include "RatioReporter.h"
#include "data/cClaseDatosDAO.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

#include <string>
#include <variant>

namespace {

// Rows read by both list benchmarks.
constexpr int kRows = 100000;
// Rows written per iteration by both insert benchmarks.
constexpr int kInserts = 10000;

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
    Fixture() {
        // LISTA is filled once for reading; ALTAS has the same columns and is emptied and refilled
        // by the insert benchmarks.
        cx = db::Connection::open(dir.filePath("Vorn.mdb"), "bench", true);
        cx->executeScript("CREATE TABLE LISTA (Id DOUBLE PRIMARY KEY, NOMBRE TEXT(50) COLLATE NOCASE, EDAD SMALLINT,"
                          " ALTA DATETIME, IMPORTE DOUBLE);"
                          "CREATE TABLE ALTAS (Id DOUBLE PRIMARY KEY, NOMBRE TEXT(50) COLLATE NOCASE, EDAD SMALLINT,"
                          " ALTA DATETIME, IMPORTE DOUBLE);");
        // One transaction for all 100,000 rows; without it each insert would commit on its own.
        db::Transaction t(*cx);
        for (int i = 0; i < kRows; ++i)
            cx->executeNative("INSERT INTO LISTA VALUES (?, ?, ?, ?, ?)",
                              {Valor(double(i)), Valor(QStringLiteral("Nombre número %1").arg(i)), Valor(i % 100),
                               Valor("2024-03-25 14:05:09"), Valor(i * 1.25)});
        t.commit();
    }
    static Fixture& get() {
        static Fixture f;
        return f;
    }
};

const char* kQuery = "SELECT * FROM LISTA";

// Raw C API floor for BM_LeerLista: every value of every row is copied into a variant chosen by
// its column type.
void BM_PlainStepLoop(benchmark::State& state) {
    auto& f = Fixture::get();
    using Cell = std::variant<std::monostate, long long, double, std::string>;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared and finalized inside the loop, so each iteration also pays for compiling the
        // statement.
        sqlite3_prepare_v2(f.cx->handle(), kQuery, -1, &st, nullptr);
        // Not reserved, so it grows to 100,000 x 5 = 500,000 cells through repeated reallocation.
        std::vector<Cell> cells;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: cells.emplace_back(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: cells.emplace_back(sqlite3_column_double(st, i)); break;
                case SQLITE_NULL: cells.emplace_back(); break;
                // Text and blob values both land here and are copied with their byte length, so
                // embedded zero bytes are kept.
                default:
                    cells.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                   size_t(sqlite3_column_bytes(st, i))));
                }
            }
        }
        sqlite3_finalize(st);
        // Keeps the compiler from discarding the vector and the reads that filled it.
        benchmark::DoNotOptimize(cells.data());
    }
}

void BM_LeerLista(benchmark::State& state) {
    auto& f = Fixture::get();
    cClaseDatosDAO datos;
    datos.setConexion(f.cx);
    for (auto _ : state) {
        db::Recordset r = datos.LeerLista(kQuery);
        benchmark::DoNotOptimize(r.RecordCount());
    }
}

void BM_PlainPreparedInserts(benchmark::State& state) {
    auto& f = Fixture::get();
    for (auto _ : state) {
        // Emptied inside the timed loop, so each iteration inserts into an empty table and both
        // insert benchmarks pay the same delete.
        f.cx->executeNative("DELETE FROM ALTAS");
        sqlite3* h = f.cx->handle();
        // One write transaction for all 10,000 inserts, as BM_Nuevo does with db::Transaction.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO ALTAS (Id, NOMBRE, EDAD, ALTA, IMPORTE) VALUES (?,?,?,?,?)", -1, &st,
                           nullptr);
        for (int i = 0; i < kInserts; ++i) {
            const std::string nombre = "Nombre " + std::to_string(i);
            sqlite3_bind_double(st, 1, i);
            // SQLITE_TRANSIENT copies the name because the string dies at the end of the loop
            // body; the date literal lives for the whole program, so it can be bound as static.
            sqlite3_bind_text(st, 2, nombre.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i % 100);
            sqlite3_bind_text(st, 4, "2024-03-25 14:05:09", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 5, i * 1.25);
            sqlite3_step(st);
            // Reset reuses the compiled statement; all five parameters are bound again before the
            // next step.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void BM_Nuevo(benchmark::State& state) {
    auto& f = Fixture::get();
    cClaseDatosDAO datos;
    datos.setConexion(f.cx);
    // The same date and time as the literal bound in BM_PlainPreparedInserts, so both benchmarks
    // write the same values.
    const QDateTime alta(QDate(2024, 3, 25), QTime(14, 5, 9));
    for (auto _ : state) {
        f.cx->executeNative("DELETE FROM ALTAS");
        db::Transaction t(*f.cx);
        for (int i = 0; i < kInserts; ++i) {
            // Each value is staged with campo before Nuevo writes the row.
            datos.campo("ALTAS", "NOMBRE", Valor(QStringLiteral("Nombre %1").arg(i)));
            datos.campo("ALTAS", "EDAD", Valor(i % 100));
            datos.campo("ALTAS", "ALTA", Valor(alta));
            datos.campo("ALTAS", "IMPORTE", Valor(i * 1.25));
            datos.Nuevo("ALTAS", true);
        }
        t.commit();
    }
}

} // namespace

BENCHMARK(BM_PlainStepLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerLista)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPreparedInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nuevo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The data layer may take up to twice the raw read time and three times the raw insert time.
    return runWithRatios(argc, argv,
                         {{"BM_LeerLista", "BM_PlainStepLoop", 2.0}, {"BM_Nuevo", "BM_PlainPreparedInserts", 3.0}});
}
