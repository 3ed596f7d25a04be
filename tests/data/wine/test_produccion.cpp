/*
 * Exercises the production declaration family: the header, the box E quantities, the annex 3A
 * products and their lines. It also covers the export queries that build the declaration file from
 * these tables through a second connection. The fixture holds declarations 1 (winery 1, owner
 * 12345678Z) and 2, both of campaign 2030. Declaration 1 has annex lines under 912 and 913, which
 * name receipts 5001 and 5002, and declaration 2 has lines under 914 and 915. Grids for a new
 * declaration list the campaign's catalogue with zero amounts and an empty ROWID, while grids for
 * a stored declaration carry its rows.
 */
#include "FixtureVino.h"
#include "../../support/ColumnasFicheroVino.h"

#include "data/wine/DaoVORND_DECL_PRODUCCION.h"
#include "data/wine/DaoVORND_DECL_PROD_3A.h"
#include "data/wine/DaoVORND_DECL_PROD_3A_DETALLE.h"
#include "data/wine/DaoVORNR_DECL_PROD_PRODUCTOS.h"

namespace {

using ProduccionTest = VinoTest;

const QString kCrLf = QStringLiteral("\r\n");

// Owner O'Neill on winery 2 in campaign 2031 matches no fixture declaration, so the look-up by
// winery, owner and campaign finds only the inserted row.
entVORND_DECL_PRODUCCION declaracion(int id) {
    entVORND_DECL_PRODUCCION e;
    e.fld_ID_SECPRODUCCION = id;
    e.fld_ID_NIDPB = 2;
    e.fld_TX_CIFNIF = "O'Neill";
    e.fld_NU_CAMP = 2031;
    e.fld_FH_FIRMA = QDateTime(QDate(2032, 1, 10), QTime(0, 0), Qt::UTC);
    e.fld_TX_LUGAR = "Llano";
    e.fld_TX_DENOMORIGEN = "DO Llano";
    e.fld_TX_REGISTRO = "R-1";
    return e;
}

TEST_F(ProduccionTest, HeaderRoundTripAndLookUpByWineryOwnerAndCampaign) {
    DaoVORND_DECL_PRODUCCION dao;
    const int16_t id = dao.GetSiguienteIdSecProduccion();
    // Fixture declarations end at 2, so the next number is 3.
    EXPECT_EQ(id, 3);
    ASSERT_TRUE(dao.Insertar(declaracion(id)));
    auto e = dao.Leer(id);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fld_TX_CIFNIF, "O'Neill");
    EXPECT_EQ(e->fld_TX_DENOMORIGEN, "DO Llano");
    EXPECT_EQ(e->fld_FH_FIRMA.date(), QDate(2032, 1, 10));

    // Winery and campaign are passed as text, and surrounding spaces are accepted, so " 1 " finds
    // declaration 1.
    EXPECT_EQ(dao.LeerBodegaPropietario("2", "O'Neill", "2031")->fld_ID_SECPRODUCCION, id);
    EXPECT_EQ(dao.LeerBodegaPropietario(" 1 ", "12345678Z", "2030")->fld_ID_SECPRODUCCION, 1);
    // Declaration 1 is of 2030, so asking for 2031 finds nothing.
    EXPECT_FALSE(dao.LeerBodegaPropietario("1", "12345678Z", "2031").has_value());
    try {
        // Winery text that is not a whole number is refused with ErrorPrograma 13, whose message
        // quotes the text.
        dao.LeerBodegaPropietario("1 OR 1=1", "12345678Z", "2030");
        ADD_FAILURE() << "sin error";
    } catch (const ErrorPrograma& err) {
        EXPECT_EQ(err.numero, 13);
        EXPECT_EQ(err.descripcion, "El valor «1 OR 1=1» de la bodega no es un número entero.");
    }

    e->fld_TX_REGISTRO = "R-2";
    EXPECT_TRUE(dao.Actualizar(*e));
    EXPECT_EQ(dao.Leer(id)->fld_TX_REGISTRO, "R-2");
    // After the delete, a second delete and an update of the gone row both report false.
    EXPECT_TRUE(dao.Borrar(id));
    EXPECT_FALSE(dao.Leer(id).has_value());
    EXPECT_FALSE(dao.Borrar(id));
    EXPECT_FALSE(dao.Actualizar(*e));

    sql("UPDATE VORND_DECL_PRODUCCION SET FH_FIRMA = NULL WHERE ID_SECPRODUCCION = 2");
    // A NULL signature date reads as 30 December 1899, as in the stock declarations.
    EXPECT_EQ(dao.Leer(2)->fld_FH_FIRMA.date(), QDate(1899, 12, 30));
}

