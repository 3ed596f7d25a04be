/*
 * Checks that Jet SQL sent through Connection::query and execute gives Jet's results, both on the
 * file engine and, as the second parameter value, on a server. SetUp runs kSchema on a new file.
 * For the server case it copies that file into a server schema and points c at the server
 * connection, so each test body runs unchanged on both. rowText and rowsOf flatten a Recordset
 * into "cell|cell" strings, which the tests compare with literal expectations. Other tests call
 * JetTranslator directly to inspect translated text, syntax errors and the translation cache, and
 * a plain test pins the PostgreSQL output construct by construct.
 */
#include "platform/db/Connection.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/JetTranslator.h"
#include "../../support/ServidorPrueba.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A small copy of the tables the register and wine-sector statements read.
const char* const kSchema = R"(
CREATE TABLE VORN_INDUSTRIAS (CI_EXPEDIENTE DOUBLE PRIMARY KEY, T_TIPO_DOCUMENTO TEXT(1) COLLATE NOCASE,
  T_NOMBRE TEXT(100) COLLATE NOCASE, T_EJERCICIO DOUBLE, C_PROV_KEV DOUBLE, C_NUM_KEV DOUBLE,
  NU_REGISTRO_ENV DOUBLE, LUGAR TEXT COLLATE NOCASE, FECHA TEXT COLLATE NOCASE);
INSERT INTO VORN_INDUSTRIAS VALUES (1, 'A', 'Bodegas O''Brien', 2023, 9, 123, 5, NULL, NULL);
INSERT INTO VORN_INDUSTRIAS VALUES (2, 'I', 'Ñandú S.L.', 2024, 47, 7, NULL, NULL, NULL);
INSERT INTO VORN_INDUSTRIAS VALUES (3, 'D', 'Almazara', NULL, 0, 0, NULL, NULL, NULL);
CREATE TABLE VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE DOUBLE, C_MATERIA TEXT COLLATE NOCASE, L_CONSUMO BOOLEAN,
  N_CANTIDAD DOUBLE);
INSERT INTO VORN_MATERIAS_PRODUCTO VALUES (1, 'M1', 1, 10.5), (1, 'M2', 1, 3), (1, 'P1', 0, 7), (2, 'P2', 0, 1);
CREATE TABLE VORND_DECL_EXIST_BODEGAS (ID_NIDPB INTEGER, CD_PROVINCIA INTEGER, CD_NUMERO_KEV INTEGER,
  TX_NOMBRE_RS TEXT COLLATE NOCASE, LG_BODEGA BOOLEAN, NU_INDUSTRIAS INTEGER);
INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (1, 9, 123, 'Bodega Uno', 1, 2), (2, 47, 7, 'Bodega Dos', 0, NULL);
CREATE TABLE VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS INTEGER, ID_NIDPB INTEGER, TX_CIFNIF TEXT COLLATE NOCASE,
  NU_CAMP INTEGER, FH_FIRMA DATETIME, TX_LUGAR TEXT COLLATE NOCASE);
INSERT INTO VORND_DECL_EXISTENCIAS VALUES (1, 1, 'B12345678', 2023, '2024-03-25 14:05:09', 'Burgos');
INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 3, 'X9', 2024, NULL, NULL);
CREATE TABLE VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF TEXT COLLATE NOCASE, TX_NOMBRE_RS TEXT COLLATE NOCASE,
  LG_PRODUCTOR BOOLEAN, LG_ALMACENISTA BOOLEAN, LG_PROVEEDOR BOOLEAN);
INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('B12345678', 'Productor', 1, 0, 0), ('C1', 'Almacenista', 0, 1, 1),
  ('D2', 'Proveedor', 0, 0, 1);
CREATE TABLE VORND_DECL_PROD_3B (NU_REFERENCIA INTEGER, TX_CIFNIF TEXT COLLATE NOCASE);
INSERT INTO VORND_DECL_PROD_3B VALUES (70, 'C1'), (71, 'D2');
CREATE TABLE temp_3A_DETALLE (ID_TIPO_PRODUCCION INTEGER, ID_SECPRODUCCION INTEGER, NU_IMPRESO INTEGER,
  TX_CIFNIF TEXT COLLATE NOCASE, NU_REFERENCIA INTEGER);
INSERT INTO temp_3A_DETALLE VALUES (101, 5, 1, 'C1', 70), (102, 5, 2, 'D2', 71), (103, 6, 1, 'C1', 70);
CREATE TABLE VORNP_DECL_PROD_PRODUCTOS (ID_TIPO_PRODUCTO INTEGER, ID_ORACLE TEXT COLLATE NOCASE, LG_3B INTEGER);
INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (4, '101', 2), (5, 'X1', 4), (6, NULL, 0);
CREATE TABLE LOVA_VALORES_DOMINIO (N_DOM TEXT COLLATE NOCASE, N_VALOR SMALLINT, D_VALOR TEXT COLLATE NOCASE,
  D_DESC TEXT COLLATE NOCASE);
INSERT INTO LOVA_VALORES_DOMINIO VALUES ('LOVA_HUSOS', 1, '30', 'Huso 30'), ('LOVA_HUSOS', 2, '29', 'Huso 29');
CREATE TABLE VORND_BALSAS_VERTIDOS (CI_EXPEDIENTE DOUBLE, ID_BALSA DOUBLE, CD_SIST_REFERENCIA DOUBLE,
  CD_HUSO DOUBLE);
INSERT INTO VORND_BALSAS_VERTIDOS VALUES (1, 1, 1, 30), (1, 2, 1, 29), (1, 3, 2, 29);
CREATE TABLE LOVA_PROVINCIAS (C_PROVINCIA SMALLINT, D_PROVINCIA TEXT COLLATE NOCASE, L_PERT_VALDORIEN TEXT);
INSERT INTO LOVA_PROVINCIAS VALUES (5, 'Ávila', 'S'), (9, 'Burgos', 'S'), (15, 'A Coruña', 'N'), (24, 'León', 'S'),
  (47, 'Valladolid', 'S');
CREATE TABLE RAROS (K INTEGER, N TEXT COLLATE NOCASE, "a & b*#True" TEXT);
INSERT INTO RAROS VALUES (1, '50%', 'uno'), (2, '500', NULL), (3, 'a_b', NULL), (4, 'axb', NULL), (5, 'a\b', NULL);
CREATE TABLE VORND_DECLARATIVAS (ID_DECLARATIVA INTEGER, FH_INICIO_VIGENCIA DATETIME, FH_FIN_VIGENCIA DATETIME);
CREATE TABLE VERSIONES (ultima_carga string, nombreZIP string);
)";

