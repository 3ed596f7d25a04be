/*
 * Runs the data-access query classes against a fresh copy of the installation database and checks
 * the rows each call returns. SetUp copies the shipped file into a temporary directory and opens
 * it. It gives the connection to the global DAO, seeds four industry files with their requests and
 * one register, and only then creates the global data objects. TearDown frees those objects before
 * the DAO. Most checks read one column of a result through columna and compare it, in row order,
 * with expected strings; master-data lists are checked by row count against the table itself.
 */
#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The installation database with a few user rows.
class ConsultasTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        // Each test works on its own copy, so seed rows never reach the installed file;
        // ASSERT_TRUE ends SetUp at once if the copy fails, before anything opens a missing file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        // Makes the copy readable and writable by its owner whatever mode the source file had,
        // since every test inserts or deletes rows.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        // The DAO has to hold the connection before the seed script runs and before the data
        // objects below are created.
        gDatos->setConexion(cx);
        // File 1 has tax id, KEV province 41 and number 123, register number 7 and a request
        // linked to register 1 (province 41, sector 10). File 2 has COD_EXP_DECLA 0 and KEV
        // province 0, file 3 already points at declaration 4, and file 4 is of type 'D'. A doubled
        // quote inside a literal stores one apostrophe.
        cx->executeScript(
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_CIFNIF, T_NOMBRE, COD_EXP_DECLA, "
            "C_PROV_KEV, C_NUM_KEV, NU_REGISTRO_ENV) VALUES (1, 'I', 'B12345674', 'Conservas O''Brien', NULL, 41, 123, 7);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA, C_PROV_KEV) "
            "VALUES (2, 'I', 'Con cero', 0, 0);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA) VALUES (3, 'I', "
            "'Ya declarada', 4);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA) VALUES (4, 'D', "
            "'La declaracion', 3);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (1, 1);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (2);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (3);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (4);"
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR) VALUES (1, 41, 10);");
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
        gDataAnual = std::make_unique<cDataAnual>();
    }
    // The DAO is released last, after every data object that was created once it held the
    // connection.
    void TearDown() override {
        gDataComun.reset();
        gDataDeclaracion.reset();
        gDataComunicaciones.reset();
        gDataAnual.reset();
        gDatos.reset();
    }
    // Rewinds with MoveFirst before reading, so a recordset already moved by an earlier call still
    // yields every row; a recordset with no rows gives an empty list.
    static QStringList columna(db::Recordset r, const QString& campo) {
        QStringList out;
        for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) out << r[campo].str();
        return out;
    }
    // Reads the first column of the first row as an integer, which fits the SELECT COUNT(*)
    // queries passed to it.
    int cuenta(const char* sql) { return cx->query(QString::fromUtf8(sql)).value(0).toInt32(); }
    // Declared before cx, so cx is destroyed first and the connection is closed before the
    // temporary directory and its copy are removed.
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
};