// Same required fields as the stock header plus the place, which is required here, and length
// limits on the place, origin and register.
TEST_F(ProduccionTest, HeaderFaultsInTheirOrder) {
    const QString numero =
        "El campo NºDeclaración debe estar relleno. Debe introducir el NºDeclaración." + kCrLf;
    const QString bodega = "El campo Bodega debe estar relleno. Debe introducir el Bodega." + kCrLf;
    const QString propietario =
        "El campo Propietario debe estar relleno. Debe introducir el Propietario." + kCrLf;
    const QString campana = "El campo Campaña debe estar relleno. Debe introducir el Campaña." + kCrLf;
    const QString lugar =
        "El campo Lugar de la Firma debe estar relleno. Debe introducir Lugar de Firma." + kCrLf;
    const QString lugar50 = "El campo Lugar de la Firma no puede tener longitud superior a 50." + kCrLf;
    const QString origen = "El campo Denominación de Origen no puede tener longitud superior a 150." + kCrLf;
    const QString registro = "El campo Registro no puede tener longitud superior a 150." + kCrLf;
    struct Caso {
        const char* nombre;
        // Each change is applied to a valid declaration, so a case shows only the faults it brings
        // in.
        std::function<void(entVORND_DECL_PRODUCCION&)> cambio;
        QString faltas;
    };
    const std::vector<Caso> casos = {
        {"valida", [](auto&) {}, ""},
        {"vacia", [](auto& e) { e = entVORND_DECL_PRODUCCION(); },
         numero + bodega + propietario + campana + lugar},
        {"textos largos",
         [](auto& e) {
             // 51, 151 and 151 characters exceed the limits of 50, 150 and 150; the messages
             // follow the order place, origin, register.
             e.fld_TX_LUGAR = QString(51, 'l');
             e.fld_TX_DENOMORIGEN = QString(151, 'd');
             e.fld_TX_REGISTRO = QString(151, 'r');
         },
         lugar50 + origen + registro},
        {"textos justos",
         [](auto& e) {
             // At exactly 50, 150 and 150 the texts pass, so each limit includes its bound.
             e.fld_TX_LUGAR = QString(50, 'l');
             e.fld_TX_DENOMORIGEN = QString(150, 'd');
             e.fld_TX_REGISTRO = QString(150, 'r');
         },
         ""},
    };
    DaoVORND_DECL_PRODUCCION dao;
    for (const auto& c : casos) {
        entVORND_DECL_PRODUCCION e = declaracion(1);
        c.cambio(e);
        EXPECT_EQ(dao.Validar(e), c.faltas) << c.nombre;
    }
}

