/*
 * Exercises the stock declaration DAO and its product-line DAO against the rows VinoTest provides.
 * In those rows declaration 1 (winery 1, owner X1234567L, campaign 2030) is the highest. Header
 * tests cover the insert, read, update and delete cycle, and the refusal of a second declaration
 * for the same winery, owner and campaign. They also cover the validation messages in their fixed
 * order, the main grid with and without descriptions, and the export queries run on a second
 * connection. Line tests cover numbering by the table, trimming of remarks, the grids of a new and
 * of a stored declaration, and the export lines.
 */
#include "FixtureVino.h"

#include "data/wine/DaoVORND_DECL_EXISTENCIAS.h"
#include "data/wine/DaoVORNR_DECL_EXIST_PRODUCTOS.h"

namespace {

using ExistenciasTest = VinoTest;

// Every validation message ends in CR LF, so the expected text of a case is its messages
// concatenated.
const QString kCrLf = QStringLiteral("\r\n");

// Builds a header whose signature date and place are fixed, so cases differ only in number,
// winery, owner NIF and campaign.
entVORND_DECL_EXISTENCIAS declaracion(int id, int bodega, const QString& nif, int campana) {
    entVORND_DECL_EXISTENCIAS e;
    e.fld_ID_SECEXISTENCIAS = id;
    e.fld_ID_NIDPB = bodega;
    e.fld_TX_CIFNIF = nif;
    e.fld_NU_CAMP = campana;
    e.fld_FH_FIRMA = QDateTime(QDate(2030, 8, 1), QTime(0, 0), Qt::UTC);
    e.fld_TX_LUGAR = "Rondilla";
    return e;
}

TEST_F(ExistenciasTest, StockDeclarationRoundTrip) {
    DaoVORND_DECL_EXISTENCIAS dao;
    // The highest number in the fixture is 1, so the next is 1 + 1 = 2.
    const int16_t id = dao.GetSiguienteIdSecExistencias();
    EXPECT_EQ(id, 2);
    // Winery 2 keeps this row apart from declaration 1, which has the same owner and campaign, so
    // the uniqueness check lets it through.
    ASSERT_TRUE(dao.Insertar(declaracion(id, 2, "X1234567L", 2030)));

    auto e = dao.Leer(id);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fld_ID_NIDPB, 2);
    EXPECT_EQ(e->fld_FH_FIRMA.date(), QDate(2030, 8, 1));
    EXPECT_EQ(e->fld_TX_LUGAR, "Rondilla");

    // A non-ASCII place name checks that accented text is written and read back unchanged.
    e->fld_TX_LUGAR = "Coínar";
    EXPECT_TRUE(dao.Actualizar(*e));
    EXPECT_EQ(dao.Leer(id)->fld_TX_LUGAR, "Coínar");
    // Borrar and Actualizar report false for an absent number instead of failing, and the next
    // three checks rely on that.
    EXPECT_TRUE(dao.Borrar(id));
    EXPECT_FALSE(dao.Leer(id).has_value());
    EXPECT_FALSE(dao.Borrar(id));
    EXPECT_FALSE(dao.Actualizar(*e));