// For each call, file 2 holds rows of the same shape as file 1, so a missing or wrong key filter
// shows up as extra rows. Communication 400 plays the same part for communication 500.
TEST_F(ConsultasTest, EachCallReturnsTheRowsOfItsFileAndNoOther) {
    // Rows for file 1 (and the communication 500), with decoys under file 2 that no call for 1 may show.
    cx->executeScript(
        "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE) VALUES (5, 'A', 'Anual cinco');"
        "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (5);"
        "INSERT INTO VORN_TITULARES (CI_EXPEDIENTE, T_NOMBRE_TIT) VALUES (1, 'Titular uno'), (2, 'Titular dos');"
        "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (1, '010101', 3), "
        "(2, '010101', 9);"
        "INSERT INTO VORN_CAMARAS_SILO (CI_EXPEDIENTE, C_CAMARA, N_CAPACIDAD) VALUES (1, 2, 40), (2, 2, 50);"
        "INSERT INTO VORN_POTENCIAS (CI_EXPEDIENTE, KW_MOTOR) VALUES (1, 11), (2, 22);"
        "INSERT INTO VORN_CONSUMOS_ANUALES (CI_EXPEDIENTE, KW_ELECTRICA) VALUES (1, 5), (2, 6);"
        "INSERT INTO VORN_INSTALACIONES_AGUA (CI_EXPEDIENTE, M3H_CONSUMO) VALUES (1, 7), (2, 8);"
        "INSERT INTO VORN_DATOS_INSTALACIONES (CI_EXPEDIENTE, ORDEN, T_INSTALACION) VALUES (1, 2, 'Caldera'), "
        "(1, 1, 'Prensa'), (2, 1, 'Otra');"
        "INSERT INTO VORN_VERTIDOS_RESIDUALES (CI_EXPEDIENTE, L_RED) VALUES (1, 1), (2, 0);"
        "INSERT INTO VORND_BALSAS_VERTIDOS (CI_EXPEDIENTE, ID_BALSA, CD_SIST_REFERENCIA, CD_HUSO, NU_VOLUMEN_MAX) "
        "VALUES (1, 2, 2, 29, 300), (1, 1, 2, 29, 100), (2, 1, 2, 29, 900);"
        "INSERT INTO VORN_DOCUMENTOS_SOLICITUD (CI_EXPEDIENTE, C_APLICACION, C_DOCUMENTO, F_PRESENTACION) "
        "SELECT 1, 'VORN', C_DOCUMENTO, '2024-03-05 00:00:00' FROM LOVA_DOCUMENTOS ORDER BY C_DOCUMENTO LIMIT 1;"
        "INSERT INTO VORN_DOCUMENTOS_SOLICITUD (CI_EXPEDIENTE, C_APLICACION, C_DOCUMENTO) "
        "SELECT 1, 'VORN', C_DOCUMENTO FROM LOVA_DOCUMENTOS ORDER BY C_DOCUMENTO LIMIT 1 OFFSET 1;"
        "INSERT INTO VORN_DOCUMENTOS_SOLICITUD (CI_EXPEDIENTE, C_APLICACION, C_DOCUMENTO, F_PRESENTACION) "
        "SELECT 2, 'VORN', C_DOCUMENTO, '2024-03-05 00:00:00' FROM LOVA_DOCUMENTOS ORDER BY C_DOCUMENTO LIMIT 1;"
        "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (1, 21), (1, 100), (2, 10);"
        "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, ID_COMUNICACION) "
        "VALUES (10, 101, 1, 0), (11, 102, 0, 500), (12, 105, 2, 0);"
        "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES "
        "(1, 1010100, 1, 5), (2, 1010100, 1, 6);"
        "INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, TX_MARCA) VALUES "
        "(1, 1, 1, 'Ribera'), (2, 1, 1, 'Otra');"
        "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_CIFNIF, TX_NOMBRE) VALUES (500, 'B1', 'Aviso'), "
        "(400, 'B2', 'Anterior');"
        "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES "
        "(500, 1010100, 1, 4), (500, 1010200, 0, 8), (400, 1010100, 1, 1);"
        "INSERT INTO VERSIONES VALUES ('05/03/2024 9:05:07', 'KEVACT_2024.zip');");
    auto& c = *gDataComun;
    auto& d = *gDataDeclaracion;
    auto& m = *gDataComunicaciones;
    // Only the first document row of file 1 has F_PRESENTACION, and it took the lowest
    // C_DOCUMENTO, so this value is the one row the presented-documents case expects.
    const QString primerDocumento = cx->query("SELECT MIN(C_DOCUMENTO) FROM LOVA_DOCUMENTOS").value(0).str();

    // Call -> the values of one field over its rows, in the order the call gives them.
    struct Caso {
        // Label printed with any failure, so the loop shows which call went wrong.
        const char* llamada;
        // Kept as a lambda so the call runs inside the loop's try block, and an exception from one
        // case is caught there instead of stopping the test.
        std::function<db::Recordset()> consulta;
        const char* campo;
        // Expected values in the order the call returns them; an empty list means the call must
        // give no rows.
        QStringList filas;
    };
    // Some expectations check order, not only filtering. Instalaciones gives Prensa then Caldera
    // (ORDEN 1, 2) though Caldera was inserted first, and Balsas gives 100 then 300 by ID_BALSA.
    // Tipos gives 21 before 100, a numeric order where text order would put 100 first. Vertidos
    // gives L_RED 1 as "True". The search for a name with an apostrophe must give no rows rather
    // than fail. The id calls expect the highest key seeded in their table: 5, 12, 1 and 500.
    const std::vector<Caso> casos = {
        {"ObtenerSectores(O'Brien)", [&] { return c.ObtenerSectores("O'Brien"); }, "C_SECTOR", {}},
        {"ObtenerSectores(packers)", [&] { return c.ObtenerSectores("Envasadores de vinos y bebidas alcohólicas"); },
         "C_SECTOR", {"10"}},
        {"ObtenerProvincia(17)", [&] { return c.ObtenerProvincia(17, "", ""); }, "Provincia", {"Córvega"}},
        {"ObtenerActividadesSubdivisiones(010101)", [&] { return c.ObtenerActividadesSubdivisiones("010101"); },
         "D_SUBDIVISION", {"Industrias cárnicas"}},
        {"ObtenerIndustriasIdExpediente", [&] { return c.ObtenerIndustriasIdExpediente(); }, "EXPEDIENTE", {"5"}},
        {"ObtenerIndustriasSector(1)", [&] { return c.ObtenerIndustriasSector(1); }, "C_SECTOR", {""}},
        {"ObtenerLugarFecha(2)", [&] { return c.ObtenerLugarFecha("2"); }, "LUGAR", {""}},
        {"ObtenerMateriasProductoSinDescrip(1)", [&] { return c.ObtenerMateriasProductoSinDescrip(1); }, "N_CANTIDAD",
         {"5"}},
        {"ObtenerMatriculaEnvasador(1)", [&] { return c.ObtenerMatriculaEnvasador(1); }, "NU_REGISTRO_ENV", {"7"}},
        {"ObtenerProductoEnv(1)", [&] { return c.ObtenerProductoEnv(1); }, "TX_MARCA", {"Ribera"}},
        {"ObtenerProductoEnvDescripProd(1, con marca)", [&] { return c.ObtenerProductoEnvDescripProd(1, true); },
         "TX_MARCA", {"Ribera"}},
        {"ObtenerProductoEnvDescripProd(1, sin marca)", [&] { return c.ObtenerProductoEnvDescripProd(1, false); },
         "TX_MARCA", {"Ribera"}},
        {"ObtenerDeclarativasAnexoId", [&] { return c.ObtenerDeclarativasAnexoId(); }, "comunicacion", {"12"}},
        {"ObtenerIndustrias(1)", [&] { return d.ObtenerIndustrias(1); }, "T_NOMBRE", {"Conservas O'Brien"}},
        {"ObtenerSolicitud(1)", [&] { return d.ObtenerSolicitud(1); }, "CI_REGISTRO", {"1"}},
        {"ObtenerRegistro(1)", [&] { return d.ObtenerRegistro(1); }, "C_SECTOR", {"10"}},
        {"ObtenerIdRegistro", [&] { return d.ObtenerIdRegistro(); }, "Registro", {"1"}},
        {"ObtenerTitulares(1)", [&] { return d.ObtenerTitulares(1); }, "T_NOMBRE_TIT", {"Titular uno"}},
        {"ObtenerActividadesIndustria(1)", [&] { return d.ObtenerActividadesIndustria(1); }, "Cantidad", {"3"}},
        {"ObtenerCamarasSilos(1)", [&] { return d.ObtenerCamarasSilos(1); }, "Capacidad", {"40"}},
        {"ObtenerPotencias(1)", [&] { return d.ObtenerPotencias(1); }, "KW_MOTOR", {"11"}},
        {"ObtenerConsumoAnual(1)", [&] { return d.ObtenerConsumoAnual(1); }, "KW_ELECTRICA", {"5"}},
        {"ObtenerInstalacionesAgua(1)", [&] { return d.ObtenerInstalacionesAgua(1); }, "M3H_CONSUMO", {"7"}},
        {"ObtenerInstalaciones(1)", [&] { return d.ObtenerInstalaciones(1); }, "Instalacion", {"Prensa", "Caldera"}},
        {"ObtenerVertidos(1)", [&] { return d.ObtenerVertidos(1); }, "L_RED", {"True"}},
        {"ObtenerBalsas(1)", [&] { return d.ObtenerBalsas(1); }, "NU_VOLUMEN_MAX", {"100", "300"}},
        {"ObtenerDocumentosSolicitud(1)", [&] { return d.ObtenerDocumentosSolicitud(1); }, "CI_EXPEDIENTE", {"1", "1"}},
        {"ObtenerDocumentosSolicitudDesc(1) presented", [&] { return d.ObtenerDocumentosSolicitudDesc(1, 0); },
         "C_DOCUMENTO", {primerDocumento}},
        {"ObtenerSolicitudesTipos(1)", [&] { return d.ObtenerSolicitudesTipos(1); }, "C_TIPO_PROYECTO", {"21", "100"}},
        {"ObtenerTiposProyecto(1, type 21)",
         [&] { return d.ObtenerTiposProyecto(1, "VORN_TIPOS_PROYECTO.C_TIPO_PROYECTO = 21"); }, "C_TIPO_PROYECTO",
         {"21"}},
        {"ObtenerDeclarativas(1)", [&] { return d.ObtenerDeclarativas(1); }, "ID_DECLARATIVA", {"101"}},
        {"ObtenerDeclarativasSolicitud(1)", [&] { return d.ObtenerDeclarativasSolicitud(1, ""); }, "id_declarativa",
         {"101"}},
        {"ObtenerDeclaracion(4)", [&] { return d.ObtenerDeclaracion(4); }, "T_NOMBRE", {"La declaracion"}},
        {"ObtenerComunicacion(500)", [&] { return m.ObtenerComunicacion(true, 500); }, "TX_NOMBRE", {"Aviso"}},
        {"ObtenerComunicacionCompleta(500)", [&] { return m.ObtenerComunicacionCompleta(500); }, "TX_CIFNIF", {"B1"}},
        {"ObtenerIdComunicacion", [&] { return m.ObtenerIdComunicacion(); }, "comunicacion", {"500"}},
        {"ObtenerDeclarativas(com 500)", [&] { return m.ObtenerDeclarativas(500); }, "ID_DECLARATIVA", {"102"}},
        {"ObtenerDeclarativasDesc(com 500)", [&] { return m.ObtenerDeclarativasDesc(500); }, "id_declarativa",
         {"102"}},
        {"ObtenerMateriasProductosComunicacion(raw, 500)",
         [&] { return m.ObtenerMateriasProductosComunicacion(true, 500); }, "N_CANTIDAD", {"4"}},
        {"ObtenerAnual(all)", [&] { return gDataAnual->ObtenerAnual(0); }, "T_NOMBRE", {"Anual cinco"}},
        {"ObtenerConsumoAnual(products, 500)", [&] { return m.ObtenerConsumoAnual(false, 500); }, "Cantidad", {"8"}},
    };
    // Every case runs even after a failure: a mismatch is reported by EXPECT_EQ, and an
    // ErrorPrograma becomes a failure carrying the label and the error text.
    for (const Caso& k : casos) {
        try {
            EXPECT_EQ(columna(k.consulta(), QString::fromUtf8(k.campo)), k.filas) << k.llamada;
        } catch (const ErrorPrograma& e) {
            ADD_FAILURE() << k.llamada << ": " << e.descripcion.toStdString();
        }
    }

    // Master-data lists: every row of their table.
    const struct {
        const char* llamada;
        std::function<db::Recordset()> consulta;
        const char* filas; // the same rows counted straight from the table
    } listas[] = {
        {"ObtenerActividades", [&] { return c.ObtenerActividades(); }, "SELECT COUNT(*) FROM LOVA_ACTIVIDADES"},
        {"ObtenerMaterias", [&] { return c.ObtenerMaterias(); }, "SELECT COUNT(*) FROM VORN_MATERIAS"},
        {"ObtenerTiposCamara", [&] { return c.ObtenerTiposCamara(); }, "SELECT COUNT(*) FROM VORN_TIPOS_CAMARA"},
        {"ObtenerTipoIndustria", [&] { return c.ObtenerTipoIndustria(); }, "SELECT COUNT(*) FROM VORN_TIPOS_INDUSTRIA"},
        {"ObtenerSectores", [&] { return c.ObtenerSectores(""); }, "SELECT COUNT(*) FROM LOVA_SECTORES"},
        {"ObtenerProvincia(region)", [&] { return c.ObtenerProvincia(0, "", "S"); },
         "SELECT COUNT(*) FROM LOVA_PROVINCIAS WHERE L_PERT_VALDORIEN = 'S'"},
        {"ObtenerMunicipios(17)", [&] { return c.ObtenerMunicipios(17, 0, ""); },
         "SELECT COUNT(*) FROM LOVA_MUNICIPIOS WHERE C_PROVINCIA = 17"},
        {"ObtenerSecciones", [&] { return c.ObtenerSecciones(); },
         "SELECT COUNT(*) FROM LOVA_VALORES_DOMINIO WHERE N_DOM = 'VORN_SECCIONES_AFECTADAS'"},
        {"ObtenerDocumentos", [&] { return c.ObtenerDocumentos(); },
         "SELECT COUNT(*) FROM LOVA_DOCUMENTOS_TIPO_SOLICITUD WHERE C_TIPO_SOLICITUD = 12"},
        {"obtenerSeccionesAfectadasDeclarativas", [&] { return c.obtenerSeccionesAfectadasDeclarativas(); },
         "SELECT COUNT(*) FROM VORND_DECLARATIVAS WHERE CD_TIPO_ANEXO = '1'"},
        {"ObtenerProductosEnv", [&] { return c.ObtenerProductosEnv(); }, "SELECT COUNT(*) FROM VORND_PRODUCTOS_ENV"},
        {"ObtenerSubproductosEnv(1)", [&] { return c.ObtenerSubproductosEnv(1); },
         "SELECT COUNT(*) FROM VORND_SUBPRODUCTOS_ENV WHERE ID_PRODUCTO = 1"},
        {"ObtenerVersiones", [&] { return c.ObtenerVersiones(); }, "SELECT COUNT(*) FROM VERSIONES"},
        {"ObtenerComunicacion(all)", [&] { return m.ObtenerComunicacion(true, 0); },
         "SELECT COUNT(*) FROM VORND_COMUNICACIONES"},
    };
    // EXPECT_GT guards against an empty table, where 0 rows listed would equal 0 counted and pass
    // without proving anything.
    for (const auto& l : listas) {
        const int esperadas = cuenta(l.filas);
        EXPECT_GT(esperadas, 0) << l.llamada << ": the fixture has rows to list";
        try {
            EXPECT_EQ(l.consulta().RecordCount(), esperadas) << l.llamada;
        } catch (const ErrorPrograma& e) {
            ADD_FAILURE() << l.llamada << ": " << e.descripcion.toStdString();
        }
    }
}