TEST_F(ProduccionTest, MainList) {
    DaoVORND_DECL_PRODUCCION dao;
    // Declaration 3 on winery 1 for O'Neill in 2029, with no date and empty texts.
    sql("INSERT INTO VORND_DECL_PRODUCCION VALUES (3, 1, 'O''Neill', 2029, NULL, '', '', '');");
    // 2029 and 2030 once each, ascending.
    EXPECT_EQ(columna(dao.LeerListaCampanasExistentes(), "NU_CAMP"), QStringList({"2029", "2030"}));

    // Without descriptions the NIF filter is not applied, so all three declarations come back.
    const db::Recordset sin = dao.LeerListaPrincipal(-1, false, "O'Neill");
    EXPECT_EQ(columnas(sin), QStringList({"ID_SECPRODUCCION", "ID_NIDPB", "TX_CIFNIF", "NU_CAMP", "FH_FIRMA",
                                          "TX_LUGAR", "TX_DENOMORIGEN", "TX_REGISTRO"}));
    EXPECT_EQ(columna(sin, "ID_SECPRODUCCION"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(columna(dao.LeerListaPrincipal(2030, false, ""), "ID_SECPRODUCCION"), QStringList({"1", "2"}));

    const db::Recordset con = dao.LeerListaPrincipal(-1, true, "");
    // With descriptions there are ten columns, with the registration at 1 and this header's two
    // texts at 8 and 9.
    ASSERT_EQ(con.fieldCount(), 10);
    EXPECT_EQ(con.field(1).name, "matricula");
    EXPECT_EQ(con.field(8).name, "TX_DENOMORIGEN");
    EXPECT_EQ(con.field(9).name, "TX_REGISTRO");
    // Declarations 1 and 3 share winery 1 and so show the same registration.
    EXPECT_EQ(columna(con, "matricula"), QStringList({"38/00012", "06/00034", "38/00012"}));
    EXPECT_EQ(con.at(0, 4).str(), "Bodegas Ribera SA");
    // With descriptions the quoted NIF filter does apply and keeps declaration 3 only.
    EXPECT_EQ(columna(dao.LeerListaPrincipal(-1, true, "O'Neill"), "ID_SECPRODUCCION"), QStringList({"3"}));
}

using CuadroETest = VinoTest;

// Insertar numbers box E rows by the table, and Actualizar rewrites only the quantities of the row
// named by ROWID.
TEST_F(CuadroETest, RowsAreNumberedAndUpdatesWriteTheQuantitiesOnly) {
    DaoVORNR_DECL_PROD_PRODUCTOS dao;
    entVORNR_DECL_PROD_PRODUCTOS e;
    e.fld_ID_SECPRODUCCION = 2;
    e.fld_ID_TIPO_PRODUCTO = 903;
    e.fld_NU_MHLTINTO = 4.5;
    ASSERT_TRUE(dao.Insertar(e));
    // Fixture box E rows end at ROWID 6.
    EXPECT_EQ(e.fld_ROWID, 7);

    e.fld_ID_TIPO_PRODUCTO = 902;
    e.fld_ID_SECPRODUCCION = 1;
    e.fld_NU_VHLBLANCO = 8;
    // The entity's new product type and declaration are ignored; only the quantities reach the
    // table, as the reads below show.
    EXPECT_TRUE(dao.Actualizar(e));
    // Reads the table directly through the fixture connection to see what Actualizar wrote.
    const db::Recordset r = cx->query("SELECT * FROM VORNR_DECL_PROD_PRODUCTOS WHERE ROWID = 7");
    EXPECT_EQ(r["ID_TIPO_PRODUCTO"].toInt32(), 903);
    EXPECT_EQ(r["ID_SECPRODUCCION"].toInt32(), 2);
    EXPECT_EQ(r["NU_MHLTINTO"].toDouble(), 4.5);
    EXPECT_EQ(r["NU_VHLBLANCO"].toDouble(), 8);
    e.fld_ROWID = 99;
    // No row 99 exists, so Actualizar reports false.
    EXPECT_FALSE(dao.Actualizar(e));
}

TEST_F(CuadroETest, GridsOfANewAndOfAStoredDeclaration) {
    DaoVORNR_DECL_PROD_PRODUCTOS dao;
    struct Caso {
        const char* nombre;
        bool b3A, bE, b3B;
        QString filtro;
        QStringList productos;
    };
    // Each flag picks one form's products: the annex 911 to 915, box E 901 to 905 plus 914 and
    // 923, and 3B 921 to 923. When several flags are set the first one set wins, so 3A with 3B
    // gives the annex list; filtro narrows the list with a SQL condition.
    const std::vector<Caso> casos = {
        {"anexo 3A", true, false, false, "", {"911", "912", "913", "914", "915"}},
        {"cuadro E", false, true, false, "", {"901", "902", "903", "904", "905", "914", "923"}},
        {"3B", false, false, true, "", {"921", "922", "923"}},
        {"manda el primero", true, false, true, "", {"911", "912", "913", "914", "915"}},
        {"con filtro", false, true, false, "ID_TIPO_PRODUCTO < 903", {"901", "902"}},
    };
    for (const auto& c : casos) {
        // Every row of a new declaration has zero amounts in two-decimal form and no ROWID.
        const db::Recordset r = dao.LeerListaProductos(2030, c.b3A, c.bE, c.b3B, c.filtro);
        EXPECT_EQ(columna(r, "ID_TIPO_PRODUCTO"), c.productos) << c.nombre;
        EXPECT_EQ(columna(r, "NU_VHLROSADO").filter("0,00").size(), c.productos.size()) << c.nombre;
        EXPECT_EQ(columna(r, "ROWID").join(""), "") << c.nombre;
    }
    // With no flag 13 rows come back, the number of distinct products in the three sets above,
    // where 914 and 923 appear twice.
    EXPECT_EQ(dao.LeerListaProductos(2030, false, false, false, "").RecordCount(), 13);

    // Only declaration 1's stored rows appear, with their amounts and ROWIDs 1 to 4; 903 from the
    // catalogue is not among them.
    const db::Recordset guardada = dao.LeerListaProductosProd(1, false, false, false, "");
    EXPECT_EQ(columna(guardada, "ID_TIPO_PRODUCTO"), QStringList({"901", "902", "904", "905"}));
    EXPECT_EQ(columna(guardada, "NU_MHLTINTO"), QStringList({"0,00", "1234,50", "7,25", "999,00"}));
    EXPECT_EQ(columna(guardada, "NU_VHLTINTO").first(), "100,00");
    EXPECT_EQ(columna(guardada, "ROWID"), QStringList({"1", "2", "3", "4"}));
    // With the annex flag declaration 1 has no rows.
    EXPECT_EQ(dao.LeerListaProductosProd(1, true, false, false, "").RecordCount(), 0);
    // The condition can name the catalogue table; declaration 2's only row with an annex position
    // is 914.
    EXPECT_EQ(
        columna(dao.LeerListaProductosProd(2, false, true, false, "VORNP_DECL_PROD_PRODUCTOS.LG_3A > 0"),
                "ID_TIPO_PRODUCTO"),
        QStringList({"914"}));
}

TEST_F(CuadroETest, FileQuantitiesLeaveOutProductsWithoutANumericCode) {
    DaoVORNR_DECL_PROD_PRODUCTOS dao;
    auto segunda = segundaConexion();
    // Declaration 2's 914 row has the code N/D and is left out, leaving 301, whose amount is
    // written as a whole number.
    const db::Recordset r = dao.LeerListaExportacionOracle(2, *segunda);
    EXPECT_EQ(columnas(r),
              QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_MOSTOTINTOS", "NU_MOSTOROSADO",
                           "NU_MOSTOBLANCO", "NU_VINOTINTOS", "NU_VINOROSADO", "NU_VINOBLANCO"}));
    EXPECT_EQ(columna(r, "ID_TIPO_PRODUCCION"), QStringList({"301"})); // 914 is "N/D"
    EXPECT_EQ(columna(r, "NU_VINOTINTOS"), QStringList({"5"}));
    // Declaration 1's four stored rows all have numeric codes, so all four are exported.
    EXPECT_EQ(columna(dao.LeerListaExportacionOracle(1, *segunda), "ID_TIPO_PRODUCCION"),
              QStringList({"301", "306", "308", "309"}));
}