    // A missing date of signature reads as the zero date.
    sql("UPDATE VORND_DECL_EXISTENCIAS SET FH_FIRMA = NULL WHERE ID_SECEXISTENCIAS = 1");
    EXPECT_EQ(dao.Leer(1)->fld_FH_FIRMA, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
}

// Insertar returns false and writes nothing when winery, owner NIF and campaign match a stored
// declaration; the declaration number plays no part in the comparison.
TEST_F(ExistenciasTest, ASecondDeclarationOfTheSameWineryOwnerAndCampaignIsRefused) {
    DaoVORND_DECL_EXISTENCIAS dao;
    const int antes = contar("VORND_DECL_EXISTENCIAS");
    // Winery 1, X1234567L and 2030 are those of declaration 1, so the new number 5 is refused.
    EXPECT_FALSE(dao.Insertar(declaracion(5, 1, "X1234567L", 2030)));
    // The unchanged count and the absent row 5 show that the refusal left nothing behind.
    EXPECT_EQ(contar("VORND_DECL_EXISTENCIAS"), antes);
    EXPECT_FALSE(dao.Leer(5).has_value());
    // Any of the three differing is another declaration; an apostrophe is only text.
    EXPECT_TRUE(dao.Insertar(declaracion(5, 1, "X1234567L", 2029)));
    EXPECT_TRUE(dao.Insertar(declaracion(6, 1, "O'Neill", 2030)));
    // Same three values as the row stored just above, so it is refused like the fixture's
    // duplicate.
    EXPECT_FALSE(dao.Insertar(declaracion(7, 1, "O'Neill", 2030)));
}

// Validar returns every fault of the entity as one string, in the order of its checks, and an
// empty string when there are none.
TEST_F(ExistenciasTest, StockDeclarationFaultsInTheirOrder) {
    const QString numero =
        "El campo NºDeclaración debe estar relleno. Debe introducir el NºDeclaración." + kCrLf;
    const QString bodega = "El campo Bodega debe estar relleno. Debe introducir el Bodega." + kCrLf;
    const QString propietario =
        "El campo Propietario debe estar relleno. Debe introducir el Propietario." + kCrLf;
    const QString campana = "El campo Campaña debe estar relleno. Debe introducir el Campaña." + kCrLf;
    const QString lugar = "El campo Lugar de la Firma no puede tener longitud superior a 50." + kCrLf;
    struct Caso {
        const char* nombre;
        entVORND_DECL_EXISTENCIAS e;
        QString faltas;
    };
    entVORND_DECL_EXISTENCIAS largo = declaracion(1, 1, "X", 2030);
    largo.fld_TX_LUGAR = QString(51, 'a');
    entVORND_DECL_EXISTENCIAS justo = declaracion(1, 1, "X", 2030);
    justo.fld_TX_LUGAR = QString(50, 'a');
    // The empty entity fails the four required fields but not the place, which may be empty here.
    // A value of -1 counts as unfilled for number, winery and campaign. The place is limited to 50
    // characters, so 51 fails and 50 passes.
    const std::vector<Caso> casos = {
        {"valida", declaracion(1, 1, "X", 2030), ""},
        {"vacia", entVORND_DECL_EXISTENCIAS(), numero + bodega + propietario + campana},
        {"negativos", declaracion(-1, -1, "X", -1), numero + bodega + campana},
        {"lugar de 51", largo, lugar},
        {"lugar de 50", justo, ""},
    };
    DaoVORND_DECL_EXISTENCIAS dao;
    for (const auto& c : casos)
        EXPECT_EQ(dao.Validar(c.e), c.faltas) << c.nombre;
}

TEST_F(ExistenciasTest, MainListByCampaignWithAndWithoutDescriptions) {
    DaoVORND_DECL_EXISTENCIAS dao;
    // Adds declaration 2 (winery 2, O'Neill, 2029) and declaration 3 on winery 9, which has no
    // winery row, with no signature date and an empty place.
    sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 2, 'O''Neill', 2029, '2030-07-31 00:00:00', 'Llano');"
        "INSERT INTO VORND_DECL_EXISTENCIAS VALUES (3, 9, 'NADIE', 2031, NULL, '');");
    // Each campaign comes back once, in ascending order, across all three declarations.
    EXPECT_EQ(columna(dao.LeerListaCampanasExistentes(), "NU_CAMP"), QStringList({"2029", "2030", "2031"}));

    // Campaign -1 lists every campaign; without descriptions the six stored columns come back.
    const db::Recordset sin = dao.LeerListaPrincipal(-1, false, "X1234567L");
    EXPECT_EQ(columnas(sin),
              QStringList({"ID_SECEXISTENCIAS", "ID_NIDPB", "TX_CIFNIF", "NU_CAMP", "FH_FIRMA", "TX_LUGAR"}));
    EXPECT_EQ(columna(sin, "ID_SECEXISTENCIAS"),
              QStringList({"1", "2", "3"})); // the NIF filter needs descriptions
    EXPECT_EQ(columna(dao.LeerListaPrincipal(2030, false, ""), "ID_SECEXISTENCIAS"), QStringList({"1"}));
    // Campaign 0 is taken as a campaign value like any other, not as all campaigns, so nothing
    // matches.
    EXPECT_EQ(dao.LeerListaPrincipal(0, false, "").RecordCount(), 0);

    // With descriptions the grid grows to eight columns, with the registration in column 1 built
    // from two parts joined by a slash.
    const db::Recordset con = dao.LeerListaPrincipal(-1, true, "");
    ASSERT_EQ(con.fieldCount(), 8);
    EXPECT_EQ(con.field(1).name, "matricula");
    // A winery that does not exist leaves only the slash.
    EXPECT_EQ(columna(con, "matricula"), QStringList({"38/00012", "06/00034", "/"}));
    EXPECT_EQ(con.at(0, 2).str(), "Bodega Ribera");
    EXPECT_EQ(con.at(0, 3).str(), "X1234567L");
    EXPECT_EQ(con.at(0, 4).str(), "Almacenes Norte");
    // The NIF filter with a quote matches only declaration 2; with campaign 2030 added, both
    // filters apply and nothing matches.
    EXPECT_EQ(columna(dao.LeerListaPrincipal(-1, true, "O'Neill"), "ID_SECEXISTENCIAS"), QStringList({"2"}));
    EXPECT_EQ(dao.LeerListaPrincipal(2030, true, "O'Neill").RecordCount(), 0);
}

