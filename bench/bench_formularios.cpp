// Opening each register and wine form on an office's worth of data (list filled, first entry
// shown) against the engine's floor for the same: the form's list query and the rows of that
// first entry, read alone through the data layer. Also reports the process's peak memory.
#include "BancoOficina.h"
#include "RatioReporter.h"

#include "data/cDataAnual.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "platform/db/Conversion.h"
#include "platform/ui/ListGrid.h"

#include <QApplication>
#include <QFile>

namespace {

// Every row of each table (column = key) of the entry.
int LeerEntrada(const Valor& clave, std::initializer_list<std::pair<const char*, const char*>> tablas) {
    // Sums the row counts of SELECT * over each table, filtered by its column.
    int filas = 0;
    // Text keys are quoted with db::quoteText, while numeric keys are put in as they are:
    // "12345678Z" is quoted, 3 stays 3.
    const QString k = clave.isText() ? db::quoteText(clave.str()) : clave.str();
    for (const auto& [tabla, columna] : tablas)
        filas += gDatos
                     ->LeerLista(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                                     .arg(QString::fromLatin1(tabla), QString::fromLatin1(columna), k))
                     .RecordCount();
    return filas;
}

Valor Primera(const db::Recordset& r) {
    // Works on a copy so the caller's recordset keeps its position.
    db::Recordset c = r;
    c.MoveFirst();
    return c.value(0);
}

// Tables read for one expediente; VORNR_DECLARATIVAS_ANEXO is keyed by ID_EXPEDIENTE, the others
// by CI_EXPEDIENTE.
const std::initializer_list<std::pair<const char*, const char*>> kExpediente = {
    {"VORN_INDUSTRIAS", "CI_EXPEDIENTE"},          {"VORN_SOLICITUDES", "CI_EXPEDIENTE"},
    {"VORN_SOLICITUDES_TIPO", "CI_EXPEDIENTE"},    {"VORN_ACTIVIDADES_INDUSTRIA", "CI_EXPEDIENTE"},
    {"VORN_DOCUMENTOS_SOLICITUD", "CI_EXPEDIENTE"}, {"VORNR_DECLARATIVAS_ANEXO", "ID_EXPEDIENTE"},
    {"VORN_TITULARES", "CI_EXPEDIENTE"},           {"VORN_POTENCIAS", "CI_EXPEDIENTE"},
    {"VORN_CONSUMOS_ANUALES", "CI_EXPEDIENTE"},    {"VORN_INSTALACIONES_AGUA", "CI_EXPEDIENTE"},
    {"VORN_VERTIDOS_RESIDUALES", "CI_EXPEDIENTE"}, {"VORND_BALSAS_VERTIDOS", "CI_EXPEDIENTE"},
    {"VORN_MATERIAS_PRODUCTO", "CI_EXPEDIENTE"},   {"VORN_DATOS_INSTALACIONES", "CI_EXPEDIENTE"},
    {"VORN_CAMARAS_SILO", "CI_EXPEDIENTE"},        {"VORND_PROD_MARCA_ENV", "CI_EXPEDIENTE"}};

// The list query each form runs and the reading of the entry it shows first.
int ConsultasDe(const std::string& formulario) {
    // These three forms list expedientes and read the same entry tables.
    if (formulario == "frmInscripcion" || formulario == "frmDeclaracion" || formulario == "frmAnual") {
        const db::Recordset l = formulario == "frmInscripcion"   ? gDataDeclaracion->ObtenerInscripcion()
                                : formulario == "frmDeclaracion" ? gDataDeclaracion->ObtenerDeclaracion(0)
                                                                 : gDataAnual->ObtenerAnual(0);
        const Valor n = Primera(l);
        // The expediente goes into the SQL unquoted, so it is taken as a number; the first row
        // gives the registro also read below.
        const int registro = gDatos->LeerLista(QStringLiteral("SELECT CI_REGISTRO FROM VORN_SOLICITUDES WHERE "
                                                              "CI_EXPEDIENTE = ") + n.str()).value(0).toInt32();
        return l.RecordCount() + LeerEntrada(n, kExpediente) +
               LeerEntrada(Valor(registro), {{"VORN_REGISTROS", "CI_REGISTRO"}});
    }
    if (formulario == "frmComunicaciones") {
        const db::Recordset l = gDataComunicaciones->ObtenerComunicacion(false, 0);
        return l.RecordCount() + LeerEntrada(Primera(l), {{"VORND_COMUNICACIONES", "ID_COMUNICACION"},
                                                          {"VORND_MAT_PROD_COMUNICADO", "ID_COMUNICACION"},
                                                          {"VORNR_DECLARATIVAS_ANEXO", "ID_COMUNICACION"}});
    }
    if (formulario == "frmPropietario") {
        const db::Recordset l = DaoVORND_DECL_EXIST_PROPIETARIOS().LeerListaProductores();
        return l.RecordCount() + LeerEntrada(Primera(l), {{"VORND_DECL_EXIST_PROPIETARIOS", "TX_CIFNIF"}});
    }
    if (formulario == "frmBodega") {
        const db::Recordset l = DaoVORND_DECL_EXIST_BODEGAS().LeerListaPrincipal();
        return l.RecordCount() + LeerEntrada(Primera(l), {{"VORND_DECL_EXIST_BODEGAS", "ID_NIDPB"}});
    }
    if (formulario == "frmDeclaracionExistencias") {
        const db::Recordset l = DaoVORND_DECL_EXISTENCIAS().LeerListaPrincipal(-1, true, {});
        return l.RecordCount() + LeerEntrada(Primera(l), {{"VORND_DECL_EXISTENCIAS", "ID_SECEXISTENCIAS"},
                                                          {"VORNR_DECL_EXIST_PRODUCTOS", "ID_SECEXISTENCIAS"}});
    }
    if (formulario == "frmDeclaracionProduccion") {
        const db::Recordset l = DaoVORND_DECL_PRODUCCION().LeerListaPrincipal(-1, true, {});
        return l.RecordCount() + LeerEntrada(Primera(l), {{"VORND_DECL_PRODUCCION", "ID_SECPRODUCCION"},
                                                          {"VORNR_DECL_PROD_PRODUCTOS", "ID_SECPRODUCCION"},
                                                          {"VORND_DECL_PROD_3A", "ID_SECPRODUCCION"},
                                                          {"VORND_DECL_PROD_3A_DETALLE", "ID_SECPRODUCCION"}});
    }
    // Any name not matched above reads the VORND_DECL_PROD_3B list.
    const db::Recordset l = DaoVORND_DECL_PROD_3B().LeerListaPrincipal(0, true, DaoVORND_DECL_PROD_3B::Todos, {}, {});
    return l.RecordCount() + LeerEntrada(Primera(l), {{"VORND_DECL_PROD_3B", "ID_SECREFERENCIA"}});
}

void BM_Abrir(benchmark::State& state, const FormularioOficina* f) {
    auto& banco = BancoOficina::get();
    // Cleared first so only messages raised by this benchmark's openings count.
    banco.interaccion().clearRecords();
    for (auto _ : state) {
        auto formulario = f->crear();
        formulario->show();
        // Lets events queued by show run before the grid's rows are counted.
        QApplication::processEvents();
        const int filas = formulario->findChild<ui::ListGrid*>(QStringLiteral("GridEX1"))->rowCount();
        // A form that shows no rows is not measuring a full list.
        if (filas == 0) state.SkipWithError("la lista está vacía");
        formulario->close();
    }
    // The first message the program would have shown becomes the error text.
    if (!banco.interaccion().records().empty())
        state.SkipWithError(banco.interaccion().records().front().text.toStdString().c_str());
}

void BM_Consultas(benchmark::State& state, const FormularioOficina* f) {
    // Makes sure the generated office is open, as the globals read by ConsultasDe need.
    BancoOficina::get();
    const std::string nombre = f->nombre;
    for (auto _ : state) benchmark::DoNotOptimize(ConsultasDe(nombre));
}

// Peak resident memory of this process, from the kernel's own count.
double PicoMemoriaMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<RatioReporter::Pair> pares;
    for (const FormularioOficina& f : FormulariosOficina()) {
        const std::string abrir = std::string("BM_Abrir/") + f.nombre, consultas = std::string("BM_Consultas/") + f.nombre;
        // Each form gets its query floor and its opening, paired in the ratio list with a goal of
        // 1.5.
        benchmark::RegisterBenchmark(consultas.c_str(), BM_Consultas, &f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(abrir.c_str(), BM_Abrir, &f)->Unit(benchmark::kMillisecond);
        pares.push_back({abrir, consultas, 1.5});
    }
    const int r = runWithRatios(argc, argv, pares);
    // Read after every benchmark has run, so it covers the whole run.
    const double pico = PicoMemoriaMB();
    // An unreadable value (-1) prints ABOVE GOAL.
    std::printf("peak memory (VmHWM) = %.0f MB (goal < 150 MB) %s\n", pico, pico >= 0 && pico < 150 ? "OK" : "ABOVE GOAL");
    return r;
}