using Anexo3ATest = VinoTest;

TEST_F(Anexo3ATest, AnnexProductsOfADeclaration) {
    DaoVORND_DECL_PROD_3A dao;
    // Annex row 2 belongs to declaration 1 under product 912.
    const auto leido = dao.Leer(2);
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->fld_ID_SECPRODUCCION, 1);
    EXPECT_EQ(leido->fld_ID_TIPO_PRODUCTO, 912);
    EXPECT_FALSE(dao.Leer(99).has_value());

    entVORND_DECL_PROD_3A e;
    e.fld_ID_SECPRODUCCION = 2;
    e.fld_ID_TIPO_PRODUCTO = 911;
    ASSERT_TRUE(dao.Insertar(e));
    // Fixture annex rows end at 5.
    EXPECT_EQ(e.fld_ROWID, 6);
    e.fld_ID_TIPO_PRODUCTO = 913;
    // Unlike box E, the annex update does write the product type.
    EXPECT_TRUE(dao.Actualizar(e));
    EXPECT_EQ(dao.Leer(6)->fld_ID_TIPO_PRODUCTO, 913);

    const db::Recordset inicial = dao.LeerListaInicial(2030);
    EXPECT_EQ(columnas(inicial),
              QStringList({"ID_SECPRODUCCION", "ID_TIPO_PRODUCTO", "TX_DESCRIPCION", "NU_HLTINTO",
                           "NU_HLROSADO", "NU_HLBLANCO", "NU_RENDIMIENTO", "NU_SUPERFICIE", "ROWID"}));
    // A product with LG_3A = 0 never belongs to the annex, whatever its other positions.
    EXPECT_EQ(columna(inicial, "ID_TIPO_PRODUCTO"), QStringList({"911", "912", "913", "914", "915"}));
    // Amounts of a new declaration start at zero in two-decimal form.
    EXPECT_EQ(columna(inicial, "NU_SUPERFICIE").first(), "0,00");
    // Descriptions come in the same order as the products above.
    EXPECT_EQ(columna(dao.LeerListaTipoProducto(2030), "TX_DESCRIPCION"),
              QStringList({"Uva propia", "Uva comprada", "Mosto comprado", "Otros destinos",
                           "Uva de otra declaracion"}));

    EXPECT_EQ(columnas(dao.LeerListaProduccion(1, false)),
              QStringList({"ID_SECPRODUCCION", "ID_TIPO_PRODUCTO", "TX_DESCRIPCION", "ROWID", "LG_3A"}));
    // With totals the list has ten columns, for declaration 1's annex products 911 to 913.
    const db::Recordset conTotales = dao.LeerListaProduccion(1, true);
    EXPECT_EQ(conTotales.fieldCount(), 10);
    EXPECT_EQ(columna(conTotales, "ID_TIPO_PRODUCTO"), QStringList({"911", "912", "913"}));
    // The first row is 911, which has no lines (see the totals test), and its yield shows 0,00.
    EXPECT_EQ(columna(conTotales, "NU_RENDIMIENTO").first(), "0,00");

    // Only the products with lines are printed.
    EXPECT_EQ(columna(dao.LeerListaProduccionInforme(1, true), "ID_TIPO_PRODUCTO"),
              QStringList({"912", "913"}));
    // Declaration 2 prints 914 and 915; the 913 row added above has no lines, so it is left out.
    EXPECT_EQ(columna(dao.LeerListaProduccionInforme(2, false), "ID_TIPO_PRODUCTO"),
              QStringList({"914", "915"}));
}

