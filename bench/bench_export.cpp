// The production declaration's submission file against the engine's floor: a declaration with
// 10,000 Anexo III lines over 7 products and 2,000 receipts, written whole (work table, document
// and file) against running the same export queries alone.
#include "RatioReporter.h"
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORND_DECL_PROD_3B.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"
#include "export/GeneraProduccion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kLineas = 10000;
constexpr int kRecibos = 2000;
constexpr int kProveedores = 40;
// Matches the ID_SECPRODUCCION of the declaration inserted below.
constexpr int kDeclaracion = 12;
// Matches that declaration's NU_CAMP.
constexpr int kCampana = 2023;
// The Anexo IIIA products of the campaign in the installed catalogue.
constexpr int kProductos[] = {41, 42, 43, 44, 46, 47, 53};

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
    Fixture() {
        const QString ruta = dir.filePath(QStringLiteral("Vorn.mdb"));
        QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta);
        // Owner read and write so the copy can be written.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClavePorDefecto());
        // Points the global data layer at this copy and its folder before anything is generated.
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDatos->setDirectorio(dir.path());

        // All fixture rows go in one transaction.
        db::Transaction t(*cx);
        cx->executeScript(
            "INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, CD_MUNICIPIO, LG_BODEGA, "
            "NU_INDUSTRIAS, NU_POSTAL) VALUES (3, 11, 12, 20, 1, 1, 11400);"
            "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, LG_PRODUCTOR) VALUES ('12345678Z', "
            "'Bodegas del Sur', 1);"
            "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB, TX_CIFNIF, NU_CAMP, FH_FIRMA, TX_LUGAR) "
            "VALUES (12, 3, '12345678Z', 2023, '2023-10-20 00:00:00', 'Jerez');"
            "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_MHLTINTO) VALUES "
            "(1, 12, 47, 1234.5);");
        // Provider codes are zero-padded to eight digits, so p = 7 gives "P00000007".
        for (int p = 0; p < kProveedores; ++p)
            cx->executeNative("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, LG_PROVEEDOR) "
                              "VALUES (?, ?, 1)",
                              {Valor(QStringLiteral("P%1").arg(p, 8, 10, QLatin1Char('0'))),
                               Valor(QStringLiteral("Proveedor %1").arg(p))});
        int rowid = 0;
        // One Anexo IIIA row per product, with ROWID 1 to 7.
        for (int producto : kProductos)
            cx->executeNative(
                "INSERT INTO VORND_DECL_PROD_3A (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO) VALUES (?, "
                "12, ?)",
                {Valor(++rowid), Valor(producto)});
        // Receipts 1 to 2,000 with reference 1000 + r, each linked to provider r % 40.
        for (int r = 1; r <= kRecibos; ++r)
            cx->executeNative(
                "INSERT INTO VORND_DECL_PROD_3B (ID_SECREFERENCIA, NU_CAMP, NU_REFERENCIA, TX_CIFNIF, "
                "ID_CODPROD, NU_CANTIDAD, CD_PROVINCIA, ID_TIPO_PRODUCTO, NU_RENDIMIENTO, FH_FIRMA, "
                "TX_LUGAR, NU_DOCUMENTO) VALUES (?, 2023, ?, ?, 1, '12,5', 11, 50, 8.5, "
                "'2023-09-01 00:00:00', 'Jerez', ?)",
                {Valor(r), Valor(1000 + r),
                 Valor(QStringLiteral("P%1").arg(r % kProveedores, 8, 10, QLatin1Char('0'))), Valor(r)});
        // Every fifth line is backed by a receipt.
        for (int i = 1; i <= kLineas; ++i) {
            const int recibo = i % 5 == 0 ? i / 5 : 0;
            const int proveedor = recibo ? recibo % kProveedores : i % kProveedores;
            // Product cycles through kProductos by i % 7; lines with no receipt get a null
            // ID_SECREFERENCIA.
            cx->executeNative("INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, ID_SECPRODUCCION, "
                              "ID_TIPO_PRODUCTO, NU_SECUENCIAL, "
                              "ID_CODPROD, NU_HLTINTO, NU_HLROSADO, NU_HLBLANCO, NU_SUPERFICIE, "
                              "ID_TIPO_PRODUCTO_B, TX_PROVEEDOR, "
                              "TX_CIFNIF, ID_SECREFERENCIA, CD_PROVINCIA) VALUES (?, 12, ?, ?, 1, 2.5, 0, "
                              "1.25, 0.75, 50, ?, ?, ?, "
                              "'11')",
                              {Valor(i), Valor(kProductos[i % std::size(kProductos)]), Valor(i),
                               Valor(QStringLiteral("Proveedor %1").arg(proveedor)),
                               Valor(QStringLiteral("P%1").arg(proveedor, 8, 10, QLatin1Char('0'))),
                               recibo ? Valor(recibo) : Valor::nulo()});
        }
        t.commit();
    }
    static Fixture& get() {
        static Fixture f;
        return f;
    }
};

void BM_GenerarFicheroProduccion(benchmark::State& state) {
    auto& f = Fixture::get();
    // Each iteration runs the whole export; the result is kept so the call is not optimized away.
    for (auto _ : state) benchmark::DoNotOptimize(GenerarFicheroProduccion(kDeclaracion, f.dir.path()));
}

// The export queries of the file's eight sections on an open connection, the work table already
// in place: what the engine cannot avoid doing. The file is written through the open connection
// too, so neither side derives a key.
void BM_ConsultasExportacion(benchmark::State& state) {
    auto& f = Fixture::get();
    // Run before the loop, so this call is not timed.
    GenerarFicheroProduccion(kDeclaracion, f.dir.path()); // leaves the work table behind
    // A second connection to the same file and key, opened once outside the loop, so no key is
    // derived inside the timed part.
    const auto cx = db::Connection::open(f.cx->path(), ClavePorDefecto());
    for (auto _ : state) {
        DaoVORND_DECL_PRODUCCION produccion;
        // Each query's row count is summed so its results are used.
        int filas = produccion.LeerListaExportacion(kDeclaracion, kCampana, *cx).RecordCount();
        filas += produccion.LeerListaProductoresExportacion(kDeclaracion, *cx).RecordCount();
        filas += DaoVORND_DECL_PROD_3A_DETALLE().LeerListaResumen3AExportacionOracle(kDeclaracion, kCampana, *cx)
                     .RecordCount();
        filas += DaoVORNR_DECL_PROD_PRODUCTOS().LeerListaExportacionOracle(kDeclaracion, *cx).RecordCount();
        filas += DaoVORND_DECL_PROD_3A_DETALLE().LeerListaExportacionOracle(kDeclaracion, *cx).RecordCount();
        filas += LeerHojas3A(kDeclaracion, *cx).RecordCount();
        filas += LeerLineas3A(kDeclaracion, *cx).RecordCount();
        filas += DaoVORND_DECL_PROD_3B().LeerListaExportacionOracle(kDeclaracion, *cx).RecordCount();
        filas += produccion.LeerListaProveedoresExportacion(kDeclaracion, *cx).RecordCount();
        benchmark::DoNotOptimize(filas);
    }
}

} // namespace

BENCHMARK(BM_ConsultasExportacion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerarFicheroProduccion)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The whole export may take at most 1.5 times the bare queries.
    return runWithRatios(argc, argv, {{"BM_GenerarFicheroProduccion", "BM_ConsultasExportacion", 1.5}});
}