// Each cell goes through Valor::str, which, as the expectations show, writes decimals with a comma
// (10.5 as 10,5). A null cell becomes the word Null, and cells are joined with '|'.
QString rowText(const db::Recordset& r, int row) {
    QStringList cells;
    for (int c = 0; c < r.fieldCount(); ++c) {
        const Valor& v = r.at(row, c);
        cells << (v.isNull() ? QStringLiteral("Null") : v.str());
    }
    return cells.join(QLatin1Char('|'));
}

// Rows as "cell|cell|..." texts, held as standard strings so that failures print readably.
using Rows = std::vector<std::string>;

// One string per row from 0 to RecordCount() - 1; an empty result gives an empty vector, matching
// the {} expectations.
Rows rowsOf(const db::Recordset& r) {
    Rows rows;
    for (int i = 0; i < r.RecordCount(); ++i)
        rows.push_back(rowText(r, i).toStdString());
    return rows;
}

// Fichero runs on the file connection alone; Servidor runs on the server copy of the same data.
enum class Motor { Fichero, Servidor };

// Every statement runs on the file and, when a test server is set, on a server holding the same
// tables and rows (copied from the file).
class JetTranslatorTest : public ::testing::TestWithParam<Motor> {
protected:
    // The file is always built first, because the server case is filled from it and not from
    // kSchema.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fichero = db::Connection::open(dir.filePath("Vorn.mdb"), "x", true);
        fichero->executeScript(QString::fromUtf8(kSchema));
        c = fichero.get();
        // fichero stays open as the copy source while c moves to the server connection; test
        // bodies only ever use c.
        if (servidor()) {
            VORN_SIN_SERVIDOR_SALTA();
            esquema = std::make_unique<prueba::EsquemaServidor>();
            db::copyFileToServer(*fichero, esquema->cx());
            c = &esquema->cx();
        }
    }
    // GetParam is static in a parameterised fixture, so a static helper can read it.
    static bool servidor() { return GetParam() == Motor::Servidor; }
    // Sends Jet text through c->query, so results reflect the translation as well as the engine.
    Rows rows(const QString& jetSql, const std::vector<Valor>& params = {}) {
        return rowsOf(c->query(jetSql, params));
    }
    // Reads only row 0, which a bare SELECT of one expression always produces.
    std::string scalar(const QString& jetExpression) {
        const db::Recordset r = c->query(QStringLiteral("SELECT ") + jetExpression);
        return rowText(r, 0).toStdString();
    }

    // dir is declared first so it is destroyed last, after fichero and esquema have closed their
    // connections.
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> fichero;
    std::unique_ptr<prueba::EsquemaServidor> esquema;
    // Non-owning; points into fichero or esquema, whichever the parameter picked.
    db::Connection* c = nullptr;
};

struct QueryCase {
    const char* sql;
    Rows expected;
};