using DetalleTest = VinoTest;

// Builds a line of declaration 2 under 915 with sequential number 40, a quoted NIF and supplier,
// and the given receipt number.
entVORND_DECL_PROD_3A_DETALLE linea(int32_t justificante) {
    entVORND_DECL_PROD_3A_DETALLE e;
    e.fld_ID_SECPRODUCCION = 2;
    e.fld_ID_TIPO_PRODUCTO = 915;
    e.fld_NU_SECUENCIAL = 40;
    e.fld_ID_CODPROD = 2;
    e.fld_NU_HLTINTO = 10;
    e.fld_NU_SUPERFICIE = 1.5;
    e.fld_NU_RENDIMIENTO = 6.25;
    e.fld_ID_TIPO_PRODUCTO_B = 922;
    e.fld_TX_PROVEEDOR = "Pagos O'Neill";
    e.fld_TX_CIFNIF = "O'Neill";
    e.fld_ID_SECREFERENCIA = justificante;
    e.fld_CD_PROVINCIA = "38";
    return e;
}

TEST_F(DetalleTest, ALineWithoutReceiptStoresNullAndReadsZero) {
    DaoVORND_DECL_PROD_3A_DETALLE dao;
    const QString almacenado = "SELECT ID_SECREFERENCIA FROM VORND_DECL_PROD_3A_DETALLE WHERE ROWID = 27";
    // 0 and a negative number both mean the line has no receipt.
    for (const int32_t sinJustificante : {0, -3}) {
        entVORND_DECL_PROD_3A_DETALLE e = linea(sinJustificante);
        ASSERT_TRUE(dao.Insertar(e));
        // Fixture lines end at ROWID 26; the second pass gets 27 again because the first pass
        // deleted its row.
        EXPECT_EQ(e.fld_ROWID, 27);
        ASSERT_TRUE(dao.Leer(27).has_value());
        // No receipt is stored as NULL but read back as 0.
        EXPECT_TRUE(valor(almacenado).isNull());
        EXPECT_EQ(dao.Leer(27)->fld_ID_SECREFERENCIA, 0);
        EXPECT_EQ(dao.Leer(27)->fld_TX_CIFNIF, "O'Neill");

        e.fld_ID_SECREFERENCIA = 3;
        EXPECT_TRUE(dao.Actualizar(e));
        EXPECT_EQ(valor(almacenado).toInt32(), 3);
        // Setting the receipt back to 0 writes NULL again.
        e.fld_ID_SECREFERENCIA = 0;
        EXPECT_TRUE(dao.Actualizar(e));
        EXPECT_TRUE(valor(almacenado).isNull());

        EXPECT_TRUE(dao.Borrar(27));
        EXPECT_FALSE(dao.Leer(27).has_value());
        EXPECT_FALSE(dao.Borrar(27));
    }
    // With both test lines deleted the next sequential number is 27, not the 41 that would follow
    // while the line with 40 remained.
    EXPECT_EQ(dao.GetSiguienteIdSecDetalle(), 27);
}

