/*
 * Tests for the owner and winery data access objects, run against the wine fixture's database and
 * its seeded rows. Each test starts from a valid entity made by propietario or bodega, changes it,
 * and checks the DAO's results: insert/read/update/delete round trips, how nulls read back, the
 * text and order of Validar's messages, the role-filtered and search lists, and counts of linked
 * declarations. Descriptions such as "Malvera" come from the fixture's lookup data, not from the
 * entity.
 */
#include "FixtureVino.h"

#include "data/wine/DaoVORND_DECL_EXIST_BODEGAS.h"
#include "data/wine/DaoVORND_DECL_EXIST_PROPIETARIOS.h"

namespace {

using PropietariosTest = VinoTest;

// Every message Validar returns ends in CRLF, so the expected fault strings are built by appending
// this.
const QString kCrLf = QStringLiteral("\r\n");

// A valid owner: every required field is filled and only the storekeeper role is set, so Validar
// returns "" for it. The fault cases each break one thing from this starting point.
entVORND_DECL_EXIST_PROPIETARIOS propietario(const QString& nif) {
    entVORND_DECL_EXIST_PROPIETARIOS e;
    e.fld_TX_CIFNIF = nif;
    e.fld_TX_NOMBRE_RS = "Cosecheros del Sur";
    e.fld_TX_TVIA = "PZ";
    e.fld_TX_NVIAC = "Mayor";
    e.fld_TX_NUMER = "3";
    e.fld_TX_ESCA = "2";
    // Province 38 with municipality 3 reads back as "Malvera" / "Torcal de Malvera".
    e.fld_CD_PROVINCIA = 38;
    e.fld_CD_MUNICIPIO = 3;
    e.fld_NU_POSTAL = 38130;
    e.fld_TX_TELEFONO = "922111222";
    // Legal type "4" reads back as "Sociedad cooperativa".
    e.fld_ID_TIPOJURIDICO = "4";
    e.fld_LG_ALMACENISTA = true;
    return e;
}

TEST_F(PropietariosTest, OwnerRoundTripWithDescriptionsAndAddress) {
    DaoVORND_DECL_EXIST_PROPIETARIOS dao;
    entVORND_DECL_EXIST_PROPIETARIOS e = propietario("Y1234567X");
    ASSERT_TRUE(dao.Insertar(e));

    auto leido = dao.Leer("Y1234567X");
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->fld_TX_NOMBRE_RS, "Cosecheros del Sur");
    EXPECT_EQ(leido->fld_NU_POSTAL, 38130);
    EXPECT_TRUE(leido->fld_LG_ALMACENISTA);
    EXPECT_FALSE(leido->fld_LG_PRODUCTOR);
    EXPECT_EQ(leido->fld_D_PROVINCIA(), "Malvera");
    EXPECT_EQ(leido->fld_D_MUNICIPIO(), "Torcal de Malvera");
    EXPECT_EQ(leido->fld_D_TIPOJURIDICO(), "Sociedad cooperativa");
    // The address is built from the via type ("PZ" becomes "Plaza"), the street name, "Nº" plus
    // the number and "Esc." plus the staircase.
    EXPECT_EQ(leido->Domicilio(), "Plaza Mayor, Nº 3 Esc. 2");

    leido->fld_TX_NOMBRE_RS = "Cosecheros del Norte";
    leido->fld_LG_PROVEEDOR = true;
    EXPECT_TRUE(dao.Actualizar(*leido));
    EXPECT_EQ(dao.Leer("Y1234567X")->fld_TX_NOMBRE_RS, "Cosecheros del Norte");
    EXPECT_TRUE(dao.Leer("Y1234567X")->fld_LG_PROVEEDOR);

    // Borrar and Actualizar return false when no row has that NIF, so a second delete and an
    // update of the deleted owner both fail.
    EXPECT_TRUE(dao.Borrar("Y1234567X"));
    EXPECT_FALSE(dao.Leer("Y1234567X").has_value());
    EXPECT_FALSE(dao.Borrar("Y1234567X"));
    EXPECT_FALSE(dao.Actualizar(e));
}