TEST_F(ExistenciasTest, StockFileQueriesOnASecondConnection) {
    DaoVORND_DECL_EXISTENCIAS dao;
    // A second declaration on winery 1, whose owner NADIE has no owner row, for the orphan case
    // below.
    sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 1, 'NADIE', 2030, '2030-07-31 00:00:00', 'Llano');");
    auto segunda = segundaConexion();

    // Only declaration 1 is exported, and its signature date comes formatted as day/month/year.
    const db::Recordset cabecera = dao.LeerListaExportacion(1, *segunda);
    EXPECT_EQ(columnas(cabecera), QStringList({"ID_SECEXISTENCIAS", "CI_REGISTRO", "TX_CIFNIF", "NU_CAMP",
                                               "FH_FIRMA", "TX_LUGAR", "LG_BODEGA", "NU_INDUSTRIAS"}));
    ASSERT_EQ(cabecera.RecordCount(), 1);
    EXPECT_EQ(cabecera["CI_REGISTRO"].str(), "3800012");
    EXPECT_EQ(cabecera["FH_FIRMA"].str(), "31/07/2031");
    EXPECT_EQ(cabecera["LG_BODEGA"].str(), "1");
    EXPECT_EQ(cabecera["NU_INDUSTRIAS"].str(), "2");

    // One row per declaration with the owner's twenty columns; the two LG_ flags come as the text
    // 0 or 1.
    const db::Recordset dueno = dao.LeerListaPropietarioExportacion(1, *segunda);
    EXPECT_EQ(columnas(dueno),
              QStringList({"ID_SECEXISTENCIAS", "TX_CIFNIF",        "TX_NOMBRE_RS", "CD_PROVINCIA",
                           "CD_MUNICIPIO",      "TX_NVIAC",         "TX_TVIA",      "TX_NUMER",
                           "TX_CNUMER",         "TX_KMT",           "TX_BLOQ",      "TX_PORT",
                           "TX_ESCA",           "TX_PLAN",          "TX_PUER",      "NU_POSTAL",
                           "TX_TELEFONO",       "CD_NATU_JURIDICA", "LG_PRODUCTOR", "LG_ALMACENISTA"}));
    EXPECT_EQ(dueno["TX_NVIAC"].str(), "Mayor");
    EXPECT_EQ(dueno["LG_PRODUCTOR"].str(), "0");
    EXPECT_EQ(dueno["LG_ALMACENISTA"].str(), "1");
    EXPECT_EQ(dueno["CD_NATU_JURIDICA"].str(), "1");

    // An owner that is not in the table still gives its row, with the owner's columns empty.
    const db::Recordset huerfano = dao.LeerListaPropietarioExportacion(2, *segunda);
    ASSERT_EQ(huerfano.RecordCount(), 1);
    // TX_CIFNIF here is the owner table's NIF, not the declaration's NADIE, so it is empty.
    EXPECT_EQ(huerfano["TX_CIFNIF"].str(), "");
    // A missing owner's flag reads 0, not empty.
    EXPECT_EQ(huerfano["LG_PRODUCTOR"].str(), "0");
}