TEST_F(DetalleTest, GridsOfTheAnnexLines) {
    DaoVORND_DECL_PROD_3A_DETALLE dao;
    // The grid of a new declaration has one empty line per annex product, in 19 columns.
    const db::Recordset inicial = dao.LeerListaInicial(2030);
    EXPECT_EQ(
        columnas(inicial),
        QStringList({"ID_SECPRODUCCION", "ID_TIPO_PRODUCTO", "TX_DESCRIPCION", "NU_SECUENCIAL", "ID_CODPROD",
                     "NU_HLTINTO", "NU_HLROSADO", "NU_HLBLANCO", "NU_RENDIMIENTO", "NU_SUPERFICIE",
                     "ID_TIPO_PRODUCTO_B", "TX_PROVEEDOR", "TX_CIFNIF", "NU_REFERENCIA", "TX_PROVINCIA",
                     "CD_PROVINCIA", "ROWID_DETALLE", "ROWID_3A", "ID_SECREFERENCIA"}));
    EXPECT_EQ(columna(inicial, "ID_TIPO_PRODUCTO"), QStringList({"911", "912", "913", "914", "915"}));
    // Surface shows one decimal here, where the annex product grid shows two.
    EXPECT_EQ(columna(inicial, "NU_SUPERFICIE").first(), "0,0");

    // Declaration 1's 11 lines under 912, with the same columns as the new grid.
    const db::Recordset form = dao.LeerListaProductosProd(1, 912);
    EXPECT_EQ(columnas(form), columnas(inicial));
    ASSERT_EQ(form.RecordCount(), 11);
    EXPECT_EQ(form.at(0, form.fieldIndex("NU_REFERENCIA")).str(), "5001");
    // The third line names no receipt, so its reference is empty.
    EXPECT_EQ(form.at(2, form.fieldIndex("NU_REFERENCIA")).str(), "");
    EXPECT_EQ(form.at(0, form.fieldIndex("TX_PROVINCIA")).str(), "Malvera");
    EXPECT_EQ(form.at(0, form.fieldIndex("TX_DESCRIPCION")).str(), "Uva para vinificación");
    EXPECT_EQ(form.at(0, form.fieldIndex("NU_HLBLANCO")).str(), "3,00");
    EXPECT_EQ(form.at(0, form.fieldIndex("NU_RENDIMIENTO")).str(), "12") << "the yield as stored";
    EXPECT_EQ(form.at(0, form.fieldIndex("NU_SUPERFICIE")).str(), "0,50");
    EXPECT_EQ(form.at(0, form.fieldIndex("ROWID_DETALLE")).str(), "1");
    EXPECT_EQ(form.at(0, form.fieldIndex("ROWID_3A")).str(), "2");
    EXPECT_EQ(columna(form, "NU_SECUENCIAL").first(), "1");
    // Declaration 2 has no lines under 912.
    EXPECT_EQ(dao.LeerListaProductosProd(2, 912).RecordCount(), 0);

    // The printed annex holds every line the file holds, in the file's order: the line without a
    // designation comes first, with an empty designation.
    db::Recordset impresa = dao.LeerListaProduccion3AProducto(1, 913);
    // Product 913 on declaration 1 has 12 lines; the first has no designation, so its code is NULL
    // and its description empty.
    ASSERT_EQ(impresa.RecordCount(), 12);
    EXPECT_EQ(impresa["TX_DESCRIPCION"].str(), "");
    EXPECT_EQ(impresa["NU_HLBLANCO"].toDouble(), 3);
    EXPECT_TRUE(impresa["ID_CODPROD"].isNull());
    impresa.MoveNext();
    EXPECT_EQ(columnas(impresa),
              QStringList({"ID_TIPO_PRODUCTO", "NU_SECUENCIAL", "ID_CODPROD", "TX_DESCRIPCION", "NU_HLTINTO",
                           "NU_HLROSADO", "NU_HLBLANCO", "NU_RENDIMIENTO", "NU_SUPERFICIE",
                           "ID_TIPO_PRODUCTO_B", "LG_3B", "TX_PROVEEDOR", "TX_CIFNIF", "ID_SECREFERENCIA",
                           "NU_REFERENCIA", "CD_PROVINCIA", "D_PROVINCIA"}));
    // The second line names receipt 5002 from Almérida, and its LG_3B is 1.
    EXPECT_EQ(impresa["D_PROVINCIA"].str(), "Almérida");
    EXPECT_EQ(impresa["NU_REFERENCIA"].str(), "5002");
    EXPECT_EQ(impresa["LG_3B"].str(), "1");
    EXPECT_EQ(impresa["NU_SUPERFICIE"].toDouble(), 0.5);
    EXPECT_EQ(impresa["TX_DESCRIPCION"].str(), "Mosto de uva");

    EXPECT_EQ(columna(dao.LeerListaProduccion3AVinculadoA3B(1), "ROWID"), QStringList({"1", "2"}));
    EXPECT_EQ(dao.LeerListaProduccion3AVinculadoA3B(3).RecordCount(), 0);
}

TEST_F(DetalleTest, TotalsPerAnnexProduct) {
    DaoVORND_DECL_PROD_3A_DETALLE dao;
    // An empty amount counts as 0.
    sql("UPDATE VORND_DECL_PROD_3A_DETALLE SET NU_HLBLANCO = NULL, NU_SUPERFICIE = NULL WHERE ROWID = 1");
    struct Fila {
        QString producto, hl, superficie, lineas;
    };
    // Reads a declaration's per-product summary for 2030 as rows of text.
    const auto filas = [&](int decl) {
        std::vector<Fila> out;
        db::Recordset r = dao.LeerListaResumenProduccion3A(decl, 2030);
        EXPECT_EQ(columnas(r), QStringList({"ID_TIPO_PRODUCTO", "LG_3A", "TX_DESCRIPCION", "NU_HLTOTAL",
                                            "NU_TOTALSUPERFICIE", "CUENTA_DETALLES"}));
        for (r.MoveFirst(); !r.isEOF(); r.MoveNext())
            out.push_back({r["ID_TIPO_PRODUCTO"].str(), r["NU_HLTOTAL"].str(), r["NU_TOTALSUPERFICIE"].str(),
                           r["CUENTA_DETALLES"].str()});
        return out;
    };
    // Joins each row as product:hl:surface:lines.
    const auto texto = [](const std::vector<Fila>& fs) {
        QStringList l;
        for (const auto& f : fs)
            l << f.producto + ":" + f.hl + ":" + f.superficie + ":" + f.lineas;
        return l;
    };
    // Products whose lines belong to another declaration come with zeros, 0 lines included.
    EXPECT_EQ(texto(filas(1)),
              QStringList({"911:0:0:0", "912:63:5:11", "913:72:6:12", "914:0:0:0", "915:0:0:0"}));
    // Declaration 2 has one line under 914 and two under 915.
    EXPECT_EQ(texto(filas(2)),
              QStringList({"911:0:0:0", "912:0:0:0", "913:0:0:0", "914:6:0,5:1", "915:12:1:2"}));
}