// The seeded owner "O'Neill" is found by Leer, and the injection-shaped NIF matches nothing. Both
// results show the NIF is handled as a value, not spliced into the SQL text.
TEST_F(PropietariosTest, AnApostropheInTheTaxIdentifierIsFoundNotAnSqlError) {
    DaoVORND_DECL_EXIST_PROPIETARIOS dao;
    const auto e = dao.Leer("O'Neill");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fld_TX_NOMBRE_RS, "Pagos O'Neill");
    EXPECT_FALSE(dao.Leer("x' OR '1'='1").has_value());
    // Raw SQL needs the quote doubled. This row links one stock declaration to the owner for
    // GetNumDeclaracionesAsoc.
    sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (7, 2, 'O''Neill', 2030, NULL, '');");
    EXPECT_EQ(dao.GetNumDeclaracionesAsoc("O'Neill"), 1);
    EXPECT_TRUE(dao.Actualizar(*e));
    EXPECT_TRUE(dao.Borrar("O'Neill"));
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM VORND_DECL_EXIST_PROPIETARIOS WHERE TX_CIFNIF = 'O''Neill'").toInt32(),
        0);
}

// The first owner has padded text and no address, province, municipality or legal type. The second
// has null roles but a province.
TEST_F(PropietariosTest, NullRulesOfTheOwnerRead) {
    sql("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, LG_PRODUCTOR, LG_ALMACENISTA, "
        "LG_PROVEEDOR) "
        "VALUES ('Z1234567R', '  Con espacios  ', 1, 0, 0);"
        "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, CD_PROVINCIA, CD_MUNICIPIO, NU_POSTAL) "
        "VALUES ('SINROL', 38, 1, 1);");
    DaoVORND_DECL_EXIST_PROPIETARIOS dao;
    const auto e = dao.Leer("Z1234567R");
    ASSERT_TRUE(e.has_value());
    // Text fields are trimmed on read.
    EXPECT_EQ(e->fld_TX_NOMBRE_RS, "Con espacios");
    EXPECT_EQ(e->fld_TX_TVIA, "");
    // Null numeric codes read as 0. Their descriptions and the address then read as empty strings.
    EXPECT_EQ(e->fld_CD_PROVINCIA, 0);
    EXPECT_EQ(e->fld_CD_MUNICIPIO, 0);
    EXPECT_EQ(e->fld_NU_POSTAL, 0);
    EXPECT_EQ(e->fld_D_PROVINCIA(), "");
    EXPECT_EQ(e->fld_D_TIPOJURIDICO(), "");
    EXPECT_EQ(e->Domicilio(), "");
    // Null roles read as roles not held, so the owner still opens and prints; saving it asks
    // for a role.
    const auto sinRol = dao.Leer("SINROL");
    ASSERT_TRUE(sinRol.has_value());
    EXPECT_FALSE(sinRol->fld_LG_PRODUCTOR);
    EXPECT_FALSE(sinRol->fld_LG_ALMACENISTA);
    EXPECT_FALSE(sinRol->fld_LG_PROVEEDOR);
    EXPECT_EQ(sinRol->fld_CD_PROVINCIA, 38);
    EXPECT_TRUE(dao.Validar(*sinRol).contains("Debe seleccionar algún tipo"));
}

