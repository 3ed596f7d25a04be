/*
 * Builds the wine-sector fixture: a writable copy of the installation database seeded with owners,
 * wineries, a stock declaration, the 2030 production catalogue, two production declarations with
 * their annex products and lines, and three receipts. SetUp gives the global DAO the connection
 * and the temporary directory before creating the common data object. When built for a server, it
 * copies the whole file to a fresh schema and points both the fixture and the DAO at it. TearDown
 * releases the data object, the DAO, the connection and the schema in that order. The helpers read
 * through whichever connection is current.
 */
#include "FixtureVino.h"

#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"

#include <QFile>

void VinoTest::SetUp() {
    ruta = dir.filePath("Vorn.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
    // Gives the owner read and write access whatever mode the source file had, since the tests
    // write to it.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    cx = db::Connection::open(ruta, ClaveBaseDatos());
    gDatos = std::make_unique<cClaseDatosDAO>();
    gDatos->setConexion(cx);
    // segundaConexion reads this directory back to open the same file a second time.
    gDatos->setDirectorio(dir.path());
    gDataComun = std::make_unique<cDataComun>();

    // The rows use positional VALUES, so they depend on the column order of the installed tables.
    // Quantities such as '100,5' on receipts are text with a decimal comma. Receipt 3 belongs to
    // campaign 2029, not 2030.
    sql("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('12345678Z', 'Bodegas Ribera SA', 'CL', 'Real', "
        "'5', 'B', "
        "'', '', '', '', '2', 'A', 38, 1, 38001, '922000000', '2', 1, 0, 0);"
        "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('X1234567L', 'Almacenes Norte', 'AV', 'Mayor', "
        "'', '', '', "
        "'', '', '', '', '', 38, 2, 38120, '', '1', 0, 1, 0);"
        "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('B12345674', 'Viticultores Unidos', '', 'Camino "
        "Viejo', '', "
        "'', '3', '', '', '', '', '', 6, 1, 6001, '600000000', '4', 0, 0, 1);"
        "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('O''Neill', 'Pagos O''Neill', '', '', '', '', '', "
        "'', '', "
        "'', '', '', 38, 1, 38001, '', '1', 1, 0, 1);"

        "INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (1, 38, 12, 'Bodega Ribera', 'Ribera', 'CL', 'Real', "
        "'5', '', '', "
        "'', '', '', '', '', 1, 38001, '922000001', 1, 2);"
        "INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (2, 6, 34, 'Bodega Llano', '', '', 'Llano', '', '', '', "
        "'', '', "
        "'', '', '', 1, 6001, '', 0, 0);"

        "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (951, 'Vino tinto', 2030, 2, 1, '');"
        "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (952, 'Vino blanco', 2030, 1, 1, '');"
        "INSERT INTO VORND_DECL_EXISTENCIAS VALUES (1, 1, 'X1234567L', 2030, '2031-07-31 00:00:00', "
        "'Malvera');"
        "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS VALUES (1, 1, 951, 12.5, 0, 3, 'Crianza');"
        "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS VALUES (2, 1, 952, 0, 0, 40.26, '');"

        // Production catalogue of 2030: Cuadro E products, annex products, types of vineyard.
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (901, 'Vino con DOP', 2030, 0, 0, 1, '301');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (902, 'Mosto Concentrado', 2030, 0, 0, 6, '306');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (903, 'Zumo de Uva', 2030, 0, 0, 7, '307');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (904, 'Mosto Concentrado Rectificado', 2030, 0, 0, 8, "
        "'308');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (905, 'Mosto concentrado', 2030, 0, 0, 9, '309');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (911, 'Uva propia', 2030, 1, 0, 0, '401');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (912, 'Uva comprada', 2030, 2, 0, 0, '402');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (913, 'Mosto comprado', 2030, 3, 0, 0, '403');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (914, 'Otros destinos', 2030, 4, 0, 10, 'N/D');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (915, 'Uva de otra declaracion', 2030, 5, 0, 0, '405');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (921, 'Viñedo DOP', 2030, 0, 1, 0, '501');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (922, 'Viñedo IGP', 2030, 0, 2, 0, '502');"
        "INSERT INTO VORNP_DECL_PROD_PRODUCTOS VALUES (923, 'Fuera del anexo', 2030, 0, 3, 11, '503');"

        "INSERT INTO VORND_DECL_PRODUCCION VALUES (1, 1, '12345678Z', 2030, '2031-01-15 00:00:00', "
        "'Malvera', "
        "'DO Malvera', 'R-77');"
        "INSERT INTO VORND_DECL_PRODUCCION VALUES (2, 2, 'X1234567L', 2030, '2031-01-20 00:00:00', 'Llano', "
        "'', '');"
        "INSERT INTO VORNR_DECL_PROD_PRODUCTOS VALUES (1, 1, 901, 0, 0, 0, 100, 20, 30);"
        "INSERT INTO VORNR_DECL_PROD_PRODUCTOS VALUES (2, 1, 902, 1234.5, 0, 0, 0, 0, 0);"
        "INSERT INTO VORNR_DECL_PROD_PRODUCTOS VALUES (3, 1, 904, 7.25, 0, 0, 0, 0, 0);"
        "INSERT INTO VORNR_DECL_PROD_PRODUCTOS VALUES (4, 1, 905, 999, 0, 0, 0, 0, 0);"
        "INSERT INTO VORNR_DECL_PROD_PRODUCTOS VALUES (5, 2, 901, 0, 0, 0, 5, 0, 0);"
        "INSERT INTO VORNR_DECL_PROD_PRODUCTOS VALUES (6, 2, 914, 3, 0, 0, 0, 0, 0);"
        "INSERT INTO VORND_DECL_PROD_3A VALUES (1, 1, 911);"
        "INSERT INTO VORND_DECL_PROD_3A VALUES (2, 1, 912);"
        "INSERT INTO VORND_DECL_PROD_3A VALUES (3, 1, 913);"
        "INSERT INTO VORND_DECL_PROD_3A VALUES (4, 2, 914);"
        "INSERT INTO VORND_DECL_PROD_3A VALUES (5, 2, 915);"

        "INSERT INTO VORND_DECL_PROD_3B VALUES (1, 2030, 5001, 'B12345674', 1, '100,5', 38, 921, 80.5, "
        "'2030-10-01 00:00:00', 'Malvera', 7);"
        "INSERT INTO VORND_DECL_PROD_3B VALUES (2, 2030, 5002, 'A58818501', 2, '50', 6, 922, 60, "
        "'2030-10-02 00:00:00', 'Llano', 8);"
        "INSERT INTO VORND_DECL_PROD_3B VALUES (3, 2029, 5003, 'O''Neill', 1, '10', 38, 921, 70, "
        "'2029-10-03 00:00:00', 'Malvera', NULL);");

    // Annex lines: 11 of 912 and 12 of 913 in declaration 1, 1 of 914 and 2 of 915 in
    // declaration 2. Each line holds 1 + 2 + 3 hl on 0,5 ha.
    QString lineas;
    // Shared by the lambda and bumped once per line, so the lines get ids 1–11 (912), 12–23 (913),
    // 24 (914) and 25–26 (915).
    int rowid = 0;
    // codprod and ref are spliced without quotes, so passing "NULL" stores an SQL NULL. nif and
    // provincia are quoted. The first .arg fills both %1 slots with the same id. The final
    // multi-argument .arg fills %4–%7 in one pass, so text inside a value is never taken as a
    // later placeholder.
    const auto linea = [&](int decl, int producto, const QString& codprod, const QString& nif,
                           const QString& ref, const QString& provincia) {
        ++rowid;
        lineas += QStringLiteral(
                      "INSERT INTO VORND_DECL_PROD_3A_DETALLE VALUES (%1, %2, %3, %1, %4, 1, 2, 3, 12, 0.5, "
                      "921, 'Proveedor %5', '%5', %6, '%7');")
                      .arg(rowid)
                      .arg(decl)
                      .arg(producto)
                      .arg(codprod, nif, ref, provincia);
    };
    // Lines with i 0 and 1 take ref 1 (receipt 5001); the other nine have none.
    for (int i = 0; i < 11; ++i)
        linea(1, 912, "1", "B12345674", i < 2 ? "1" : "NULL", "38");
    // Only the first line takes ref 2 (receipt 5002), and only the twelfth (i == 11) has a NULL
    // code, which is the line without a designation.
    for (int i = 0; i < 12; ++i)
        linea(1, 913, i == 11 ? "NULL" : "2", "A58818501", i == 0 ? "2" : "NULL", "6");
    linea(2, 914, "7", "B12345674", "NULL", "38");
    linea(2, 915, "1", "B12345674", "NULL", "38");
    linea(2, 915, "1", "B12345674", "NULL", "38");
    // All the annex lines go in as one script after the loops have built it.
    sql(lineas);
#ifdef VORN_PRUEBA_EN_SERVIDOR
    // The same world on a server: every test below works on it.
    VORN_SIN_SERVIDOR_SALTA();
    // The file is filled first and then copied as it stands, so the server schema starts with
    // exactly the same rows.
    esquema = std::make_unique<prueba::EsquemaServidor>();
    db::copyFileToServer(*cx, esquema->cx());
    cx = esquema->conectar();
    // The DAO is repointed as well; otherwise calls made through it would still read the local
    // file.
    gDatos->setConexion(cx);
#endif
}

// The DAO goes before cx, and the schema is released only after the connection opened on it.
void VinoTest::TearDown() {
    gDataComun.reset();
    gDatos.reset();
    cx.reset();
    esquema.reset();
}

// at(0, 0) is the first column of the first row. A NULL cell is returned as it is, so callers can
// tell it from the default Valor given when there is no row.
Valor VinoTest::valor(const QString& consulta) {
    const db::Recordset r = cx->query(consulta);
    return r.RecordCount() ? r.at(0, 0) : Valor(); // Empty: no row, as opposed to a Null value
}

// Always a new connection, separate from cx. On a server it opens another connection to the
// schema; otherwise it reopens Vorn.mdb in the directory given to the DAO, with the same key.
std::unique_ptr<db::Connection> VinoTest::segundaConexion() {
    if (esquema) return esquema->conectar();
    return db::Connection::open(RutaFichero(gDatos->Directorio(), "Vorn.mdb"), ClaveBaseDatos());
}

// Rows of type 402 stand for the 912 lines and rows of type 403 for the 913 lines. For 912, i 0
// and 1 carry 5001, and later ones get 1 - i (i = 2 gives -1, i = 10 gives -9), with NU_SECUENCIAL
// 1–11. For 913, i = 0 carries 5002, later ones get -i, the last lands on sheet 2, and
// NU_SECUENCIAL runs 12–23.
void VinoTest::crearTemp3ADetalle() {
    // As the production file leaves it for declaration 1: the lines of 912 on sheet 1 (the
    // first two with receipt 5001, the rest with provisional numbers), those of 913 on sheets
    // 1 and 2 (the first with receipt 5002).
    QString s =
        "CREATE TABLE temp_3A_DETALLE (ID_TIPO_PRODUCCION INTEGER, ID_SECPRODUCCION INTEGER, NU_IMPRESO "
        "INTEGER, "
        "CD_DENOMIPROD TEXT(200), NU_CANTINTOS TEXT(100), NU_CANROSADO TEXT(100), NU_CANBLANCO TEXT(100), "
        "NU_SUPERFICIE TEXT(100), TX_NOMBRE TEXT(200), TX_CIFNIF TEXT(10), NU_REFERENCIA INTEGER, "
        "CD_PROVINCIA_PROV INTEGER, TX_CODIGO TEXT(10), NU_TIPO_ORIGEN INTEGER, NU_SECUENCIAL INTEGER);";
    for (int i = 0; i < 11; ++i)
        s += QStringLiteral(
                 "INSERT INTO temp_3A_DETALLE VALUES (402, 1, 1, 'Uva para vinificación', '1', '2', '3', "
                 "'0,5', 'Proveedor B12345674', 'B12345674', %1, '38', '', 1, %2);")
                 .arg(i < 2 ? 5001 : 1 - i)
                 .arg(i + 1);
    for (int i = 0; i < 12; ++i)
        s += QStringLiteral(
                 "INSERT INTO temp_3A_DETALLE VALUES (403, 1, %1, 'Mosto de uva', '1', '2', '3', '0,5', "
                 "'Proveedor A58818501', 'A58818501', %2, '6', '', 1, %3);")
                 .arg(i < 11 ? 1 : 2)
                 .arg(i == 0 ? 5002 : -i)
                 .arg(12 + i);
    sql(s);
}

// Field names in the order the recordset gives its fields.
QStringList VinoTest::columnas(const db::Recordset& r) {
    QStringList out;
    for (const auto& f : r.fields())
        out << f.name;
    return out;
}

// Rewinds before reading, so every row is listed however far the recordset was moved; a recordset
// with no rows gives an empty list.
QStringList VinoTest::columna(db::Recordset r, const QString& campo) {
    QStringList out;
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext())
        out << r[campo].str();
    return out;
}