TEST_F(DetalleTest, FileLinesAndTotals) {
    DaoVORND_DECL_PROD_3A_DETALLE dao;
    auto segunda = segundaConexion();
    // Declaration 1's lines for the file: 11 under 912 plus 12 under 913 gives 23.
    const db::Recordset lineas = dao.LeerListaExportacionOracle(1, *segunda);
    EXPECT_EQ(
        columnas(lineas),
        QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "CD_DENOMIPROD", "NU_CANTINTOS",
                     "NU_CANROSADO", "NU_CANBLANCO", "NU_SUPERFICIE", "TX_NOMBRE", "TX_CIFNIF",
                     "NU_REFERENCIA", "CD_PROVINCIA_PROV", "TX_CODIGO", "NU_TIPO_ORIGEN", "NU_SECUENCIAL"}));
    ASSERT_EQ(lineas.RecordCount(), 23);
    const QStringList referencias = columna(lineas, "NU_REFERENCIA");
    // A line without a receipt exports reference 0: 23 lines minus two 5001 and one 5002 leave 20.
    EXPECT_EQ(referencias.mid(0, 3), QStringList({"5001", "5001", "0"}));
    EXPECT_EQ(referencias.filter("5002").size(), 1);
    EXPECT_EQ(referencias.count("0"), 20);
    // Rows 10 and 11 are the last 912 line and the first 913 line, and their codes are 402 and
    // 403.
    EXPECT_EQ(columna(lineas, "ID_TIPO_PRODUCCION").mid(10, 2), QStringList({"402", "403"}));
    EXPECT_EQ(lineas["NU_IMPRESO"].str(), "2");
    EXPECT_EQ(lineas["TX_CODIGO"].str(), "");
    EXPECT_EQ(lineas["NU_TIPO_ORIGEN"].str(), "1");
    EXPECT_EQ(lineas["CD_PROVINCIA_PROV"].str(), "38");
    // Row 11 is that first 913 line, which has no designation, so its code is empty.
    EXPECT_EQ(lineas.at(11, lineas.fieldIndex("CD_DENOMIPROD")).str(), ""); // the line without a designation

    // Every annex product of the campaign once; a code that is not numeric is still there.
    const db::Recordset totales = dao.LeerListaResumen3AExportacionOracle(2, 2030, *segunda);
    EXPECT_EQ(columnas(totales),
              QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_CANTIDAD", "NU_SUPERFICIE"}));
    // 405 carries 915's totals (12 hl, surface 1) and N/D carries 914's (6, 0,5), matching the
    // summary above; the box E file leaves out that same N/D code.
    EXPECT_EQ(columna(totales, "ID_TIPO_PRODUCCION"), QStringList({"401", "402", "403", "405", "N/D"}));
    EXPECT_EQ(columna(totales, "ID_SECPRODUCCION"), QStringList({"2", "2", "2", "2", "2"}));
    EXPECT_EQ(columna(totales, "NU_CANTIDAD"), QStringList({"0", "0", "0", "12", "6"}));
    EXPECT_EQ(columna(totales, "NU_SUPERFICIE"), QStringList({"0", "0", "0", "1", "0,5"}));
}

using FicheroProduccionTest = VinoTest;