// More traced cases. IsNumeric keeps ID_ORACLE '101' and drops 'X1' and Null. CStr(CD_HUSO) turns
// 30 into the text '30' to equal D_VALOR: balsa 1 (system 1, '30') and balsa 3 (system 2, '29')
// match, balsa 2 (system 1 with 29) does not. In the nested left joins, reference 70 meets two
// detail rows (productions 5 and 6) and reference 71 meets one.
TEST_P(JetTranslatorTest, DocumentedQueriesReturnTheirRows) {
    // max over the empty VORND_DECLARATIVAS is Null, so iif gives 0. format(9,'00') & '/' &
    // format(123,'00000') gives 09/00123. Existence 2 points at winery 3, which does not exist, so
    // its winery columns are Null and IIf(Null,1,0) gives 0. File 3 has no materials, so both sums
    // are 0 and its zero province and number format as 0000000. File 1 counts M1 and M2 as
    // consumption (2) and P1 as product (1).
    const QueryCase cases[] = {
        // Next free number of a numbering column, on a filled and on an empty table.
        {"SELECT iif(isnull(max(ID_NIDPB)), 0, max(ID_NIDPB)) as maxID from VORND_DECL_EXIST_BODEGAS ",
         {"2"}},
        {"SELECT iif(isnull(max(ID_DECLARATIVA)), 0, max(ID_DECLARATIVA)) as maxID from VORND_DECLARATIVAS ",
         {"0"}},
        {"SELECT ID_NIDPB AS codigo, format(CD_PROVINCIA,'00') & '/' & format(CD_NUMERO_KEV,'00000') as "
         "matricula_kev, TX_NOMBRE_RS AS Bodega, TX_NOMBRE_RS as rotulo FROM VORND_DECL_EXIST_BODEGAS ORDER "
         "BY 2",
         {"1|09/00123|Bodega Uno|Bodega Uno", "2|47/00007|Bodega Dos|Bodega Dos"}},
        // Stock file header: a winery that is there, and one that is not (everything from it Null).
        {"SELECT VORND_DECL_EXISTENCIAS.ID_SECEXISTENCIAS, "
         "(Format(VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA,'00') & "
         "Format(VORND_DECL_EXIST_BODEGAS.CD_NUMERO_KEV,'00000')) AS CI_REGISTRO, "
         "VORND_DECL_EXISTENCIAS.TX_CIFNIF, "
         "VORND_DECL_EXISTENCIAS.NU_CAMP, Format(VORND_DECL_EXISTENCIAS.FH_FIRMA,'dd/mm/yyyy') AS FH_FIRMA, "
         "VORND_DECL_EXISTENCIAS.TX_LUGAR, IIf(VORND_DECL_EXIST_BODEGAS.LG_BODEGA,1,0) AS LG_BODEGA, "
         "VORND_DECL_EXIST_BODEGAS.NU_INDUSTRIAS FROM VORND_DECL_EXISTENCIAS LEFT JOIN "
         "VORND_DECL_EXIST_BODEGAS ON "
         "(VORND_DECL_EXIST_BODEGAS.ID_NIDPB = VORND_DECL_EXISTENCIAS.ID_NIDPB) ORDER BY ID_SECEXISTENCIAS",
         {"1|0900123|B12345678|2023|25/03/2024|Burgos|1|2", "2|Null|X9|2024|Null|Null|0|Null"}},
        // Annual declaration header: RIGHT JOIN keeps the file without materials.
        {"SELECT VORN_INDUSTRIAS.CI_EXPEDIENTE, VORN_INDUSTRIAS.T_EJERCICIO AS N_AGNO, "
         "Format([C_PROV_KEV],'00') & Format([C_NUM_KEV],'00000') AS MATRICULA, NU_REGISTRO_ENV, "
         "Sum(IIf([L_CONSUMO]=True,1,0)) AS ENTRADA_CONSUMO, Sum(IIf([L_CONSUMO]=False,1,0)) AS "
         "ENTRADA_PRODUCTO "
         "FROM VORN_MATERIAS_PRODUCTO RIGHT JOIN VORN_INDUSTRIAS ON VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE = "
         "VORN_INDUSTRIAS.CI_EXPEDIENTE GROUP BY VORN_INDUSTRIAS.T_EJERCICIO, Format([C_PROV_KEV],'00') & "
         "Format([C_NUM_KEV],'00000'), NU_REGISTRO_ENV, VORN_INDUSTRIAS.CI_EXPEDIENTE "
         "HAVING VORN_INDUSTRIAS.CI_EXPEDIENTE = 1 OR VORN_INDUSTRIAS.CI_EXPEDIENTE = 3 ORDER BY 1",
         {"1|2023|0900123|5|2|1", "3|Null|0000000|Null|0|0"}},
        {"SELECT VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE, 2024 AS N_AGNO, C_MATERIA, N_CANTIDAD, "
         "IIf(VORN_MATERIAS_PRODUCTO.L_CONSUMO=True,'M','P') AS L_CONSUMO FROM VORN_MATERIAS_PRODUCTO "
         "WHERE VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE = 1 ORDER BY C_MATERIA",
         {"1|2024|M1|10,5|M", "1|2024|M2|3|M", "1|2024|P1|7|P"}},
        {"SELECT T1.C_MATERIA AS Materia, T1.N_CANTIDAD AS Cantidad, LEFT(T1.C_MATERIA,1) AS Medida FROM "
         "VORN_MATERIAS_PRODUCTO AS T1, VORN_INDUSTRIAS AS T2 WHERE T1.CI_EXPEDIENTE = T2.CI_EXPEDIENTE AND "
         "T1.CI_EXPEDIENTE = 1 AND T1.l_consumo = FALSE",
         {"P1|7|P"}},
        {"SELECT TX_NOMBRE_RS FROM VORND_DECL_EXIST_PROPIETARIOS WHERE LG_PRODUCTOR = TRUE OR LG_ALMACENISTA "
         "= TRUE "
         "ORDER BY VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF",
         {"Productor", "Almacenista"}},
        {"SELECT TX_NOMBRE_RS FROM VORND_DECL_EXIST_PROPIETARIOS WHERE LG_PROVEEDOR <> False AND Not "
         "LG_ALMACENISTA",
         {"Proveedor"}},
        {"SELECT Count(1) AS NumeroDecls, VORND_DECL_EXISTENCIAS.TX_CIFNIF  From VORND_DECL_EXISTENCIAS "
         "WHERE "
         "VORND_DECL_EXISTENCIAS.TX_CIFNIF = 'B12345678' GROUP BY VORND_DECL_EXISTENCIAS.TX_CIFNIF ",
         {"1|B12345678"}},
        {"SELECT DISTINCTROW NU_CAMP FROM VORND_DECL_EXISTENCIAS ORDER BY NU_CAMP", {"2023", "2024"}},
        {"SELECT TOP 1 C_MATERIA FROM VORN_MATERIAS_PRODUCTO ORDER BY N_CANTIDAD DESC", {"M1"}},
        // Products without a numeric code stay out of the production file.
        {"SELECT VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE AS ID_TIPO_PRODUCCION FROM VORNP_DECL_PROD_PRODUCTOS "
         "WHERE "
         "IsNumeric(VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE ) ORDER BY VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE",
         {"101"}},
        {"SELECT VORND_BALSAS_VERTIDOS.ID_BALSA, LOVA_VALORES_DOMINIO.D_DESC FROM VORND_BALSAS_VERTIDOS, "
         "LOVA_VALORES_DOMINIO WHERE VORND_BALSAS_VERTIDOS.CI_EXPEDIENTE = 1 AND "
         "VORND_BALSAS_VERTIDOS.CD_SIST_REFERENCIA = LOVA_VALORES_DOMINIO.N_VALOR AND "
         "cstr( VORND_BALSAS_VERTIDOS.CD_HUSO) = LOVA_VALORES_DOMINIO.D_VALOR ORDER BY ID_BALSA",
         {"1|Huso 30", "3|Huso 29"}},
        {"SELECT LOVA_PROVINCIAS.D_PROVINCIA FROM VORND_DECL_EXIST_BODEGAS LEFT JOIN LOVA_PROVINCIAS ON "
         "CLng(LOVA_PROVINCIAS.C_PROVINCIA) = VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA ORDER BY ID_NIDPB",
         {"Burgos", "Valladolid"}},
        // Left-joins nested in parentheses, first table innermost.
        {"SELECT VORND_DECL_PROD_3B.NU_REFERENCIA, VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS AS Proveedor, "
         "temp_3A_DETALLE.ID_SECPRODUCCION FROM ((( VORND_DECL_PROD_3B LEFT JOIN "
         "VORND_DECL_EXIST_PROPIETARIOS ON  "
         "(VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = VORND_DECL_PROD_3B.TX_CIFNIF)) LEFT JOIN "
         "temp_3A_DETALLE ON "
         "VORND_DECL_PROD_3B.NU_REFERENCIA = temp_3A_DETALLE.NU_REFERENCIA) LEFT JOIN "
         "VORNP_DECL_PROD_PRODUCTOS "
         " ON (VORNP_DECL_PROD_PRODUCTOS.ID_ORACLE =  temp_3A_DETALLE.ID_TIPO_PRODUCCION)) WHERE 1 = 1  "
         "ORDER BY VORND_DECL_PROD_3B.NU_REFERENCIA, 3",
         {"70|Almacenista|5", "70|Almacenista|6", "71|Proveedor|5"}},
    };
    // Each statement is caught on its own, so one failing translation reports its SQL and message
    // without stopping the rest.
    for (const QueryCase& cs : cases) {
        try {
            EXPECT_EQ(rows(QString::fromUtf8(cs.sql)), cs.expected) << cs.sql;
        } catch (const ErrorPrograma& e) {
            ADD_FAILURE() << cs.sql << "\n" << e.descripcion.toStdString();
        }
    }
}

