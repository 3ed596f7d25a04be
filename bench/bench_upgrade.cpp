// The data-keeping upgrade against the engine's own bulk copy of the same tables
// (INSERT INTO ... SELECT over an attached database).
#include "RatioReporter.h"
#include "data/Configuracion.h"
#include "platform/db/Connection.h"
#include "platform/ui/UserInteraction.h"
#include "upgrade/cMigracion.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kFilas = 100000;

// Both the upgrade and the engine's copy work on these 28 tables.
const char* const kTablas[] = {
    "VORND_COMUNICACIONES", "VORND_MAT_PROD_COMUNICADO", "VORN_REGISTROS", "VORN_SOLICITUDES",
    "VORN_SOLICITUDES_TIPO", "VORN_INDUSTRIAS", "VORN_ACTIVIDADES_INDUSTRIA", "VORNR_DECLARATIVAS_ANEXO",
    "VORN_DOCUMENTOS_SOLICITUD", "VORN_TITULARES", "VORN_POTENCIAS", "VORN_CONSUMOS_ANUALES",
    "VORN_INSTALACIONES_AGUA", "VORN_CAMARAS_SILO", "VORN_MATERIAS_PRODUCTO", "VORN_DATOS_INSTALACIONES",
    "VORN_VERTIDOS_RESIDUALES", "VORND_BALSAS_VERTIDOS", "VORND_PROD_MARCA_ENV", "VORND_DECL_EXIST_PROPIETARIOS",
    "VORND_DECL_EXIST_BODEGAS", "VORND_DECL_EXISTENCIAS", "VORNR_DECL_EXIST_PRODUCTOS", "VORND_DECL_PROD_3B",
    "VORND_DECL_PRODUCCION", "VORNR_DECL_PROD_PRODUCTOS", "VORND_DECL_PROD_3A", "VORND_DECL_PROD_3A_DETALLE"};

// Stands in for the user during the upgrade: every question is answered Yes, messages and beeps do
// nothing, file and folder choices come back empty, and opening a file reports failure.
class SiaTodo : public ui::UserInteraction {
protected:
    void doMessage(const QString&, const QString&, ui::Icon) override {}
    ui::Answer doQuestion(const QString&, const QString&, ui::Buttons, ui::Icon, std::optional<ui::Answer>) override {
        return ui::Answer::Yes;
    }
    QString doChooseOpenFile(const ui::OpenFileRequest&) override { return {}; }
    QString doChooseSaveFile(const ui::SaveFileRequest&) override { return {}; }
    QString doChooseFolder(const ui::FolderRequest&) override { return {}; }
    void doBeep() override {}
    bool doOpenWithAssociatedProgram(const QString&) override { return false; }
    void doShowProgramMessage(const QString&) override {}
};

QString leer(const QString& ruta) {
    QFile f(ruta);
    // If opening fails, readAll returns nothing and the result is an empty string.
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// An old database (design 3.5, so every table is a plain copy) holding kFilas user rows.
struct Origen {
    QTemporaryDir dir;
    QString ruta;
    Origen() {
        ruta = dir.filePath("VORN.MDB");
        auto cx = db::Connection::open(ruta, ClaveBaseDatos(), true);
        cx->executeScript(leer(QStringLiteral(VORN_SOURCE_DIR "/tests/fixtures/schema_3_4.sql")));
        // Marks the database as design 3.5 after the 3.4 schema is loaded.
        cx->execute("UPDATE VORN_VERSIONES SET TX_VERSION = '3.5'");
        // The whole fill runs in one transaction, committed once after the last table.
        db::Transaction t(*cx);
        // 100,000 / 28 tables = 3,571 rows per table by integer division, so 99,988 rows in all.
        const int porTabla = kFilas / int(std::size(kTablas));
        for (const char* tabla : kTablas) {
            const auto& cols = cx->tableSchema(QString::fromLatin1(tabla));
            QString marcas;
            // One placeholder per column: three columns give "?,?,?".
            for (size_t i = 0; i < cols.size(); ++i) marcas += i ? ",?" : "?";
            const std::string sql = "INSERT INTO " + std::string(tabla) + " VALUES (" + marcas.toStdString() + ")";
            for (int n = 1; n <= porTabla; ++n) {
                std::vector<Valor> v;
                // Each value is derived from n by column type. Byte values n % 200 stay below 256
                // and integers n % 30000 below 32,768; text is "T" followed by n, dates 2024-01-01
                // plus n % 300 days.
                for (const auto& c : cols) {
                    if (c.type == db::dbText || c.type == db::dbMemo) v.emplace_back(QStringLiteral("T%1").arg(n));
                    else if (c.type == db::dbDate) v.emplace_back(QDate(2024, 1, 1).addDays(n % 300));
                    else if (c.type == db::dbBoolean) v.emplace_back(n % 2 == 0);
                    else if (c.type == db::dbByte) v.emplace_back(n % 200);
                    else if (c.type == db::dbInteger) v.emplace_back(n % 30000);
                    else v.emplace_back(n);
                }
                cx->executeNative(sql, v);
            }
        }
        t.commit();
    }
    static Origen& get() {
        static Origen o;
        return o;
    }
};

void prepararCarpeta(QTemporaryDir& dir) {
    QFile::copy(Origen::get().ruta, dir.filePath("VORN.MDB"));
    QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), dir.filePath("VORN_NEW.MDB"));
    QFile f(dir.filePath("VERSION.TXT"));
    f.open(QIODevice::WriteOnly);
    f.write("3.6");
}

void BM_EjecutarMigracion(benchmark::State& state) {
    for (auto _ : state) {
        // Preparing the folder is not timed. Removing it when dir goes out of scope at the end of
        // the body is timed, alike in both benchmarks.
        state.PauseTiming();
        QTemporaryDir dir;
        prepararCarpeta(dir);
        state.ResumeTiming();
        if (!cMigracion(dir.path()).EjecutarMigracion()) state.SkipWithError("la actualización falló");
    }
}

void BM_CopiaDelMotor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        prepararCarpeta(dir);
        state.ResumeTiming();
        // The copy goes into a copy of the template so the prepared VORN_NEW.MDB itself is left
        // unchanged.
        QFile::copy(dir.filePath("VORN_NEW.MDB"), dir.filePath("VORN_TMP.MDB"));
        auto cx = db::Connection::open(dir.filePath("VORN_TMP.MDB"), ClaveBaseDatos());
        // The old database is attached with its key passed as a bound value.
        cx->executeNative("ATTACH DATABASE ? AS vieja KEY ?", {Valor(dir.filePath("VORN.MDB")), Valor(ClaveBaseDatos())});
        db::Transaction t(*cx);
        for (const char* tabla : kTablas)
            cx->executeNative("INSERT INTO main." + std::string(tabla) + " SELECT * FROM vieja." + tabla);
        t.commit();
    }
}

} // namespace

BENCHMARK(BM_CopiaDelMotor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EjecutarMigracion)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // Forced to offscreen unconditionally, unlike the report benchmarks, which keep a value
    // already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installed before any benchmark runs, so every question the upgrade asks is answered Yes.
    ui::setInteraction(std::make_unique<SiaTodo>());
    return runWithRatios(argc, argv, {{"BM_EjecutarMigracion/iterations:3", "BM_CopiaDelMotor/iterations:3", 3.0}});
}