TEST_F(FicheroProduccionTest, HeaderCountsSheetsAndReceiptsAndFillsBoxE) {
    DaoVORND_DECL_PRODUCCION dao;
    auto segunda = segundaConexion();
    // Declaration 1 in campaign 2030 gives a single row.
    const db::Recordset r = dao.LeerListaExportacion(1, 2030, *segunda);
    EXPECT_EQ(columnas(r),
              QStringList({"ID_SECPRODUCCION", "CI_REGISTRO", "TX_CIFNIF", "NU_CAMP", "TX_DO", "FH_FIRMA",
                           "TX_LUGAR", "NU_DO", "NU_DOCS3A", "NU_DOCS3B", "NU_CUADRO_E_CASILLA_A",
                           "NU_CUADRO_E_CASILLA_B", "NU_CUADRO_E_CASILLA_C", "NU_INDUSTRIAS"}));
    ASSERT_EQ(r.RecordCount(), 1);
    struct Caso {
        const char* columna;
        const char* valor;
    };
    const std::vector<Caso> casos = {
        {"CI_REGISTRO", "3800012"},
        {"TX_CIFNIF", "12345678Z"},
        {"NU_CAMP", "2030"},
        {"TX_DO", "DO Malvera"},
        {"FH_FIRMA", "15/01/2031"},
        {"TX_LUGAR", "Malvera"},
        {"NU_DO", "R-77"},
        {"NU_DOCS3A", "3"},                   // 0 + 1 + 2 sheets for 0, 11 and 12 lines
        {"NU_DOCS3B", "2"},                   // receipt 1 counts once though two lines use it
        {"NU_CUADRO_E_CASILLA_A", "1234.50"}, // "Mosto concentrado" (999) is another product
        {"NU_CUADRO_E_CASILLA_B", "0.00"},
        {"NU_CUADRO_E_CASILLA_C", "7.25"},
        {"NU_INDUSTRIAS", "2"},
    };
    // Box E cells use a decimal point and two decimals: 1234.50 is the 1234,50 stored for 902 in
    // the grid above, and 7.25 is the amount of 904.
    for (const auto& c : casos)
        EXPECT_EQ(r[c.columna].str(), c.valor) << c.columna;

    const db::Recordset otra = dao.LeerListaExportacion(2, 2030, *segunda);
    // Declaration 2 has one line under 914 and two under 915, and the expected count is 2 sheets;
    // none of its lines names a receipt.
    EXPECT_EQ(otra["NU_DOCS3A"].str(), "2");
    EXPECT_EQ(otra["NU_DOCS3B"].str(), "0");
    EXPECT_EQ(otra["NU_CUADRO_E_CASILLA_A"].str(), "0.00");

    // The names are compared exactly: without "Mosto Concentrado" box A is 0.00, not 999.
    sql("DELETE FROM VORNR_DECL_PROD_PRODUCTOS WHERE ID_TIPO_PRODUCTO = 902");
    // Removing 902's rows leaves box A with nothing to add, so it reads 0.00.
    EXPECT_EQ(dao.LeerListaExportacion(1, 2030, *segunda)["NU_CUADRO_E_CASILLA_A"].str(), "0.00");
}

TEST_F(FicheroProduccionTest, ProducerOnlyWhenTheOwnerIsMarkedProducer) {
    DaoVORND_DECL_PRODUCCION dao;
    auto segunda = segundaConexion();
    // Only owners marked producer give a row, and declaration 1's owner, 12345678Z, is one of
    // them.
    const db::Recordset r = dao.LeerListaProductoresExportacion(1, *segunda);
    EXPECT_EQ(columnas(r), QStringList({"ID_SECPRODUCCION", "TX_CIFNIF_PRODUCTOR", "TX_NOMBRE_RS",
                                        "CD_PROVINCIA", "CD_MUNICIPIO", "TX_NVIAC", "TX_TVIA", "TX_NUMER",
                                        "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA", "TX_PLAN",
                                        "TX_PUER", "NU_POSTAL", "TX_TELEFONO", "CD_NATU_JURIDICA"}));
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r["TX_CIFNIF_PRODUCTOR"].str(), "12345678Z");
    EXPECT_EQ(r["TX_PLAN"].str(), "2");
    EXPECT_EQ(r["CD_NATU_JURIDICA"].str(), "2");
    // Declaration 2's owner gives no row.
    EXPECT_EQ(dao.LeerListaProductoresExportacion(2, *segunda).RecordCount(), 0);
}

TEST_F(FicheroProduccionTest, SuppliersOfTheWorkTableLines) {
    // The supplier export reads the lines of the work table this call builds.
    crearTemp3ADetalle();
    DaoVORND_DECL_PRODUCCION dao;
    auto segunda = segundaConexion();
    const db::Recordset r = dao.LeerListaProveedoresExportacion(1, *segunda);
    // The columns are compared with the shared list in columnas_fichero.
    EXPECT_EQ(columnas(r), columnas_fichero::Proveedores());
    // Receipt 5001 backs two lines of a supplier; the supplier of 5002 is not an owner.
    EXPECT_EQ(columna(r, "NU_REFERENCIA"), QStringList({"5001", "5001"}));
    // Unlike the stock owner export, which keeps an orphan row with empty columns, a supplier that
    // is not an owner gives no row here.
    EXPECT_EQ(r["TX_NOMBRE"].str(), "Viticultores Unidos");
    EXPECT_EQ(r["TX_KMT"].str(), "3");
    EXPECT_EQ(r["CD_NATU_JURIDICA"].str(), "4");
    // No line of declaration 2 names a receipt, so it has no suppliers.
    EXPECT_EQ(dao.LeerListaProveedoresExportacion(2, *segunda).RecordCount(), 0);
}

} // namespace