TEST_P(JetTranslatorTest, ValidityConditionKeepsStatementsStartingTodayAndDropsThoseEndingToday) {
    // Dates go in as stored text at midnight, while the query names today as dd/MM/yyyy inside
    // DATEVALUE; the expected rows need both to compare as the same day.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString before = QStringLiteral("2020-01-01 00:00:00");
    const Valor none = Valor::nulo();
    // The rows are: open since 2020, ended today, starting today, starting tomorrow, ending
    // tomorrow. A start on or before today with no end, or with an end strictly after today,
    // leaves 1, 3 and 5.
    const std::vector<std::vector<Valor>> data = {
        {1, before, none}, {2, before, today}, {3, today, none}, {4, tomorrow, none}, {5, before, tomorrow}};
    for (const auto& row : data)
        c->execute("INSERT INTO VORND_DECLARATIVAS VALUES (?, ?, ?)", row);
    const QString d = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString sql =
        QStringLiteral("SELECT ID_DECLARATIVA FROM VORND_DECLARATIVAS WHERE ((FH_INICIO_VIGENCIA <= "
                       "DATEVALUE('%1') AND FH_FIN_VIGENCIA is null) OR (FH_FIN_VIGENCIA is not null AND "
                       "FH_INICIO_VIGENCIA <= DATEVALUE('%1') AND FH_FIN_VIGENCIA > DATEVALUE('%1'))) "
                       "ORDER BY ID_DECLARATIVA")
            .arg(d);
    EXPECT_EQ(rows(sql), Rows({"1", "3", "5"}));
}

TEST_P(JetTranslatorTest, ActionStatementsChangeTheRowsTheySay) {
    c->execute("INSERT INTO VERSIONES VALUES ('25/03/2024 14:05:09','Maestros.zip')");
    // A double-quoted Jet string is text, and a doubled "" inside it stands for one quote mark, as
    // the read-back shows.
    c->execute("INSERT INTO VERSIONES VALUES (\"26/03/2024\", \"Otro \"\"nuevo\"\".zip\")");
    EXPECT_EQ(rows("SELECT nombreZIP FROM VERSIONES ORDER BY 1"),
              Rows({"Maestros.zip", "Otro \"nuevo\".zip"}));
    // execute returns the number of rows changed; Jet's DELETE * form removes both rows.
    EXPECT_EQ(c->execute("Delete * From VERSIONES"), 2);
    EXPECT_TRUE(rows("SELECT * FROM VERSIONES").empty());

    // Only M1 and M2 have L_CONSUMO = 1, hence 2, leaving P1 and P2.
    EXPECT_EQ(c->execute("DELETE VORN_MATERIAS_PRODUCTO.* FROM VORN_MATERIAS_PRODUCTO WHERE "
                         "VORN_MATERIAS_PRODUCTO.L_CONSUMO = True"),
              2);
    EXPECT_EQ(rows("SELECT C_MATERIA FROM VORN_MATERIAS_PRODUCTO ORDER BY 1"), Rows({"P1", "P2"}));

    // Only product 4 changes, from 2 to 0; product 6 already held 0.
    c->execute("UPDATE VORNP_DECL_PROD_PRODUCTOS SET VORNP_DECL_PROD_PRODUCTOS.LG_3B = 0 Where "
               "(((VORNP_DECL_PROD_PRODUCTOS.ID_TIPO_PRODUCTO) = 4))");
    EXPECT_EQ(rows("SELECT LG_3B FROM VORNP_DECL_PROD_PRODUCTOS ORDER BY ID_TIPO_PRODUCTO"),
              Rows({"0", "4", "0"}));

    c->execute(
        "Update VORN_INDUSTRIAS SET LUGAR='Alcalá de Henares',FECHA='25/03/2024' WHERE CI_EXPEDIENTE=1");
    EXPECT_EQ(rows("SELECT LUGAR & ', ' & FECHA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1"),
              Rows({"Alcalá de Henares, 25/03/2024"}));
}

TEST_P(JetTranslatorTest, LiteralsAndBracketedNamesAreNeverAltered) {
    struct Case {
        const char* jet;
        const char* kept; // must appear in the translation exactly
    };
    // Each kept text must appear byte for byte in the translation. In the double-quoted case the
    // quotes turn into single ones, the apostrophe is doubled and "" becomes one quote mark. The
    // characters &, *, #, True, [y] and ? inside literals or brackets stay as written.
    const Case cases[] = {
        {"SELECT 'a & b * # True \"x\" [y] ?' AS T", "'a & b * # True \"x\" [y] ?'"},
        {"SELECT [a & b*#True] FROM RAROS", "[a & b*#True]"},
        {"SELECT 'O''Brien' AS T", "'O''Brien'"},
        {"SELECT \"O'Brien \"\"x\"\" & #1/1/2000#\" AS T", "'O''Brien \"x\" & #1/1/2000#'"},
        {"SELECT [T.x\"y'] FROM RAROS", "[T.x\"y']"},
        {"SELECT * FROM RAROS WHERE N LIKE 'Trué*'", "'Trué*'"},
    };
    for (const Case& cs : cases) {
        const std::string sql = db::JetTranslator::translateUncached(QString::fromUtf8(cs.jet));
        EXPECT_NE(sql.find(cs.kept), std::string::npos) << cs.jet << "\n -> " << sql;
    }
    // The engine must return the literal's value itself, quotes resolved.
    EXPECT_EQ(scalar("'a & b * # True \"x\" [y]'"), "a & b * # True \"x\" [y]");
    EXPECT_EQ(scalar("\"O'Brien \"\"x\"\"\""), "O'Brien \"x\"");
    EXPECT_EQ(rows("SELECT [a & b*#True] FROM RAROS WHERE K = 1"), Rows({"uno"}));
    EXPECT_EQ(rows("SELECT [CI_EXPEDIENTE] FROM VORN_INDUSTRIAS WHERE [T_NOMBRE] = 'Bodegas O''Brien'"),
              Rows({"1"}));
    // A misspelt bracketed name is an unknown name, never a text constant.
    try {
        // The statement must not run; the only error number accepted is db::kTooFewParameters.
        rows("SELECT [T_NOMRE] FROM VORN_INDUSTRIAS");
        ADD_FAILURE() << "unknown name accepted";
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero, db::kTooFewParameters);
    }
}