// Validar reports faults in a fixed order: empty NIF, NIF algorithm, name, province, municipality,
// legal type, role. An empty entity gets all seven.
TEST_F(PropietariosTest, OwnerFaultsInTheirOrder) {
    const QString nifVacio = "El campo TX_CIFNIF debe estar relleno. Debe introducir el TX_CIFNIF." + kCrLf;
    const QString algoritmo = "El campo N.I.F./C.I.F. no cumple el algoritmo." + kCrLf;
    const QString nombre =
        "El campo TX_NOMBRE_RS con el Nombre o razón social no puede estar en blanco." + kCrLf;
    const QString provincia = "Debe introducir la provincia" + kCrLf;
    const QString municipio = "Debe introducir el municipio" + kCrLf;
    const QString tipo = "Debe introducir el tipo jurídico" + kCrLf;
    const QString rol = "Debe seleccionar algún tipo, Propietario Productor o Propietario Almacenista o "
                        "Proveedor, o varios tipos." +
                        kCrLf;

    struct Caso {
        const char* nombre;
        std::function<void(entVORND_DECL_EXIST_PROPIETARIOS&)> cambio;
        QString faltas;
    };
    // Each case's expected text is the exact concatenation of its faults, so a wrong order fails
    // the test just as a missing fault does.
    const std::vector<Caso> casos = {
        {"valido", [](auto&) {}, ""},
        {"todo vacio", [](auto& e) { e = entVORND_DECL_EXIST_PROPIETARIOS(); },
         nifVacio + algoritmo + nombre + provincia + municipio + tipo + rol},
        {"nif mal", [](auto& e) { e.fld_TX_CIFNIF = "12345678A"; }, algoritmo},
        {"nombre en blanco", [](auto& e) { e.fld_TX_NOMBRE_RS = "   "; }, nombre},
        {"sin municipio ni tipo",
         [](auto& e) {
             // A municipality of -1 and a legal type that is only a space both count as not given.
             e.fld_CD_MUNICIPIO = -1;
             e.fld_ID_TIPOJURIDICO = " ";
         },
         municipio + tipo},
        {"solo proveedor",
         [](auto& e) {
             // The supplier role on its own meets the role rule.
             e.fld_LG_ALMACENISTA = false;
             e.fld_LG_PROVEEDOR = true;
         },
         ""},
        {"sin rol", [](auto& e) { e.fld_LG_ALMACENISTA = false; }, rol},
    };
    DaoVORND_DECL_EXIST_PROPIETARIOS dao;
    for (const auto& c : casos) {
        // A fresh "12345678Z" owner for each case, so one case's change never leaks into the next.
        // That NIF passes the algorithm check, while "12345678A" fails it.
        entVORND_DECL_EXIST_PROPIETARIOS e = propietario("12345678Z");
        c.cambio(e);
        EXPECT_EQ(dao.Validar(e), c.faltas) << c.nombre;
    }
}