// A key of -1 lists every value of the domain. The rows must come sorted by N_VALOR, key 2 must
// give the description "ED 50", and a filter text holding an apostrophe must give zero rows
// without throwing.
TEST_F(ConsultasTest, DomainValuesAndOptionalFilters) {
    db::Recordset todo = gDataComun->ObtenerValoresDominio("LOVA_SISTEMAS_REFERENCIA", -1, "", "");
    // Stops the test before the sort check if the domain has too few rows for the order to mean
    // anything.
    ASSERT_GE(todo.RecordCount(), 3);
    QList<int> valores;
    for (todo.MoveFirst(); !todo.isEOF(); todo.MoveNext()) valores << todo["N_VALOR"].toInt32();
    EXPECT_TRUE(std::is_sorted(valores.begin(), valores.end()));
    db::Recordset uno = gDataComun->ObtenerValoresDominio("LOVA_SISTEMAS_REFERENCIA", 2, "", "");
    EXPECT_EQ(columna(uno, "D_DESC").first(), "ED 50");
    EXPECT_EQ(gDataComun->ObtenerValoresDominio("LOVA_TIPO_VIA", -1, "", "No hay ' tal").RecordCount(), 0);
}

// Only the type 'I' files 1, 2 and 3 are listed, not file 4 of type 'D'. MatriculaKEV joins
// province and number as 41 and 123 padded to five digits, giving "41/00123". It is empty where
// the KEV data is missing. MatriculaRE starts with register number 7 padded to four digits; only
// those first eight characters are checked.
TEST_F(ConsultasTest, RequestsListAndAvailableRequests) {
    db::Recordset r = gDataDeclaracion->ObtenerInscripcion();
    EXPECT_EQ(columna(r, "expediente"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(columna(r, "MatriculaKEV"), (QStringList{"41/00123", "", ""}));
    EXPECT_EQ(columna(r, "MatriculaRE").first().left(8), "RE-0007-");
    // Files 1 and 2 are available because their COD_EXP_DECLA is NULL or 0; file 3 already points
    // at declaration 4.
    EXPECT_EQ(columna(gDataDeclaracion->ObtenerInscripcionesDisponibles(), "CI_EXPEDIENTE"), (QStringList{"1", "2"}));
    int32_t codigo = 0;
    // For file 3 the call returns true and writes 4 into codigo; for file 1, whose code is NULL,
    // it returns false.
    EXPECT_TRUE(gDataDeclaracion->ObtenerCodExpDecla(3, codigo));
    EXPECT_EQ(codigo, 4);
    EXPECT_FALSE(gDataDeclaracion->ObtenerCodExpDecla(1, codigo));
}

// File 1 gets one row with L_CONSUMO 1 (quantity 5) and one with L_CONSUMO 0 (quantity 6), and
// file 2 gets one with 0 (quantity 7). Kind 0 gives 6, kind 1 gives 5, kind 2 gives both rows of
// file 1, and file 0 with kind 2 gives all three. After the delete for file 1 only file 2's row
// remains.
TEST_F(ConsultasTest, MaterialsByKindAndFile) {
    cx->executeScript("INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
                      "SELECT 1, C_MATERIA, 1, 5 FROM VORN_MATERIAS LIMIT 1;"
                      "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
                      "SELECT 1, C_MATERIA, 0, 6 FROM VORN_MATERIAS LIMIT 1 OFFSET 1;"
                      "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
                      "SELECT 2, C_MATERIA, 0, 7 FROM VORN_MATERIAS LIMIT 1;");
    EXPECT_EQ(columna(gDataComun->ObtenerMateriasProducto(1, 0), "Cantidad"), QStringList{"6"});
    EXPECT_EQ(columna(gDataComun->ObtenerMateriasProducto(1, 1), "Cantidad"), QStringList{"5"});
    EXPECT_EQ(gDataComun->ObtenerMateriasProducto(1, 2).RecordCount(), 2);
    EXPECT_EQ(gDataComun->ObtenerMateriasProducto(0, 2).RecordCount(), 3);
    EXPECT_TRUE(gDataComun->EliminarMateriasProducto(1, false));
    EXPECT_EQ(gDataComun->ObtenerMateriasProducto(0, 2).RecordCount(), 1);
}

// Dates are written at midnight in the stored format. A row starting today is in force, one ending
// today is not, and one ending tomorrow is in force. One starting tomorrow is not yet in force, so
// only two of the four are expected.
TEST_F(ConsultasTest, StatementsInForceToday) {
    const QString hoy = QDate::currentDate().toString("yyyy-MM-dd 00:00:00");
    const QString ayer = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd 00:00:00");
    const QString manana = QDate::currentDate().addDays(1).toString("yyyy-MM-dd 00:00:00");
    // Removes the shipped rows so that only the four rows below can match.
    cx->execute("DELETE FROM VORND_DECLARATIVAS");
    const std::vector<std::vector<Valor>> filas = {
        {Valor(1), Valor("Empieza hoy"), Valor(hoy), Valor::nulo()},
        {Valor(2), Valor("Acaba hoy"), Valor(ayer), Valor(hoy)},
        {Valor(3), Valor("Acaba mañana"), Valor(ayer), Valor(manana)},
        {Valor(4), Valor("Empieza mañana"), Valor(manana), Valor::nulo()},
    };
    // Binds each row's values to the placeholders; the NULL end dates mean no end of validity.
    for (const auto& f : filas)
        cx->execute("INSERT INTO VORND_DECLARATIVAS (ID_DECLARATIVA, DS_DECLARATIVA, CD_SECCION_AFECTADA, "
                    "CD_TIPO_ANEXO, CD_TIPO_DEC, FH_INICIO_VIGENCIA, FH_FIN_VIGENCIA) VALUES (?, ?, '1', '1', 1, ?, ?)",
                    f);
    EXPECT_EQ(columna(gDataComun->ObtenerDeclarativas("1", ""), "DS_DECLARATIVA"),
              (QStringList{"Empieza hoy", QString::fromUtf8("Acaba mañana")}));
    // All four rows were seeded with '1', so a call with "2" must find none.
    EXPECT_EQ(gDataComun->ObtenerDeclarativas("2", "").RecordCount(), 0);
}

TEST_F(ConsultasTest, PlaceAndDateAreStoredTrimmed) {
    // Leading and trailing spaces are stripped from both place and date before they are stored.
    EXPECT_TRUE(gDataComun->ModificarLugarFecha("  Almérida ", " 05/03/2024  ", "1"));
    db::Recordset r = gDataComun->ObtenerLugarFecha("1");
    EXPECT_EQ(r["LUGAR"].str(), QString::fromUtf8("Almérida"));
    EXPECT_EQ(r["FECHA"].str(), "05/03/2024");
    // The apostrophe in the place name is stored as typed, and a date text that is not a date is
    // accepted.
    EXPECT_TRUE(gDataComun->ModificarLugarFecha("D'Ávila", "x", "2"));
    EXPECT_EQ(gDataComun->ObtenerLugarFecha("2")["LUGAR"].str(), QString::fromUtf8("D'Ávila"));
    // The key must be a plain number: a key carrying extra SQL text makes the call throw
    // ErrorPrograma.
    EXPECT_THROW(gDataComun->ModificarLugarFecha("a", "b", "1 OR 1=1"), ErrorPrograma);
}

} // namespace