TEST_P(JetTranslatorTest, DateLiteralsBecomeStoredDates) {
    // Every form ends as yyyy-MM-dd HH:mm:ss text. A two-digit year 24 reads as 2024, 2:05:09 PM
    // reads as 14:05:09, and a time alone falls on 1899-12-30.
    const QueryCase cases[] = {
        {"#03/25/2024 14:05:09#", {"2024-03-25 14:05:09"}},
        {"#3/5/2024#", {"2024-03-05 00:00:00"}},
        {"#2024-03-25#", {"2024-03-25 00:00:00"}},
        {"#25/03/2024#", {"2024-03-25 00:00:00"}}, // no month 25: Jet reads it day first
        {"#03/25/24 2:05:09 PM#", {"2024-03-25 14:05:09"}},
        {"#12:30 AM#", {"1899-12-30 00:30:00"}},
    };
    // scalar's single string is wrapped in Rows so that QueryCase can hold the expectation.
    for (const QueryCase& cs : cases)
        EXPECT_EQ(Rows{scalar(QString::fromUtf8(cs.sql))}, cs.expected) << cs.sql;
    // The literal must equal the stored text '2024-03-25 14:05:09'; with midnight bounds, BETWEEN
    // still includes that afternoon of the 25th.
    EXPECT_EQ(
        rows("SELECT ID_SECEXISTENCIAS FROM VORND_DECL_EXISTENCIAS WHERE FH_FIRMA = #03/25/2024 14:05:09#"),
        Rows({"1"}));
    EXPECT_EQ(
        rows("SELECT ID_SECEXISTENCIAS FROM VORND_DECL_EXISTENCIAS WHERE FH_FIRMA BETWEEN #03/25/2024# AND "
             "#03/26/2024#"),
        Rows({"1"}));
}

TEST_P(JetTranslatorTest, ExpressionsFollowJetRules) {
    struct Case {
        const char* expression;
        const char* expected;
        // What the server gives when it differs: a condition is a Boolean there, and a date a
        // computed date, not its stored text.
        const char* server = nullptr;
    };
    // 'a' & 1 + 2 adds first and gives a3, and 12.5 & '' gives 12,5. The CLng and CInt cases show
    // halves rounding to the even integer: 2.5 to 2, 3.5 to 4, -2.5 to -2. CDbl reads '1.234,56'
    // with the dot grouping thousands. Val reads the dot in '12.5 kg' as a decimal point, stops at
    // the first non-number and skips spaces, so '  1 2 3' gives 123.
    const Case cases[] = {
        // & treats Null as empty text, binds looser than arithmetic, and writes numbers the Spanish way.
        {"Null & 'x'", "x"},
        {"'a' & Null & 'b'", "ab"},
        {"Null & Null", "Null"},
        {"'a' & 1 + 2", "a3"},
        {"12.5 & ''", "12,5"},
        {"'a' & 2 * 3 & 'b' = 'a6b'", "1", "True"},
        {"IIf(1 > 2, 'si', 'no')", "no"},
        {"IIf(Null, 'si', 'no')", "no"},
        {"IIf(1 = 1, IIf(2 > 1, 'a' & 'b', 'c'), 'd')", "ab"},
        {"True", "1", "True"},
        {"Not False", "1", "True"},
        {"Format(12.5,'0.00')", "12,50"},
        {"Format(0,'0.0')", "0,0"},
        {"Format(7,'00')", "07"},
        {"Format(5,'0000')", "0005"},
        {"format(123,'00000')", "00123"},
        {"Format('2024-03-25 14:05:09','dd/mm/yyyy')", "25/03/2024"},
        {"Format(#03/25/2024#,'dd/mm/yyyy')", "25/03/2024"},
        {"Format(Null,'0.00')", "Null"},
        {"CStr(12.5)", "12,5"},
        {"CStr(30.0)", "30"},
        // Text stays text, whatever it looks like; only numbers are written the Spanish way.
        {"CStr('2024-03-25 00:00:00')", "2024-03-25 00:00:00"},
        {"CStr('007') & '|' & CStr('30.0') & '|' & CStr(' 12 ') & '|' & CStr('1e3')", "007|30.0| 12 |1e3"},
        {"UCase('2009-06-01 10:30:00') & Left('1899-12-30 10:15:00', 10) & Trim(' 2009-06-01 ')",
         "2009-06-01 10:30:001899-12-302009-06-01"},
        {"'x' & '2009-06-01' & 1.5", "x2009-06-011,5"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CLng('12,5')", "12"},
        {"CInt(-2.5)", "-2"},
        {"CDbl('1.234,56')", "1234,56"},
        {"CLng(Null)", "Null"},
        {"IsNull(Null)", "1", "True"},
        {"IsNull('')", "0", "False"},
        {"IsNumeric('12,5')", "1", "True"},
        {"IsNumeric('abc')", "0", "False"},
        {"IsNumeric(Null)", "0", "False"},
        {"DateValue('25/03/2024')", "2024-03-25 00:00:00", "25/03/2024"},
        {"DateValue('2024-03-25 14:05:09')", "2024-03-25 00:00:00", "25/03/2024"},
        {"UCase('ñandú')", "ÑANDÚ"},
        {"LCase('ÁVILA')", "ávila"},
        {"Left('Burgos', 3)", "Bur"},
        {"Right('Burgos', 2)", "os"},
        {"Right$('Burgos', 9)", "Burgos"},
        {"Mid('Burgos', 2, 3)", "urg"},
        {"Mid('Burgos', 4)", "gos"},
        {"Mid('ab', 5)", ""},
        {"Trim('  a b  ')", "a b"},
        {"LTrim('  a ')", "a "},
        {"RTrim(' a  ')", " a"},
        {"Len('Ñandú')", "5"},
        {"Len(Null)", "Null"},
        {"Abs(-3)", "3"},
        {"Abs(-2.5)", "2,5"},
        {"Nz(Null, 'x')", "x"},
        {"Nz(Null)", ""},
        {"Nz(5, 0)", "5"},
        {"Val('12.5 kg')", "12,5"},
        {"Val('  1 2 3')", "123"},
        {"Year('2024-03-25 14:05:09') & '-' & Month('2024-03-25') & '-' & Day(#03/25/2024#)", "2024-3-25"},
        {"Format(Date(), 'hh:nn:ss') & ' ' & (DateValue(Now()) = Date())", "00:00:00 1"},
    };
    for (const Case& cs : cases) {
        try {
            // The server expectation replaces the common one only on the server and only where it
            // is set.
            EXPECT_EQ(scalar(QString::fromUtf8(cs.expression)), servidor() && cs.server ? cs.server : cs.expected)
                << cs.expression;
        } catch (const ErrorPrograma& e) {
            ADD_FAILURE() << cs.expression << "\n" << e.descripcion.toStdString();
        }
    }
}

TEST_P(JetTranslatorTest, FunctionErrorsFailTheStatementWithASpanishMessage) {
    struct Case {
        const char* expression;
        const char* message;
        long numero;
    };
    // Each function error must fail the statement with the Spanish message naming the function and
    // the number paired with it; 40000 lies beyond what CInt accepts.
    const Case cases[] = {
        {"CLng('abc')", "No coinciden los tipos (función CLng)", 13},
        {"CInt(40000)", "Desbordamiento (función CInt)", 6},
        {"Mid('abc', 0)", "Argumento o llamada a procedimiento no válida (función Mid)", 5},
        {"Left('abc', Null)", "Uso no válido de Null (función Left)", 94},
        {"DateValue('32/13/2024')", "No coinciden los tipos (función DateValue)", 13},
        {"Left('abc')", "Número incorrecto de argumentos (función Left)", 5},
    };
    for (const Case& cs : cases) {
        try {
            scalar(QString::fromUtf8(cs.expression));
            ADD_FAILURE() << cs.expression;
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.descripcion, QString::fromUtf8(cs.message)) << cs.expression;
            EXPECT_EQ(e.numero, cs.numero) << cs.expression;
        }
    }
    // Inside a query over rows, and the connection goes on working afterwards.
    EXPECT_THROW(rows("SELECT CLng(TX_LUGAR) FROM VORND_DECL_EXISTENCIAS"), ErrorPrograma);
    EXPECT_EQ(scalar("CLng('7')"), "7");
}