TEST_F(PropietariosTest, OwnerListsByRole) {
    DaoVORND_DECL_EXIST_PROPIETARIOS dao;
    struct Caso {
        const char* nombre;
        db::Recordset lista;
        QStringList nifs;
    };
    // The recordsets are all fetched while the vector is built, before any check runs. LeerLista
    // gives the same owners as LeerListaPropietarios and leaves out the supplier-only "B12345674".
    const std::vector<Caso> casos = {
        {"LeerLista", dao.LeerLista(), {"12345678Z", "O'Neill", "X1234567L"}},
        {"LeerListaPropietarios", dao.LeerListaPropietarios(), {"12345678Z", "O'Neill", "X1234567L"}},
        {"LeerListaProveedores", dao.LeerListaProveedores(), {"B12345674", "O'Neill"}},
        {"LeerListaProductores", dao.LeerListaProductores(), {"12345678Z", "O'Neill"}},
        {"LeerListaAlmacenistas", dao.LeerListaAlmacenistas(), {"X1234567L"}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(columna(c.lista, "TX_CIFNIF"), c.nifs) << c.nombre;
        // All five owner lists share one set of 20 columns.
        EXPECT_EQ(c.lista.fieldCount(), 20) << c.nombre;
    }

    // The search list has just a name and a NIF column, and its rows are expected in name order.
    const db::Recordset busqueda = dao.LeerListaBusqueda();
    EXPECT_EQ(columnas(busqueda), QStringList({"Propietario", "CIFNIF"}));
    EXPECT_EQ(columna(busqueda, "Propietario"),
              QStringList({"Almacenes Norte", "Bodegas Ribera SA", "Pagos O'Neill"}));
    EXPECT_EQ(columna(dao.LeerListaBusquedaProductores(), "CIFNIF"), QStringList({"12345678Z", "O'Neill"}));
    EXPECT_EQ(columna(dao.LeerListaBusquedaProveedores(), "Propietario"),
              QStringList({"Pagos O'Neill", "Viticultores Unidos"}));
}

TEST_F(PropietariosTest, StockDeclarationsOfAnOwner) {
    DaoVORND_DECL_EXIST_PROPIETARIOS dao;
    EXPECT_EQ(dao.GetNumDeclaracionesAsoc("X1234567L"), 1);
    EXPECT_EQ(dao.GetNumDeclaracionesAsoc("12345678Z"), 0); // production declarations are not counted
    // An empty NIF matches no owner and counts 0.
    EXPECT_EQ(dao.GetNumDeclaracionesAsoc(""), 0);
}

using BodegasTest = VinoTest;

// A valid winery with the given code. Province 38 with municipality 4 reads as "Axarca", and via
// type "CR" with km and plan builds the address.
entVORND_DECL_EXIST_BODEGAS bodega(int id) {
    entVORND_DECL_EXIST_BODEGAS e;
    e.fld_ID_NIDPB = id;
    e.fld_CD_PROVINCIA = 38;
    e.fld_CD_NUMERO_KEV = 99;
    e.fld_TX_NOMBRE_RS = "Bodega Nueva";
    e.fld_TX_ROTULO = "Nueva";
    e.fld_TX_TVIA = "CR";
    e.fld_TX_NVIAC = "de la Costa";
    e.fld_TX_KMT = "4";
    e.fld_TX_PLAN = "1";
    e.fld_CD_MUNICIPIO = 4;
    e.fld_NU_POSTAL = 38140;
    e.fld_LG_BODEGA = true;
    e.fld_NU_INDUSTRIAS = 0;
    return e;
}

TEST_F(BodegasTest, WineryRoundTripByCodeAndByRegisterNumber) {
    DaoVORND_DECL_EXIST_BODEGAS dao;
    // The fixture holds wineries 1 and 2, so the next free code is 3.
    const int16_t id = dao.GetSiguienteIdSecBodegas();
    EXPECT_EQ(id, 3);
    ASSERT_TRUE(dao.Insertar(bodega(id)));

    auto e = dao.Leer(id);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fld_TX_NOMBRE_RS, "Bodega Nueva");
    EXPECT_TRUE(e->fld_LG_BODEGA);
    EXPECT_EQ(e->fld_D_PROVINCIA(), "Malvera");
    EXPECT_EQ(e->fld_D_MUNICIPIO(), "Axarca");
    EXPECT_EQ(e->Domicilio(), "Carretera de la Costa Km. 4, Plan. 1");
    // LeerKEV looks a winery up by province and K.E.V. number rather than by code.
    EXPECT_EQ(dao.LeerKEV(38, 99)->fld_ID_NIDPB, id);
    EXPECT_FALSE(dao.LeerKEV(38, 98).has_value());

    e->fld_NU_INDUSTRIAS = 5;
    EXPECT_TRUE(dao.Actualizar(*e));
    EXPECT_EQ(dao.Leer(id)->fld_NU_INDUSTRIAS, 5);
    EXPECT_TRUE(dao.Borrar(id));
    EXPECT_FALSE(dao.Leer(id).has_value());
    EXPECT_FALSE(dao.Borrar(id));
    // Once the row is deleted, Actualizar finds nothing to change and returns false.
    EXPECT_FALSE(dao.Actualizar(*e));

    // Nulls read as "none given": 0 for the postal code, -1 for the industries (which Validar asks for).
    sql("UPDATE VORND_DECL_EXIST_BODEGAS SET NU_POSTAL = NULL WHERE ID_NIDPB = 2");
    EXPECT_EQ(dao.Leer(2)->fld_NU_POSTAL, 0);
    sql("UPDATE VORND_DECL_EXIST_BODEGAS SET NU_INDUSTRIAS = NULL WHERE ID_NIDPB = 2");
    EXPECT_EQ(dao.Leer(2)->fld_NU_INDUSTRIAS, -1);
}