using LineasExistenciasTest = VinoTest;

// Insertar writes the number it gave back into the entity: the fixture's lines reach 2, so this
// line gets 3. Remarks lose their leading and trailing spaces on insert and on update alike.
TEST_F(LineasExistenciasTest, LinesAreNumberedByTheTableAndStoreTrimmedRemarks) {
    DaoVORNR_DECL_EXIST_PRODUCTOS dao;
    entVORNR_DECL_EXIST_PRODUCTOS e;
    e.fld_ID_SECEXISTENCIAS = 1;
    e.fld_ID_TIPO_PRODUCTO = 952;
    e.fld_NU_HLBLANCO = 7.5;
    e.fld_TX_OBSERVACIONES = "  en depósito  ";
    ASSERT_TRUE(dao.Insertar(e));
    EXPECT_EQ(e.fld_ID_PRODS, 3);
    EXPECT_EQ(valor("SELECT TX_OBSERVACIONES FROM VORNR_DECL_EXIST_PRODUCTOS WHERE ID_PRODS = 3").str(),
              "en depósito");

    e.fld_NU_HLTINTO = 1.25;
    e.fld_TX_OBSERVACIONES = " revisado ";
    EXPECT_TRUE(dao.Actualizar(e));
    EXPECT_EQ(valor("SELECT NU_HLTINTO FROM VORNR_DECL_EXIST_PRODUCTOS WHERE ID_PRODS = 3").toDouble(), 1.25);
    EXPECT_EQ(valor("SELECT TX_OBSERVACIONES FROM VORNR_DECL_EXIST_PRODUCTOS WHERE ID_PRODS = 3").str(),
              "revisado");
    e.fld_ID_PRODS = 99;
    EXPECT_FALSE(dao.Actualizar(e));
}

TEST_F(LineasExistenciasTest, GridsAndFileOfTheStockLines) {
    DaoVORNR_DECL_EXIST_PRODUCTOS dao;
    // The grid for a new declaration lists the campaign's product types in NU_ORDEN order, with
    // zero quantities in one-decimal comma form and an empty line number.
    const db::Recordset nueva = dao.LeerListaProductos(2030);
    EXPECT_EQ(columna(nueva, "ID_TIPO_PRODUCTO"), QStringList({"952", "951"})); // by NU_ORDEN
    EXPECT_EQ(columna(nueva, "NU_HLTINTO"), QStringList({"0,0", "0,0"}));
    EXPECT_EQ(columna(nueva, "ID_PRODS"), QStringList({"", ""}));

    const db::Recordset guardadas = dao.LeerListaProductosExist(1);
    // From index 6 on come the stored quantities, remarks and line number; quantities show one
    // decimal, so 40.26 shows as 40,3.
    EXPECT_EQ(columnas(guardadas).mid(6),
              QStringList({"NU_HLTINTO", "NU_HLROSADO", "NU_HLBLANCO", "TX_OBSERVACIONES", "ID_PRODS"}));
    EXPECT_EQ(columna(guardadas, "NU_HLBLANCO"), QStringList({"40,3", "3,0"}));
    EXPECT_EQ(columna(guardadas, "NU_HLTINTO"), QStringList({"0,0", "12,5"}));

    auto segunda = segundaConexion();
    // Unlike the grid, the file keeps the stored 40,26, writes 3 without decimals and orders by
    // product type, so 951 comes before 952.
    const db::Recordset fichero = dao.LeerListaExportacion(1, *segunda);
    EXPECT_EQ(columnas(fichero), QStringList({"ID_SECEXISTENCIAS", "ID_TIPO_PRODUCTO", "NU_HLTINTO",
                                              "NU_HLROSADO", "NU_HLBLANCO", "TX_OBSERVACIONES"}));
    EXPECT_EQ(columna(fichero, "ID_TIPO_PRODUCTO"), QStringList({"951", "952"}));
    EXPECT_EQ(columna(fichero, "NU_HLBLANCO"), QStringList({"3", "40,26"}));
}

} // namespace