TEST_P(JetTranslatorTest, LikeMatchesAsJetDoes) {
    // Matching ignores case ('b*' finds Burgos, 'á*' finds Ávila), but accents count, so '[ab]*'
    // takes Burgos and A Coruña and not Ávila. ? matches one character, including ó. Not before
    // the column negates the whole LIKE. Rows come in C_PROVINCIA order: 5, 9, 15, 24, 47.
    const QueryCase provinces[] = {
        {"D_PROVINCIA LIKE 'B*'", {"Burgos"}},
        {"D_PROVINCIA LIKE 'b*'", {"Burgos"}},
        {"D_PROVINCIA LIKE 'á*'", {"Ávila"}},
        {"D_PROVINCIA LIKE '*ÑA'", {"A Coruña"}},
        {"D_PROVINCIA LIKE '[ab]*'", {"Burgos", "A Coruña"}},
        {"D_PROVINCIA LIKE '[!ab]*'", {"Ávila", "León", "Valladolid"}},
        {"D_PROVINCIA LIKE 'Le?n'", {"León"}},
        {"D_PROVINCIA NOT LIKE '*a*'", {"Burgos", "León"}},
        {"Not D_PROVINCIA LIKE '*ó*'", {"Ávila", "Burgos", "A Coruña", "Valladolid"}},
        // The letter buttons of the look-up dialog.
        {"[D_PROVINCIA] LIKE 'A*' OR [D_PROVINCIA] LIKE 'B*' OR [D_PROVINCIA] LIKE 'C*'",
         {"Burgos", "A Coruña"}},
        {"D_PROVINCIA LIKE '*' & 'GOS' & '*'", {"Burgos"}},
    };
    for (const QueryCase& cs : provinces)
        EXPECT_EQ(rows(QStringLiteral("SELECT D_PROVINCIA FROM LOVA_PROVINCIAS WHERE %1 ORDER BY C_PROVINCIA")
                           .arg(QString::fromUtf8(cs.sql))),
                  cs.expected)
            << cs.sql;
    // A pattern bound as a parameter is read with Jet wildcards too.
    EXPECT_EQ(rows("SELECT D_PROVINCIA FROM LOVA_PROVINCIAS WHERE D_PROVINCIA LIKE ?1", {Valor("*ll*")}),
              Rows({"Valladolid"}));

    // Text typed into a search box: % and _ are ordinary characters in Jet.
    const QueryCase typed[] = {
        {"N LIKE '*%*'", {"50%"}}, {"N LIKE 'a_b'", {"a_b"}},   {"N LIKE '*\\*'", {"a\\b"}},
        {"N LIKE '#0#'", {"500"}}, {"N LIKE '##[%]'", {"50%"}}, {"N LIKE 'a[_x]b'", {"a_b", "axb"}},
        {"N LIKE 'a[b'", {}},
    };
    for (const QueryCase& cs : typed)
        EXPECT_EQ(
            rows(QStringLiteral("SELECT N FROM RAROS WHERE %1 ORDER BY K").arg(QString::fromUtf8(cs.sql))),
            cs.expected)
            << cs.sql;
}

TEST_P(JetTranslatorTest, RightJoinGivesTheRowsOfTheSwappedLeftJoin) {
    struct Pair {
        const char* right;
        const char* left;
    };
    // In the second pair, existence 1 meets file 2 and its material P2. Existence 2 would need
    // file 3, which has no materials, so its joined columns are Null.
    const Pair pairs[] = {
        {"SELECT VORN_INDUSTRIAS.CI_EXPEDIENTE, VORN_MATERIAS_PRODUCTO.C_MATERIA FROM VORN_MATERIAS_PRODUCTO "
         "RIGHT JOIN VORN_INDUSTRIAS ON VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE = VORN_INDUSTRIAS.CI_EXPEDIENTE "
         "ORDER BY 1, 2",
         "SELECT VORN_INDUSTRIAS.CI_EXPEDIENTE, VORN_MATERIAS_PRODUCTO.C_MATERIA FROM VORN_INDUSTRIAS "
         "LEFT JOIN VORN_MATERIAS_PRODUCTO ON VORN_MATERIAS_PRODUCTO.CI_EXPEDIENTE = "
         "VORN_INDUSTRIAS.CI_EXPEDIENTE "
         "ORDER BY 1, 2"},
        {"SELECT E.ID_SECEXISTENCIAS, M.C_MATERIA, I.T_NOMBRE FROM (VORN_MATERIAS_PRODUCTO AS M INNER JOIN "
         "VORN_INDUSTRIAS AS I ON M.CI_EXPEDIENTE = I.CI_EXPEDIENTE) RIGHT OUTER JOIN VORND_DECL_EXISTENCIAS "
         "AS E "
         "ON E.ID_SECEXISTENCIAS + 1 = I.CI_EXPEDIENTE ORDER BY 1, 2",
         "SELECT E.ID_SECEXISTENCIAS, M.C_MATERIA, I.T_NOMBRE FROM VORND_DECL_EXISTENCIAS AS E LEFT JOIN "
         "(VORN_MATERIAS_PRODUCTO AS M INNER JOIN VORN_INDUSTRIAS AS I ON M.CI_EXPEDIENTE = I.CI_EXPEDIENTE) "
         "ON E.ID_SECEXISTENCIAS + 1 = I.CI_EXPEDIENTE ORDER BY 1, 2"},
        {"SELECT B.ID_NIDPB, E.ID_SECEXISTENCIAS FROM (VORND_DECL_EXIST_BODEGAS AS B RIGHT JOIN "
         "VORND_DECL_EXISTENCIAS AS E ON E.ID_NIDPB = B.ID_NIDPB) ORDER BY 2",
         "SELECT B.ID_NIDPB, E.ID_SECEXISTENCIAS FROM VORND_DECL_EXISTENCIAS AS E LEFT JOIN "
         "VORND_DECL_EXIST_BODEGAS AS B ON E.ID_NIDPB = B.ID_NIDPB ORDER BY 2"},
    };
    for (const Pair& p : pairs) {
        // The left form is the reference; the right form must return exactly its rows in the same
        // order.
        const Rows expected = rows(QString::fromUtf8(p.left));
        EXPECT_EQ(rows(QString::fromUtf8(p.right)), expected) << p.right;
        // A cell printed as Null proves the pair exercises an unmatched row and would not also
        // pass as an inner join.
        const bool unmatched = std::any_of(expected.begin(), expected.end(), [](const std::string& row) {
            return row.find("Null") != row.npos;
        });
        EXPECT_TRUE(unmatched) << "no unmatched row: " << p.left;
    }
}

