/*
 * Exercises the receipt DAO behind the 3B annex. It covers the read, write and delete cycle, the
 * look-up by reference number and validation. It also covers the main list filtered by link state
 * and the queries for the printed form and the export file. A receipt counts as used when a line
 * of VORND_DECL_PROD_3A_DETALLE names it through ID_SECREFERENCIA; with descriptions the list
 * gives one row per such line, so a receipt on two lines appears twice. The fixture holds receipts
 * 1 to 3, and receipt 3 (reference 5003, supplier O'Neill, campaign 2029) is named by no line.
 */
#include "FixtureVino.h"

#include "data/wine/DaoVORND_DECL_PROD_3B.h"

namespace {

using JustificantesTest = VinoTest;

const QString kCrLf = QStringLiteral("\r\n");

// Builds a receipt that passes validation, with reference 6001, which no fixture receipt uses, and
// a quoted NIF; the quantity is text with a decimal comma.
entVORND_DECL_PROD_3B justificante(int id) {
    entVORND_DECL_PROD_3B e;
    e.fld_ID_SECREFERENCIA = id;
    e.fld_NU_CAMP = 2030;
    e.fld_NU_REFERENCIA = 6001;
    e.fld_TX_CIFNIF = "O'Neill";
    e.fld_ID_CODPROD = 2;
    e.fld_NU_CANTIDAD = "12,5";
    e.fld_CD_PROVINCIA = 12;
    e.fld_ID_TIPO_PRODUCTO = 922;
    e.fld_NU_RENDIMIENTO = 55.5;
    e.fld_FH_FIRMA = QDateTime(QDate(2030, 9, 30), QTime(0, 0), Qt::UTC);
    e.fld_TX_LUGAR = "Caldeña";
    e.fld_NU_DOCUMENTO = 14;
    return e;
}

TEST_F(JustificantesTest, ReceiptRoundTripAndLookUpByReference) {
    DaoVORND_DECL_PROD_3B dao;
    const int16_t id = dao.GetSiguienteIdSecReferencia();
    // Fixture receipts end at 3, so the next number is 4.
    EXPECT_EQ(id, 4);
    ASSERT_TRUE(dao.Insertar(justificante(id)));
    auto e = dao.Leer(id);
    ASSERT_TRUE(e.has_value());
    // The quantity comes back as the same text, not as a reformatted number.
    EXPECT_EQ(e->fld_NU_CANTIDAD, "12,5");
    EXPECT_EQ(e->fld_TX_CIFNIF, "O'Neill");
    EXPECT_EQ(e->fld_NU_RENDIMIENTO, 55.5);
    EXPECT_EQ(e->fld_NU_DOCUMENTO, 14);
    // LeerNReferencia looks up by NU_REFERENCIA and gives an empty optional for a reference that
    // no receipt has.
    EXPECT_EQ(dao.LeerNReferencia(6001)->fld_ID_SECREFERENCIA, id);
    EXPECT_FALSE(dao.LeerNReferencia(6002).has_value());

    e->fld_NU_CANTIDAD = "13";
    EXPECT_TRUE(dao.Actualizar(*e));
    EXPECT_EQ(dao.Leer(id)->fld_NU_CANTIDAD, "13");
    EXPECT_TRUE(dao.Borrar(id));
    EXPECT_FALSE(dao.Leer(id).has_value());
    EXPECT_FALSE(dao.Borrar(id));
    EXPECT_FALSE(dao.Actualizar(*e));

    // A missing document number reads 0.
    EXPECT_EQ(dao.Leer(3)->fld_NU_DOCUMENTO, 0);
}

TEST_F(JustificantesTest, AReceiptWithoutDateOfSignatureOpensAndIsAskedForTheDate) {
    DaoVORND_DECL_PROD_3B dao;
    sql("UPDATE VORND_DECL_PROD_3B SET FH_FIRMA = NULL WHERE ID_SECREFERENCIA = 3");
    // Both readers must load a receipt whose date is NULL and give it the zero date, which Validar
    // then reports as a missing date.
    for (const auto& leido : {dao.Leer(3), dao.LeerNReferencia(5003)}) {
        ASSERT_TRUE(leido.has_value());
        EXPECT_EQ(leido->fld_NU_REFERENCIA, 5003);
        EXPECT_EQ(leido->fld_TX_CIFNIF, "O'Neill");
        EXPECT_EQ(leido->fld_FH_FIRMA, vino::FechaCero());
        EXPECT_TRUE(dao.Validar(*leido).contains("Debe introducir Fecha de firma del justificante."));
    }
}

TEST_F(JustificantesTest, ReceiptFaultsInTheirOrder) {
    const QStringList todas = {
        "Error al generar el valor del campo ID_SECREFERENCIA.",
        "Debe introducir el año de campaña.",
        "Debe introducir el Nº de Referencia del justificante.",
        "Los datos del proveedor deben estar rellenos. Debe introducir el Cif/Nif del Proveedor y su nombre.",
        "Debe introducir Naturaleza del justificante.",
        "Debe introducir Cantidad para el justificante.",
        "Debe introducir la Provincia donde se ha obtenido el justificante",
        "Debe introducir Tipo de Viñedo.",
        "Debe introducir Rendimiento del justificante.",
        "Debe introducir Lugar.",
        "Debe introducir Fecha de firma del justificante.",
    };
    DaoVORND_DECL_PROD_3B dao;
    // The helper's receipt has no faults.
    EXPECT_EQ(dao.Validar(justificante(1)), "");
    // The default entity fails all eleven checks; joining with CR LF and adding one more gives
    // each message its own CR LF ending.
    EXPECT_EQ(dao.Validar(entVORND_DECL_PROD_3B()), todas.join(kCrLf) + kCrLf);
    entVORND_DECL_PROD_3B e = justificante(1);
    e.fld_TX_LUGAR = QString(51, 'x');
    e.fld_NU_RENDIMIENTO = -1;
    // A yield of -1 counts as missing (message 8), while a 51-character place passes the empty
    // check and fails only the length check, whose message follows the yield one.
    EXPECT_EQ(dao.Validar(e),
              todas[8] + kCrLf + "El campo Lugar de la Firma no puede tener longitud superior a 50." + kCrLf);
}

TEST_F(JustificantesTest, ListByLinkStateOncePerLineThatUsesTheReceipt) {
    DaoVORND_DECL_PROD_3B dao;
    struct Caso {
        const char* nombre;
        int32_t campana;
        bool descripciones;
        int estado;
        QString filtro, nif;
        QStringList ids;
    };
    // Campaign -1 and 0 both leave the campaign unfiltered here. The filtro case passes a
    // condition on the receipt table's columns, and the NIF filter matches the receipt's own NIF.
    // Without descriptions campaign and NIF are not applied and each receipt comes once, while the
    // link state still is applied.
    const std::vector<Caso> casos = {
        {"todos", -1, true, DaoVORND_DECL_PROD_3B::Todos, "", "", {"1", "1", "2", "3"}},
        {"no usados", 0, true, DaoVORND_DECL_PROD_3B::NoUsados, "", "", {"3"}},
        {"usados", 0, true, DaoVORND_DECL_PROD_3B::Usados, "", "", {"1", "1", "2"}},
        {"campana", 2029, true, DaoVORND_DECL_PROD_3B::Todos, "", "", {"3"}},
        {"filtro",
         0,
         true,
         DaoVORND_DECL_PROD_3B::Todos,
         "VORND_DECL_PROD_3B.NU_REFERENCIA > 5001",
         "",
         {"2", "3"}},
        {"nif", 0, true, DaoVORND_DECL_PROD_3B::Todos, "", "O'Neill", {"3"}},
        {"sin descripciones", 2029, false, DaoVORND_DECL_PROD_3B::Todos, "", "O'Neill", {"1", "2", "3"}},
        {"sin descripciones, no usados", 0, false, DaoVORND_DECL_PROD_3B::NoUsados, "", "", {"3"}},
    };
    for (const auto& c : casos) {
        const db::Recordset r = dao.LeerListaPrincipal(c.campana, c.descripciones, c.estado, c.filtro, c.nif);
        EXPECT_EQ(columna(r, "ID_SECREFERENCIA"), c.ids) << c.nombre;
    }

    // The used list with descriptions, first row receipt 1. The supplier, nature, province and
    // product type come as names, and the declaration whose line uses the receipt adds its number
    // and its owner's NIF as CifNifComprador.
    const db::Recordset r = dao.LeerListaPrincipal(0, true, DaoVORND_DECL_PROD_3B::Usados, "", "");
    EXPECT_EQ(columnas(r),
              QStringList({"ID_SECREFERENCIA", "NU_REFERENCIA", "NU_CAMP", "TX_CIFNIF", "Proveedor",
                           "ID_CODPROD", "Naturaleza", "NU_CANTIDAD", "CD_PROVINCIA", "Provincia",
                           "ID_TIPO_PRODUCTO", "Tipo_Producto", "NU_RENDIMIENTO", "FH_FIRMA", "TX_LUGAR",
                           "NU_DOCUMENTO", "ID_SECPRODUCCION_DECL", "CifNifComprador"}));
    EXPECT_EQ(r["Proveedor"].str(), "Viticultores Unidos");
    EXPECT_EQ(r["Naturaleza"].str(), "Uva para vinificación");
    EXPECT_EQ(r["Provincia"].str(), "Malvera");
    EXPECT_EQ(r["Tipo_Producto"].str(), "Viñedo DOP");
    // The yield is formatted with a decimal comma.
    EXPECT_EQ(r["NU_RENDIMIENTO"].str(), "80,5");
    EXPECT_EQ(r["ID_SECPRODUCCION_DECL"].str(), "1");
    EXPECT_EQ(r["CifNifComprador"].str(), "12345678Z");
    // The supplier of receipt 2 is not an owner: its row stays, with the owner's columns empty.
    EXPECT_EQ(r.at(2, r.fieldIndex("Proveedor")).str(), "");
    // Without descriptions only the receipt's twelve stored columns come back.
    EXPECT_EQ(dao.LeerListaPrincipal(0, false, DaoVORND_DECL_PROD_3B::Todos, "", "").fieldCount(), 12);
}

TEST_F(JustificantesTest, AReceiptNamedByAnyLineIsUsedForTheListAsForDeletingAndPrinting) {
    DaoVORND_DECL_PROD_3B dao;
    // Receipt numbers of the described list for a link state, over all campaigns.
    auto ids = [&dao](int estado) {
        return columna(dao.LeerListaPrincipal(0, true, estado, "", ""), "ID_SECREFERENCIA");
    };
    // Receipt 3 starts unlinked, so it is the only unused one.
    ASSERT_FALSE(dao.LeerVinculo(3));
    ASSERT_EQ(ids(DaoVORND_DECL_PROD_3B::NoUsados), QStringList{"3"});
    // A line of declaration 2 names receipt 3 under a product without its Anexo III row, and
    // declaration 2 has no buyer's NIF: the receipt is used all the same.
    sql("UPDATE VORND_DECL_PRODUCCION SET TX_CIFNIF = NULL WHERE ID_SECPRODUCCION = 2");
    // ROWID 900 keeps the new line clear of the fixture's line numbers.
    sql("INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_SECUENCIAL, "
        "ID_SECREFERENCIA) VALUES (900, 2, 999, 1, 3)");
    // The link needs only the line's ID_SECREFERENCIA, neither an annex row for its product nor a
    // buyer NIF on its declaration.
    ASSERT_TRUE(dao.LeerVinculo(3));
    EXPECT_EQ(ids(DaoVORND_DECL_PROD_3B::NoUsados), QStringList{});
    EXPECT_TRUE(ids(DaoVORND_DECL_PROD_3B::Usados).contains("3"));
    // Without descriptions each used receipt comes once, receipt 1 included.
    EXPECT_EQ(columna(dao.LeerListaPrincipal(0, false, DaoVORND_DECL_PROD_3B::Usados, "", ""), "ID_SECREFERENCIA"),
              QStringList({"1", "2", "3"}));
}

TEST_F(JustificantesTest, ReceiptsOfADeclarationForThePrintedForm) {
    DaoVORND_DECL_PROD_3B dao;
    // Receipts used by declaration 1's lines, one row each even where two lines share a receipt,
    // with province names filled in.
    const db::Recordset r = dao.LeerListaProduccion3BProducto(1);
    EXPECT_EQ(columnas(r),
              QStringList({"ID_TIPO_PRODUCTO", "LG_3B", "ID_SECREFERENCIA", "NU_CAMP", "NU_REFERENCIA",
                           "TX_CIFNIF", "ID_CODPROD", "TX_DESCRIPCION", "NU_CANTIDAD", "CD_PROVINCIA",
                           "D_PROVINCIA", "NU_RENDIMIENTO", "FH_FIRMA", "TX_LUGAR", "NU_DOCUMENTO"}));
    EXPECT_EQ(columna(r, "ID_SECREFERENCIA"), QStringList({"1", "2"})); // once each, by LG_3B
    EXPECT_EQ(columna(r, "D_PROVINCIA"), QStringList({"Malvera", "Almérida"}));
    // No line of declaration 2 names a receipt.
    EXPECT_EQ(dao.LeerListaProduccion3BProducto(2).RecordCount(), 0);

    // The argument is the receipt number, since receipt 3 is the one with reference 5003; the
    // columns are those of the per-declaration form.
    const db::Recordset una = dao.LeerListaProduccion3BPorReferencia(3);
    EXPECT_EQ(columnas(una), columnas(r));
    EXPECT_EQ(columna(una, "NU_REFERENCIA"), QStringList({"5003"}));
}

TEST_F(JustificantesTest, FileReceiptsOfTheWorkTableLines) {
    crearTemp3ADetalle();
    DaoVORND_DECL_PROD_3B dao;
    auto segunda = segundaConexion();
    // Reads the work table that crearTemp3ADetalle sets up, through the second connection; rows
    // follow lines, so receipt 5001 shows twice.
    db::Recordset r = dao.LeerListaExportacionOracle(1, *segunda);
    EXPECT_EQ(columnas(r), QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "TX_CIFNIF",
                                        "NU_REFERENCIA", "CD_DENOMIPROD", "NU_CANTIDAD",
                                        "ID_TIPO_PRODUCCION_3B", "NU_DOC_PRODUCTO", "CD_PROVINCIA_PROD",
                                        "FH_FIRMA", "TX_LUGAR", "NU_RENDIMIENTO_MEDIO"}));
    // One row per line with a real receipt; the provisional negative numbers match none.
    QStringList refs = columna(r, "NU_REFERENCIA");
    // Sorting makes the check independent of the order the query returns.
    refs.sort();
    EXPECT_EQ(refs, QStringList({"5001", "5001", "5002"}));
    for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) {
        // Only the 5002 row is checked field by field; its designation comes as text, not as a
        // code.
        if (r["NU_REFERENCIA"].str() != "5002")
            continue;
        EXPECT_EQ(r["TX_CIFNIF"].str(), "A58818501");
        EXPECT_EQ(r["CD_DENOMIPROD"].str(), "Mosto de uva");
        EXPECT_EQ(r["ID_TIPO_PRODUCCION_3B"].str(), "502");
        EXPECT_EQ(r["NU_DOC_PRODUCTO"].str(), "8");
        EXPECT_EQ(r["CD_PROVINCIA_PROD"].str(), "6");
        EXPECT_EQ(r["NU_RENDIMIENTO_MEDIO"].str(), "60");
    }
    // Declaration 2's lines give no rows.
    EXPECT_EQ(dao.LeerListaExportacionOracle(2, *segunda).RecordCount(), 0);
}

} // namespace