TEST_F(BodegasTest, WineryFaultsInTheirOrder) {
    const QString codigo =
        "El campo Código de Bodega debe ser mayor que cero. Debe introducir Código de Bodega." + kCrLf;
    const QString kev =
        "El campo Número K.E.V debe ser mayor que cero. Debe introducir Número K.E.V." + kCrLf;
    const QString nombre = "El campo Nombre o razón social no puede estar en blanco." + kCrLf;
    const QString provincia = "Debe introducir la provincia" + kCrLf;
    const QString municipio = "Debe introducir el municipio" + kCrLf;
    const QString industrias = "Debe introducir el nº de industrias" + kCrLf;
    struct Caso {
        const char* nombre;
        std::function<void(entVORND_DECL_EXIST_BODEGAS&)> cambio;
        QString faltas;
    };
    // The empty winery gets five faults, but not the industries one. That message appears only for
    // the -1 that a null reads as.
    const std::vector<Caso> casos = {
        {"valida", [](auto&) {}, ""},
        {"vacia", [](auto& e) { e = entVORND_DECL_EXIST_BODEGAS(); },
         codigo + kev + nombre + provincia + municipio},
        {"industrias negativas", [](auto& e) { e.fld_NU_INDUSTRIAS = -1; }, industrias},
        {"kev y municipio",
         [](auto& e) {
             // A K.E.V. number or municipality of 0 counts as not given.
             e.fld_CD_NUMERO_KEV = 0;
             e.fld_CD_MUNICIPIO = 0;
         },
         kev + municipio},
    };
    DaoVORND_DECL_EXIST_BODEGAS dao;
    for (const auto& c : casos) {
        // Code 9 is above zero, so the code check passes in every case except "vacia".
        entVORND_DECL_EXIST_BODEGAS e = bodega(9);
        c.cambio(e);
        EXPECT_EQ(dao.Validar(e), c.faltas) << c.nombre;
    }
}

TEST_F(BodegasTest, DeclarationsOfAWinery) {
    DaoVORND_DECL_EXIST_BODEGAS dao;
    // Winery 1 already has one production declaration in the fixture. This insert raises its count
    // to 2.
    sql("INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB) VALUES (9, 1);");
    EXPECT_EQ(dao.GetNumDeclaracionesProdAsoc(1), 2);
    EXPECT_EQ(dao.GetNumDeclaracionesProdAsoc(2), 1);
    EXPECT_EQ(dao.GetNumDeclaracionesExistenciasAsoc(1), 1);
    EXPECT_EQ(dao.GetNumDeclaracionesExistenciasAsoc(2), 0);
    // An unknown code such as -1 counts 0.
    EXPECT_EQ(dao.GetNumDeclaracionesProdAsoc(-1), 0);
}

TEST_F(BodegasTest, WineryListsShowTheRegisterNumber) {
    DaoVORND_DECL_EXIST_BODEGAS dao;
    EXPECT_EQ(columna(dao.LeerLista(), "ID_NIDPB"), QStringList({"1", "2"}));

    const db::Recordset principal = dao.LeerListaPrincipal();
    EXPECT_EQ(columnas(principal), QStringList({"codigo", "matricula_kev", "Bodega", "rotulo"}));
    // The register number is the two-digit province, a slash and the K.E.V. number padded to five
    // digits. The main list is ordered by this number, so winery 2 comes before winery 1.
    EXPECT_EQ(columna(principal, "matricula_kev"), QStringList({"06/00034", "38/00012"}));
    EXPECT_EQ(columna(principal, "codigo"), QStringList({"2", "1"}));

    const db::Recordset busqueda = dao.LeerListaBusqueda();
    EXPECT_EQ(columnas(busqueda), QStringList({"Matrícula", "Bodega", "Código"}));
    // The search list is ordered by winery name.
    EXPECT_EQ(columna(busqueda, "Bodega"), QStringList({"Bodega Llano", "Bodega Ribera"}));
}

} // namespace