TEST_P(JetTranslatorTest, NestedJoinsKeepPlainColumnNames) {
    // The supplier list of the production file: its field names are element names of the file.
    const db::Recordset r = c->query(
        " SELECT temp_3A_DETALLE.ID_TIPO_PRODUCCION, temp_3A_DETALLE.ID_SECPRODUCCION, "
        "  temp_3A_DETALLE.NU_IMPRESO, VORND_DECL_PROD_3B.NU_REFERENCIA, "
        "  VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, "
        "  VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS AS TX_NOMBRE"
        "  FROM VORND_DECL_PROD_3B INNER JOIN (VORND_DECL_EXIST_PROPIETARIOS INNER JOIN temp_3A_DETALLE   ON "
        "VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = temp_3A_DETALLE.TX_CIFNIF)   ON "
        "VORND_DECL_PROD_3B.NU_REFERENCIA = "
        "temp_3A_DETALLE.NU_REFERENCIA  WHERE (((temp_3A_DETALLE.ID_SECPRODUCCION)= 5 ) AND "
        "((VORND_DECL_EXIST_PROPIETARIOS.LG_PROVEEDOR)=True)) ORDER BY 1;");
    Rows names;
    // Field names must be bare column names or the alias, with no table prefix from the nested
    // joins.
    for (const db::Field& f : r.fields())
        names.push_back(f.name.toStdString());
    EXPECT_EQ(names, Rows({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "NU_REFERENCIA",
                           "TX_CIFNIF", "TX_NOMBRE"}));
    // Production 5 has detail rows for C1 and D2, both flagged as suppliers; B12345678 never
    // appears in the detail table.
    EXPECT_EQ(rowsOf(r), Rows({"101|5|1|70|C1|Almacenista", "102|5|2|71|D2|Proveedor"}));
}

TEST_P(JetTranslatorTest, UnreadableTextIsASyntaxErrorInSpanish) {
    struct Case {
        const char* jet;
        const char* message;
    };
    // In the first case the apostrophe ends 'O' early, so Brien' leaves a quote open. 13/45 is a
    // valid date neither month first nor day first. TOP ... PERCENT and a union query are refused
    // by name.
    const Case cases[] = {
        {"SELECT * FROM VERSIONES WHERE nombreZIP = 'O'Brien'", "falta la comilla de cierre"},
        {"SELECT \"abc FROM VERSIONES", "falta la comilla de cierre"},
        {"SELECT [nombreZIP FROM VERSIONES", "falta el corchete de cierre"},
        {"SELECT * FROM T WHERE F = #03/25/2024", "falta la # de cierre"},
        {"SELECT #13/45/2024#", "la fecha no es válida"},
        {"SELECT (1 + 2", "falta un paréntesis de cierre"},
        {"SELECT 1 + 2)", "sobra un paréntesis de cierre"},
        {"SELECT IIf(1 = 1, 'a')", "IIf necesita tres argumentos"},
        {"SELECT 'a' & FROM VERSIONES", "falta un operando del operador &"},
        {"SELECT TOP 10 PERCENT * FROM VERSIONES", "PERCENT"},
        {"SELECT nombreZIP FROM VERSIONES UNION SELECT TOP 1 ultima_carga FROM VERSIONES",
         "consulta de unión"},
    };
    // Failed translations must not enter the cache, so its size is compared before and after the
    // cases.
    const size_t cached = db::JetTranslator::cacheSize();
    for (const Case& cs : cases) {
        try {
            db::JetTranslator::translate(QString::fromUtf8(cs.jet));
            ADD_FAILURE() << cs.jet;
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero, db::kSyntaxError) << cs.jet;
            EXPECT_TRUE(
                e.descripcion.startsWith(QStringLiteral("Error de sintaxis en la instrucción SQL: ")));
            EXPECT_TRUE(e.descripcion.contains(QString::fromUtf8(cs.message))) << e.descripcion.toStdString();
        }
    }
    EXPECT_EQ(db::JetTranslator::cacheSize(), cached);
    // Nesting deep enough to exhaust the stack is refused, not followed.
    try {
        db::JetTranslator::translateUncached(QStringLiteral("SELECT ") + QString(100000, QLatin1Char('(')));
        ADD_FAILURE() << "deep nesting accepted";
    } catch (const ErrorPrograma& e) {
        EXPECT_TRUE(e.descripcion.contains(QStringLiteral("demasiados niveles de paréntesis")));
    }
}

TEST_P(JetTranslatorTest, SameTextIsTranslatedOnce) {
    const QString sql =
        QStringLiteral("SELECT 'probe' & CI_EXPEDIENTE FROM VORN_INDUSTRIAS WHERE T_NOMBRE LIKE 'B*'");
    // Translates for the dialect matching the current parameter.
    const db::Dialect dialect = servidor() ? db::Dialect::Postgres : db::Dialect::Sqlite;
    const size_t before = db::JetTranslator::cacheSize();
    // translate returns a reference into the cache; the same address on the second call shows the
    // entry was reused, not rebuilt.
    const std::string& first = db::JetTranslator::translate(sql, dialect);
    EXPECT_EQ(db::JetTranslator::cacheSize(), before + 1);
    // This constructor copies the characters into a new buffer, so the lookup has to match by text
    // and not by shared string data.
    const QString sameText = QString(sql.constData(), sql.size()); // another string with the same text
    const std::string& second = db::JetTranslator::translate(sameText, dialect);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(db::JetTranslator::cacheSize(), before + 1);
    // The cached text must equal a fresh uncached translation.
    EXPECT_EQ(first, db::JetTranslator::translateUncached(sql, dialect));
    // Only Bodegas O'Brien starts with B, so 'probe' & 1 gives probe1.
    EXPECT_EQ(rows(sql), Rows({"probe1"}));
}

TEST_P(JetTranslatorTest, TextSortsInSpanishAndComparesBlindToCase) {
    // Á sorts with A (A Coruña, Ávila, Burgos), not after every unaccented letter as byte order
    // would place it.
    EXPECT_EQ(rows("SELECT D_PROVINCIA FROM LOVA_PROVINCIAS ORDER BY D_PROVINCIA"),
              Rows({"A Coruña", "Ávila", "Burgos", "León", "Valladolid"}));
    EXPECT_EQ(rows("SELECT C_PROVINCIA FROM LOVA_PROVINCIAS WHERE D_PROVINCIA = 'BURGOS' OR D_PROVINCIA = 'león'"),
              Rows({"9", "24"}));
    // Equality with a bound parameter also ignores case: 'c1' finds C1.
    EXPECT_EQ(rows("SELECT TX_NOMBRE_RS FROM VORND_DECL_EXIST_PROPIETARIOS WHERE TX_CIFNIF = ?", {Valor("c1")}),
              Rows({"Almacenista"}));
}

// The server's writer, construct by construct: what the same reading gives for PostgreSQL.
TEST(JetServerDialect, WritesThePostgresFormOfEachConstruct) {
    struct Case {
        const char* jet;
        const char* server;
    };
    // Unbracketed names are upper-cased and double-quoted (Nombre to "NOMBRE"), while aliases keep
    // their case. ? and ?1 become $1, and a repeated :k reuses $1. TOP 5 becomes LIMIT 5, T.A
    // under the alias t becomes "t"."A", and _rowid_ becomes ctid. Two-argument Nz becomes
    // COALESCE; one-argument Nz becomes jet_nz.
    const Case cases[] = {
        {"SELECT Nombre & ' ' & 12.5 AS [Texto Largo] FROM T WHERE K = ?",
         "SELECT jet_concat(jet_texto(\"NOMBRE\"), jet_texto(' '), jet_texto(12.5)) AS \"Texto Largo\" FROM \"T\" "
         "WHERE \"K\" = $1"},
        {"SELECT IIf(IsNull(a), 0, a) AS maxID FROM T ORDER BY maxID",
         "SELECT (CASE WHEN ((\"A\") IS NULL) THEN 0 ELSE \"A\" END) AS \"maxID\" FROM \"T\" ORDER BY \"maxID\" NULLS FIRST"},
        {"SELECT TOP 5 T.A FROM T AS t WHERE T.F >= #03/25/2024# AND L = True ORDER BY t.A DESC",
         "SELECT \"t\".\"A\" FROM \"T\" AS \"t\" WHERE \"t\".\"F\" >= '2024-03-25 00:00:00' AND \"L\" = TRUE ORDER BY "
         "\"t\".\"A\" DESC NULLS LAST LIMIT 5"},
        {"SELECT Nz(A, 0), Nz(B), Format(F, 'dd/mm/yyyy') FROM T",
         "SELECT COALESCE(\"A\", 0), jet_nz(\"B\"), jet_format(\"F\", 'dd/mm/yyyy') FROM \"T\""},
        {"SELECT A FROM T WHERE N LIKE 'B*' AND NOT M LIKE ?1",
         "SELECT \"A\" FROM \"T\" WHERE jet_like(\"N\", 'B*') AND NOT jet_like(\"M\", $1)"},
        {"SELECT Year(F), DateValue('25/03/2024'), Date(), Now() FROM T",
         "SELECT jet_year(\"F\"), jet_datevalue('25/03/2024'), jet_date(), jet_now() FROM \"T\""},
        {"INSERT INTO T (A, B) VALUES (?, Left('x', 1))",
         "INSERT INTO \"T\" (\"A\", \"B\") VALUES ($1, jet_left('x', 1))"},
        {"DELETE * FROM T WHERE K = :k OR J = :k", "DELETE FROM \"T\" WHERE \"K\" = $1 OR \"J\" = $1"},
        {"UPDATE T SET T.A = \"x\" WHERE _rowid_ = ?", "UPDATE \"T\" SET \"A\" = 'x' WHERE ctid = $1"},
        // 0 and 1 against or into a column are untyped, so a Yes/No column takes them; Null sorts
        // first, as in the file.
        {"SELECT X FROM T WHERE B = 1 AND N > 1 AND C <> 0 ORDER BY X DESC, Y",
         "SELECT \"X\" FROM \"T\" WHERE \"B\" = '1' AND \"N\" > 1 AND \"C\" <> '0' ORDER BY \"X\" DESC NULLS LAST, "
         "\"Y\" NULLS FIRST"},
        {"INSERT INTO T VALUES (1, Null, 0, 12)", "INSERT INTO \"T\" VALUES ('1', Null, '0', 12)"},
        // A column called ROWID stays a column.
        {"SELECT max(ROWID) AS maxROWID FROM T", "SELECT max(\"ROWID\") AS \"maxROWID\" FROM \"T\""},
        // A column alias that is also a table's name does not rename the table.
        {"SELECT X.A AS x FROM X ORDER BY x", "SELECT \"X\".\"A\" AS \"x\" FROM \"X\" ORDER BY \"x\" NULLS FIRST"},
        // Literals and bracketed names keep their text; only the quoting changes.
        {"SELECT [a & b*#True] FROM T WHERE N = 'a & b * # True \"x\" [y] ?'",
         "SELECT \"A & B*#TRUE\" FROM \"T\" WHERE \"N\" = 'a & b * # True \"x\" [y] ?'"},
    };
    // Only B = 1 and C <> 0 turn into '1' and '0'; N > 1 and the 12 in VALUES stay numbers.
    // Ascending keys gain NULLS FIRST and descending ones NULLS LAST.
    for (const Case& cs : cases)
        EXPECT_EQ(db::JetTranslator::translateUncached(QString::fromUtf8(cs.jet), db::Dialect::Postgres), cs.server)
            << cs.jet;
}

// The name generator appends Fichero or Servidor to each test name instead of a parameter index.
INSTANTIATE_TEST_SUITE_P(Motores, JetTranslatorTest, ::testing::Values(Motor::Fichero, Motor::Servidor),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return i.param == Motor::Fichero ? "Fichero" : "Servidor";
                         });

} // namespace
