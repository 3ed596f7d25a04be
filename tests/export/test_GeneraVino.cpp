// The production and stock declarations' submission files.

#include "BaseFicheros.h"
#include "../support/ColumnasFicheroVino.h"
#include "../support/ServidorPrueba.h"

#include "export/GeneraExistencias.h"
#include "export/GeneraProduccion.h"

namespace {

// Production declaration 12 of winery 3 (11/00012) and owner 12345678Z for 2023, whose catalogue
// has the Anexo IIIA products 41 (code 101), 42 (102), 43 (103), 44, 46, 47 and 53 ("N/D").
class GeneraProduccionTest : public BaseFicheros {
protected:
    // Builds one winery, three owners, production declaration 12 with its box E products, three
    // Anexo IIIA products and three receipts, then 45 detail lines through linea. The receipts
    // have ID_SECREFERENCIA 1, 2 and 3, which is how the detail lines refer to them.
    void SetUp() override {
        // Runs the base setup before anything else, because every insert below goes through cx.
        BaseFicheros::SetUp();
        // Owner 12345678Z is flagged producer. A1111111A is flagged supplier only, and B2222222B
        // producer only. C3333333C, used by receipt 700 and by product 41's third supplier, has no
        // owner row. The doubled quote in 'Viñas O''Neill' is SQL escaping; the file must show a
        // single apostrophe. NU_CANTIDAD is inserted as text with a decimal comma ('12,5').
        cx->executeScript(
            "INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, TX_NOMBRE_RS, "
            "CD_MUNICIPIO, "
            "LG_BODEGA, NU_INDUSTRIAS, NU_POSTAL) VALUES (3, 11, 12, 'Bodega', 20, 1, 2, 11400);"
            "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, CD_PROVINCIA, "
            "ID_TIPOJURIDICO, "
            "LG_PRODUCTOR, LG_ALMACENISTA, LG_PROVEEDOR) VALUES ('12345678Z', 'Viñas O''Neill', 11, 'SL', 1, "
            "0, 0);"
            "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, LG_PRODUCTOR, LG_PROVEEDOR) "
            "VALUES "
            "('A1111111A', 'Proveedor A', 0, 1);"
            "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, LG_PRODUCTOR, LG_PROVEEDOR) "
            "VALUES "
            "('B2222222B', 'Proveedor B', 1, 0);"
            "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB, TX_CIFNIF, NU_CAMP, FH_FIRMA, "
            "TX_LUGAR, "
            "TX_DENOMORIGEN, TX_REGISTRO) VALUES (12, 3, '12345678Z', 2023, '2023-10-20 00:00:00', 'Caldeña', "
            "'DO "
            "Caldeña', 'R-1');"
            // Cuadro E: "Mosto Concentrado" (47) and "Mosto Concentrado Rectificado" (49), no "Zumo de Uva".
            "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_MHLTINTO, "
            "NU_VHLBLANCO) VALUES (1, 12, 47, 1234.5, 0);"
            "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_MHLTINTO) "
            "VALUES "
            "(2, 12, 49, 7);"
            "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_MHLTINTO, "
            "NU_VHLTINTO) VALUES (3, 12, 41, 10, 20.25);"
            "INSERT INTO VORNR_DECL_PROD_PRODUCTOS (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_MHLTINTO) "
            "VALUES "
            "(4, 12, 53, 3);"
            "INSERT INTO VORND_DECL_PROD_3A (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO) VALUES (1, 12, 41);"
            "INSERT INTO VORND_DECL_PROD_3A (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO) VALUES (2, 12, 42);"
            "INSERT INTO VORND_DECL_PROD_3A (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO) VALUES (3, 12, 43);"
            // Receipts 500 (supplier A), 600 (B, not marked supplier) and 700 (C, not an owner).
            "INSERT INTO VORND_DECL_PROD_3B (ID_SECREFERENCIA, NU_CAMP, NU_REFERENCIA, TX_CIFNIF, "
            "ID_CODPROD, "
            "NU_CANTIDAD, CD_PROVINCIA, ID_TIPO_PRODUCTO, NU_RENDIMIENTO, FH_FIRMA, TX_LUGAR, NU_DOCUMENTO) "
            "VALUES "
            "(1, 2023, 500, 'A1111111A', 1, '12,5', 11, 50, 8.5, '2023-09-01 00:00:00', 'Caldeña', 77);"
            "INSERT INTO VORND_DECL_PROD_3B (ID_SECREFERENCIA, NU_CAMP, NU_REFERENCIA, TX_CIFNIF, "
            "ID_CODPROD, "
            "NU_CANTIDAD, CD_PROVINCIA, ID_TIPO_PRODUCTO) VALUES (2, 2023, 600, 'B2222222B', 1, '3', 11, 50);"
            "INSERT INTO VORND_DECL_PROD_3B (ID_SECREFERENCIA, NU_CAMP, NU_REFERENCIA, TX_CIFNIF, "
            "ID_CODPROD, "
            "NU_CANTIDAD, CD_PROVINCIA, ID_TIPO_PRODUCTO) VALUES (3, 2023, 700, 'C3333333C', 1, '4', 11, "
            "50);");
        // Product 41: 12 lines of three suppliers, one with a receipt each; 42: 11 lines; 43: 22.
        linea(41, "A1111111A", "Viñedos O'Brien");
        linea(41, "A1111111A", "Viñedos O'Brien");
        // Passing 1 links this line to ID_SECREFERENCIA 1, receipt 500. Its reference in box B
        // then reads 500 instead of a negative provisional number, and it does not use up one of
        // those numbers.
        linea(41, "A1111111A", "Viñedos O'Brien", 1);
        linea(41, "A1111111A", "Viñedos O'Brien");
        linea(41, "A1111111A", "Viñedos O'Brien");
        // Supplier B's four lines start the reference count again at -1, although they are still
        // product 41.
        linea(41, "B2222222B", "B");
        // Links to ID_SECREFERENCIA 2, receipt 600.
        linea(41, "B2222222B", "B", 2);
        linea(41, "B2222222B", "B");
        linea(41, "B2222222B", "B");
        // Supplier C has no owner row, but its lines are still written with the name given here.
        linea(41, "C3333333C", "C");
        // Links to ID_SECREFERENCIA 3, receipt 700.
        linea(41, "C3333333C", "C", 3);
        linea(41, "C3333333C", "C");
        // Exactly 11 lines fill one sheet of product 42 and no more.
        for (int i = 0; i < 11; ++i) linea(42, "A1111111A", "A");
        // 22 lines make two full sheets of product 43, and its references run from -1 to -22 with
        // no break at the sheet boundary.
        for (int i = 0; i < 22; ++i) linea(43, "A1111111A", "A");
    }

    // Inserts one detail line of declaration 12 with fixed values: 2.5 red, 0 rosé, 1 white, 0.75
    // of area, origin product 50 and province '11'. A receipt of 0 stores a null ID_SECREFERENCIA,
    // so the line has no receipt.
    void linea(int producto, const char* nif, const char* proveedor, int recibo = 0) {
        ++secuencial;
        // The values bind in order: ROWID, product, NU_SECUENCIAL, supplier name, CIF and receipt.
        // The name is decoded from UTF-8 so that ñ survives. The CIFs are plain ASCII, so Latin-1
        // gives the same text.
        cx->execute(
            "INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_SECUENCIAL, "
            "ID_CODPROD, NU_HLTINTO, NU_HLROSADO, NU_HLBLANCO, NU_SUPERFICIE, ID_TIPO_PRODUCTO_B, TX_PROVEEDOR, "
            "TX_CIFNIF, ID_SECREFERENCIA, CD_PROVINCIA) VALUES (?, 12, ?, ?, 1, 2.5, 0, 1, 0.75, 50, ?, ?, ?, '11')",
            {secuencial, producto, secuencial, QString::fromUtf8(proveedor), QString::fromLatin1(nif),
             recibo ? Valor(recibo) : Valor::nulo()});
    }

    // Starts at 0 for each test, since Google Test builds a new fixture object for every test.
    int secuencial = 0;
};

TEST_F(GeneraProduccionTest, WritesTheDeclarationWithItsSheetsReceiptsAndSuppliers) {
    // The name is built from the prefix EP, the owner's CIF, the two-digit province with the
    // five-digit KEV number, and the campaign. For example, province 11 and number 12 give
    // 1100012.
    EXPECT_EQ(NombreFicheroProduccion(12), "EP12345678Z_1100012_2023.XML");
    // Returns the full path of the file it wrote inside the folder it was given.
    const QString ruta = GenerarFicheroProduccion(12, dirSalida.path());
    EXPECT_EQ(ruta, dirSalida.filePath("EP12345678Z_1100012_2023.XML"));
    const DocumentoXML d = LeerDocumento(ruta);
    // The sections must come in this order, including the producer and supplier sections.
    ASSERT_EQ(d.nombres(),
              QStringList({"VORND_DECL_PRODUCCION", "VORND_DECL_PROD_PRODUCTORES", "VORND_DECL_PROD_CUADRO_C",
                           "VORND_DECL_PROD_CUADRO_E", "VORND_DECL_PROD_3A", "VORND_DECL_PROD_3A_CUADRO_B",
                           "VORND_DECL_PROD_3B", "VORND_DECL_PROD_PROVEEDORES"}));

    const FilaXML& c = d["VORND_DECL_PRODUCCION"].filas.at(0);
    EXPECT_EQ(c.nombres(),
              QStringList({"ID_SECPRODUCCION", "CI_REGISTRO", "TX_CIFNIF", "NU_CAMP", "TX_DO", "FH_FIRMA",
                           "TX_LUGAR", "NU_DO", "NU_DOCS3A", "NU_DOCS3B", "NU_CUADRO_E_CASILLA_A",
                           "NU_CUADRO_E_CASILLA_B", "NU_CUADRO_E_CASILLA_C", "NU_INDUSTRIAS"}));
    // The same province-and-number code as in the file name: "11" followed by 12 padded to
    // "00012".
    EXPECT_EQ(c["CI_REGISTRO"], "1100012");
    // The stored timestamp '2023-10-20 00:00:00' is written as day/month/year without the time.
    EXPECT_EQ(c["FH_FIRMA"], "20/10/2023");
    EXPECT_EQ(c["NU_DOCS3A"], "5"); // 12, 11 and 22 lines: 2 + 1 + 2 sheets
    // One for each of the three receipts, including 700, whose CIF has no owner row.
    EXPECT_EQ(c["NU_DOCS3B"], "3");
    // Box E values with a point and two decimals, whatever the regional settings.
    EXPECT_EQ(c["NU_CUADRO_E_CASILLA_A"], "1234.50");
    EXPECT_EQ(c["NU_CUADRO_E_CASILLA_B"], "0.00");
    EXPECT_EQ(c["NU_CUADRO_E_CASILLA_C"], "7.00");
    // Taken from the winery row's NU_INDUSTRIAS.
    EXPECT_EQ(c["NU_INDUSTRIAS"], "2");

    const SeccionXML& productor = d["VORND_DECL_PROD_PRODUCTORES"];
    // One row, because the declaration's owner has LG_PRODUCTOR = 1.
    ASSERT_EQ(productor.filas.size(), 1u);
    EXPECT_EQ(productor.filas[0].nombres(),
              QStringList({"ID_SECPRODUCCION", "TX_CIFNIF_PRODUCTOR", "TX_NOMBRE_RS", "CD_PROVINCIA", "CD_MUNICIPIO",
                           "TX_NVIAC", "TX_TVIA", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA",
                           "TX_PLAN", "TX_PUER", "NU_POSTAL", "TX_TELEFONO", "CD_NATU_JURIDICA"}));
    // The SQL-escaped apostrophe and the ñ must both come back as they are in the database.
    EXPECT_EQ(productor.filas[0]["TX_NOMBRE_RS"], QString::fromUtf8("Viñas O'Neill"));
    // Written from the owner's ID_TIPOJURIDICO column.
    EXPECT_EQ(productor.filas[0]["CD_NATU_JURIDICA"], "SL");

    // Every Anexo IIIA product of the campaign once; those without lines with 0 and 0.
    const SeccionXML& cuadroC = d["VORND_DECL_PROD_CUADRO_C"];
    // Sorted before comparing, because the test does not require any particular row order in box
    // C. The seven codes match the catalogue's seven products, with product 53 written as "N/D".
    QStringList codigos = Columna(cuadroC, "ID_TIPO_PRODUCCION");
    codigos.sort();
    EXPECT_EQ(codigos, QStringList({"101", "102", "103", "104", "105", "106", "N/D"}));
    EXPECT_EQ(cuadroC.filas.at(0).nombres(),
              QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_CANTIDAD", "NU_SUPERFICIE"}));
    for (const FilaXML& f : cuadroC.filas) {
        if (f["ID_TIPO_PRODUCCION"] == "101") {
            // Product 41 adds its 12 lines: 12 × (2.5 + 0 + 1) = 42 hectolitres and 12 × 0.75 = 9
            // of area. Whole results are written without decimals.
            EXPECT_EQ(f["NU_CANTIDAD"], "42");
            EXPECT_EQ(f["NU_SUPERFICIE"], "9");
        } else if (f["ID_TIPO_PRODUCCION"] == "104") {
            // Product 44 has no detail lines, so its row reads 0 and 0 instead of being left out.
            EXPECT_EQ(f["NU_CANTIDAD"], "0");
            EXPECT_EQ(f["NU_SUPERFICIE"], "0");
        }
    }

    // Box E: products with a numeric code, by code.
    const SeccionXML& cuadroE = d["VORND_DECL_PROD_CUADRO_E"];
    // Product 53, with code N/D, is left out of box E. The rows come out ordered by code: 41 →
    // 101, 47 → 106 and 49 → 108.
    EXPECT_EQ(Columna(cuadroE, "ID_TIPO_PRODUCCION"), QStringList({"101", "106", "108"}));
    EXPECT_EQ(cuadroE.filas.at(0).nombres(),
              QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_MOSTOTINTOS", "NU_MOSTOROSADO",
                           "NU_MOSTOBLANCO", "NU_VINOTINTOS", "NU_VINOROSADO", "NU_VINOBLANCO"}));
    // The first row is product 41, whose NU_VHLTINTO of 20.25 is written with a decimal comma.
    // This differs from the point used in the header's box E values.
    EXPECT_EQ(cuadroE.filas.at(0)["NU_VINOTINTOS"], "20,25");

    // Sheets of 11 lines per product.
    const SeccionXML& hojas = d["VORND_DECL_PROD_3A"];
    QStringList h;
    // Pairs each sheet's product code with its sheet number so the order can be checked in one
    // comparison.
    for (const FilaXML& f : hojas.filas) h << f["ID_TIPO_PRODUCCION"] + "/" + f["NU_IMPRESO"];
    // At 11 lines per sheet, 12 lines give two sheets, 11 give one and 22 give two.
    EXPECT_EQ(h, QStringList({"101/1", "101/2", "102/1", "103/1", "103/2"}));
    EXPECT_EQ(hojas.filas.at(0).nombres(),
              QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "FH_FIRMA"}));
    // Each of the five sheets repeats the declaration's signing date.
    EXPECT_EQ(Columna(hojas, "FH_FIRMA"), QStringList(5, "20/10/2023"));

    // Lines: provisional references restart for each supplier and each product.
    const SeccionXML& b = d["VORND_DECL_PROD_3A_CUADRO_B"];
    // 12 + 11 + 22 detail lines.
    ASSERT_EQ(b.filas.size(), 45u);
    EXPECT_EQ(
        b.filas[0].nombres(),
        QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "CD_DENOMIPROD", "NU_CANTINTOS",
                     "NU_CANROSADO", "NU_CANBLANCO", "NU_SUPERFICIE", "TX_NOMBRE", "TX_CIFNIF",
                     "NU_REFERENCIA", "CD_PROVINCIA_PROV", "TX_CODIGO", "NU_TIPO_ORIGEN"}));
    QStringList refs101, hojas101;
    // The first 12 rows are product 101's lines, in insertion order.
    for (size_t i = 0; i < 12; ++i) {
        refs101 << b.filas[i]["NU_REFERENCIA"];
        hojas101 << b.filas[i]["NU_IMPRESO"];
    }
    // Negative references count each supplier's lines without a receipt. A gets -1, -2, then 500,
    // then -3, -4; B gets -1, 600, -2, -3; C gets -1, 700, -2. A line with a receipt takes the
    // receipt's number and leaves the count unchanged.
    EXPECT_EQ(refs101, QStringList({"-1", "-2", "500", "-3", "-4", "-1", "600", "-2", "-3", "-1", "700", "-2"}));
    // Only the twelfth line spills onto sheet 2, even though it belongs to the third supplier.
    EXPECT_EQ(hojas101, QStringList({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(b.filas[12]["ID_TIPO_PRODUCCION"], "102");
    // Row 12 is the first line of product 102, where the count starts again.
    EXPECT_EQ(b.filas[12]["NU_REFERENCIA"], "-1");
    // Row 22 is the eleventh and last line of product 102.
    EXPECT_EQ(b.filas[22]["NU_REFERENCIA"], "-11");
    EXPECT_EQ(b.filas[23]["ID_TIPO_PRODUCCION"], "103");
    EXPECT_EQ(b.filas[23]["NU_REFERENCIA"], "-1");
    // Row 34 is the twelfth line of product 103, the first on its second sheet.
    EXPECT_EQ(b.filas[34]["NU_IMPRESO"], "2");
    // The last of product 103's 22 lines. A single supplier keeps counting across both sheets.
    EXPECT_EQ(b.filas[44]["NU_REFERENCIA"], "-22");
    const FilaXML& l = b.filas[0];
    EXPECT_EQ(l["TX_NOMBRE"], QString::fromUtf8("Viñedos O'Brien"));
    // Decimals use a comma, and zero is written as a bare "0".
    EXPECT_EQ(l["NU_CANTINTOS"], "2,5");
    EXPECT_EQ(l["NU_CANROSADO"], "0");
    EXPECT_EQ(l["NU_SUPERFICIE"], "0,75");
    EXPECT_EQ(l["CD_PROVINCIA_PROV"], "11");
    // Written empty, because the detail row has no value for it.
    EXPECT_EQ(l["TX_CODIGO"], "");
    EXPECT_EQ(l["NU_TIPO_ORIGEN"], "1");
    // Only checks that a value is written; the test does not check which one.
    EXPECT_FALSE(l["CD_DENOMIPROD"].isEmpty());

    // Every receipt has its row; only the supplier marked as such has a supplier row.
    const SeccionXML& recibos = d["VORND_DECL_PROD_3B"];
    QStringList referencias = Columna(recibos, "NU_REFERENCIA");
    // Sorted, because the test does not check the receipts' order.
    referencias.sort();
    EXPECT_EQ(referencias, QStringList({"500", "600", "700"}));
    EXPECT_EQ(recibos.filas.at(0).nombres(),
              QStringList({"ID_TIPO_PRODUCCION", "ID_SECPRODUCCION", "NU_IMPRESO", "TX_CIFNIF", "NU_REFERENCIA",
                           "CD_DENOMIPROD", "NU_CANTIDAD", "ID_TIPO_PRODUCCION_3B", "NU_DOC_PRODUCTO",
                           "CD_PROVINCIA_PROD", "FH_FIRMA", "TX_LUGAR", "NU_RENDIMIENTO_MEDIO"}));
    for (const FilaXML& f : recibos.filas) {
        // Only receipt 500 has every optional column filled in, so only its values are checked.
        if (f["NU_REFERENCIA"] != "500") continue;
        EXPECT_EQ(f["TX_CIFNIF"], "A1111111A");
        EXPECT_EQ(f["NU_IMPRESO"], "1");
        // The text '12,5' stored in the database is written as it is.
        EXPECT_EQ(f["NU_CANTIDAD"], "12,5");
        // Receipt 500's ID_TIPO_PRODUCTO of 50 is written as code 201.
        EXPECT_EQ(f["ID_TIPO_PRODUCCION_3B"], "201");
        EXPECT_EQ(f["NU_DOC_PRODUCTO"], "77");
        // The NU_RENDIMIENTO of 8.5 gets a decimal comma like the other quantities.
        EXPECT_EQ(f["NU_RENDIMIENTO_MEDIO"], "8,5");
        EXPECT_EQ(f["FH_FIRMA"], "01/09/2023");
    }
    const SeccionXML& proveedores = d["VORND_DECL_PROD_PROVEEDORES"];
    // Only A has LG_PROVEEDOR = 1. B is only a producer, and C is not an owner, so neither gets a
    // supplier row even though both have receipts.
    ASSERT_EQ(proveedores.filas.size(), 1u);
    EXPECT_EQ(proveedores.filas[0]["TX_CIFNIF"], "A1111111A");
    EXPECT_EQ(proveedores.filas[0]["NU_REFERENCIA"], "500");
    // The expected column list is shared with the other tests through the support header.
    EXPECT_EQ(proveedores.filas[0].nombres(), columnas_fichero::Proveedores());
}

TEST_F(GeneraProduccionTest, AnOwnerWhoIsNotAProducerAndAProductCodeThatIsNotANumber) {
    // Clearing the producer flag of the declaration's owner should empty the producer section.
    cx->executeScript("UPDATE VORND_DECL_EXIST_PROPIETARIOS SET LG_PRODUCTOR = 0 WHERE TX_CIFNIF = '12345678Z';");
    // A line of product 53, whose code is not a number.
    linea(53, "A1111111A", "A");
    const DocumentoXML d = LeerDocumento(GenerarFicheroProduccion(12, dirSalida.path()));
    EXPECT_TRUE(d["VORND_DECL_PROD_PRODUCTORES"].filas.empty());
    // An empty section is still written, with its ROWSET tags and CRLF line endings.
    EXPECT_TRUE(d.bytes.contains(
        "<VORND_DECL_PROD_PRODUCTORES>\r\n<ROWSET>\r\n</ROWSET>\r\n</VORND_DECL_PROD_PRODUCTORES>"));
    const SeccionXML& b = d["VORND_DECL_PROD_3A_CUADRO_B"];
    ASSERT_EQ(b.filas.size(), 46u);
    // Product N/D's line comes last and, as a new product, starts its references at -1.
    EXPECT_EQ(b.filas.back()["ID_TIPO_PRODUCCION"], "N/D");
    EXPECT_EQ(b.filas.back()["NU_REFERENCIA"], "-1");
    // The five earlier sheets plus one for the N/D line.
    EXPECT_EQ(d["VORND_DECL_PRODUCCION"].filas.at(0)["NU_DOCS3A"], "6");
    EXPECT_EQ(d["VORND_DECL_PROD_3A"].filas.size(), 6u);
}

TEST_F(GeneraProduccionTest, TheWorkTableIsRebuiltOnEveryRun) {
    GenerarFicheroProduccion(12, dirSalida.path());
    // Keeps only product 42's 11 lines between the two runs.
    cx->execute("DELETE FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_TIPO_PRODUCTO <> 42");
    const SeccionXML b =
        LeerDocumento(GenerarFicheroProduccion(12, dirSalida.path()))["VORND_DECL_PROD_3A_CUADRO_B"];
    // The second run sees only the remaining 11 lines. The work table is refilled each time, not
    // added to.
    EXPECT_EQ(b.filas.size(), 11u);
    // After the run, the connection can still read the work table, and it holds exactly those 11
    // rows.
    EXPECT_EQ(cx->query("SELECT Count(*) FROM temp_3A_DETALLE").at(0, 0).toInt32(), 11);
    // The second file took the first one's place under the same name, so only one file remains.
    EXPECT_EQ(ficherosSalida(), QStringList({"EP12345678Z_1100012_2023.XML"}));
}

TEST_F(GeneraProduccionTest, NamesArePaddedAndMissingEntriesReported) {
    // Winery 4 is province 1, number 5, and has no name. Declarations 13 are for campaign 987.
    // Production declaration 14 points to winery 99, which does not exist.
    cx->executeScript("INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, CD_MUNICIPIO, "
                      "LG_BODEGA, NU_INDUSTRIAS, NU_POSTAL) VALUES (4, 1, 5, 1, 0, 0, 0);"
                      "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB, TX_CIFNIF, NU_CAMP) VALUES "
                      "(13, 4, 'X1234567L', 987);"
                      "INSERT INTO VORND_DECL_PRODUCCION (ID_SECPRODUCCION, ID_NIDPB, TX_CIFNIF, NU_CAMP) VALUES "
                      "(14, 99, 'X1234567L', 2023);"
                      "INSERT INTO VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS, ID_NIDPB, TX_CIFNIF, NU_CAMP) VALUES "
                      "(13, 4, 'X1234567L', 987);");
    // Province 1 is padded to "01", number 5 to "00005" and campaign 987 to "0987".
    EXPECT_EQ(NombreFicheroProduccion(13), "EPX1234567L_0100005_0987.XML");
    // The stock file uses the same pattern with the prefix EB.
    EXPECT_EQ(NombreFicheroExistencias(13), "EBX1234567L_0100005_0987.XML");
    const QString noGenerado = QStringLiteral("No se ha podido generar el fichero. Error: ");
    // A missing declaration number fails with a message that carries the common prefix.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroProduccion(99, dirSalida.path()); }),
              noGenerado + QString::fromUtf8("No existe la declaración de producción 99."));
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroExistencias(99, dirSalida.path()); }),
              noGenerado + QString::fromUtf8("No existe la declaración de existencias 99."));
    // A declaration whose winery is missing cannot be given a file name, so it fails before
    // anything is written.
    EXPECT_EQ(MensajeDe([&] { GenerarFicheroProduccion(14, dirSalida.path()); }),
              noGenerado +
                  QString::fromUtf8(
                      "No existe la bodega 99 de la declaración: no se puede dar nombre al fichero."));
    // None of the three failures leaves a file in the output folder.
    EXPECT_TRUE(ficherosSalida().isEmpty());
}

class GeneraExistenciasTest : public BaseFicheros {
protected:
    // Winery 3 is 11/00012. Owner 12345678Z is a producer but not a storer. Declaration 4 was
    // signed on 2006-08-31 at Montilla and has two products. Declaration 5 belongs to Y0000000Z,
    // who has no owner row and no products.
    void SetUp() override {
        // Runs the base setup before anything else, because the script below goes through cx.
        BaseFicheros::SetUp();
        cx->executeScript(
            "INSERT INTO VORND_DECL_EXIST_BODEGAS (ID_NIDPB, CD_PROVINCIA, CD_NUMERO_KEV, CD_MUNICIPIO, "
            "LG_BODEGA, "
            "NU_INDUSTRIAS, NU_POSTAL) VALUES (3, 11, 12, 20, 1, 2, 11400);"
            "INSERT INTO VORND_DECL_EXIST_PROPIETARIOS (TX_CIFNIF, TX_NOMBRE_RS, ID_TIPOJURIDICO, "
            "LG_PRODUCTOR, "
            "LG_ALMACENISTA) VALUES ('12345678Z', 'Almacenes & Co', 'SA', 1, 0);"
            "INSERT INTO VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS, ID_NIDPB, TX_CIFNIF, NU_CAMP, FH_FIRMA, "
            "TX_LUGAR) "
            "VALUES (4, 3, '12345678Z', 2006, '2006-08-31 00:00:00', 'Montilla');"
            "INSERT INTO VORND_DECL_EXISTENCIAS (ID_SECEXISTENCIAS, ID_NIDPB, TX_CIFNIF, NU_CAMP) VALUES (5, "
            "3, "
            "'Y0000000Z', 2006);"
            "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS (ID_PRODS, ID_SECEXISTENCIAS, ID_TIPO_PRODUCTO, "
            "NU_HLTINTO, "
            "NU_HLROSADO, NU_HLBLANCO, TX_OBSERVACIONES) VALUES (1, 4, 5, 10.5, 0, 3, 'Nota <1>');"
            "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS (ID_PRODS, ID_SECEXISTENCIAS, ID_TIPO_PRODUCTO, "
            "NU_HLTINTO) VALUES "
            "(2, 4, 2, 1);");
    }
};

TEST_F(GeneraExistenciasTest, WritesTheDeclarationItsOwnerAndProducts) {
    const QString ruta = GenerarFicheroExistencias(4, dirSalida.path());
    // The same pattern as the production name, with prefix EB and campaign 2006.
    EXPECT_EQ(ruta, dirSalida.filePath("EB12345678Z_1100012_2006.XML"));
    const DocumentoXML d = LeerDocumento(ruta);
    ASSERT_EQ(d.nombres(), QStringList({"VORND_DECL_EXISTENCIAS", "VORND_DECL_EXIST_PROPIETARIOS",
                                        "VORNR_DECL_EXIST_PRODUCTOS"}));
    const FilaXML& c = d["VORND_DECL_EXISTENCIAS"].filas.at(0);
    EXPECT_EQ(c.nombres(), QStringList({"ID_SECEXISTENCIAS", "CI_REGISTRO", "TX_CIFNIF", "NU_CAMP", "FH_FIRMA",
                                        "TX_LUGAR", "LG_BODEGA", "NU_INDUSTRIAS"}));
    EXPECT_EQ(c["CI_REGISTRO"], "1100012");
    // The stored timestamp is written as day/month/year.
    EXPECT_EQ(c["FH_FIRMA"], "31/08/2006");
    // Taken from the winery's LG_BODEGA flag.
    EXPECT_EQ(c["LG_BODEGA"], "1");
    const FilaXML& p = d["VORND_DECL_EXIST_PROPIETARIOS"].filas.at(0);
    EXPECT_EQ(p.nombres(),
              QStringList({"ID_SECEXISTENCIAS", "TX_CIFNIF",        "TX_NOMBRE_RS", "CD_PROVINCIA",
                           "CD_MUNICIPIO",      "TX_NVIAC",         "TX_TVIA",      "TX_NUMER",
                           "TX_CNUMER",         "TX_KMT",           "TX_BLOQ",      "TX_PORT",
                           "TX_ESCA",           "TX_PLAN",          "TX_PUER",      "NU_POSTAL",
                           "TX_TELEFONO",       "CD_NATU_JURIDICA", "LG_PRODUCTOR", "LG_ALMACENISTA"}));
    // The ampersand must read back unchanged.
    EXPECT_EQ(p["TX_NOMBRE_RS"], "Almacenes & Co");
    EXPECT_EQ(p["LG_PRODUCTOR"], "1");
    EXPECT_EQ(p["LG_ALMACENISTA"], "0");
    const SeccionXML& productos = d["VORNR_DECL_EXIST_PRODUCTOS"];
    // Type 2 comes before type 5, although type 5 was inserted first with ID_PRODS 1.
    EXPECT_EQ(Columna(productos, "ID_TIPO_PRODUCTO"), QStringList({"2", "5"}));
    EXPECT_EQ(productos.filas.at(1).nombres(), QStringList({"ID_SECEXISTENCIAS", "ID_TIPO_PRODUCTO", "NU_HLTINTO",
                                                            "NU_HLROSADO", "NU_HLBLANCO", "TX_OBSERVACIONES"}));
    // The second row is type 5, whose 10.5 gets a decimal comma.
    EXPECT_EQ(productos.filas.at(1)["NU_HLTINTO"], "10,5");
    // Angle brackets in the observations must read back unchanged.
    EXPECT_EQ(productos.filas.at(1)["TX_OBSERVACIONES"], "Nota <1>");
}

TEST_F(GeneraExistenciasTest, AMissingOwnerLeavesItsColumnsEmpty) {
    const DocumentoXML d = LeerDocumento(GenerarFicheroExistencias(5, dirSalida.path()));
    const FilaXML& p = d["VORND_DECL_EXIST_PROPIETARIOS"].filas.at(0);
    // The owner row is still written for declaration 5. Its CIF and name stay empty, even though
    // the declaration holds Y0000000Z.
    EXPECT_EQ(p["ID_SECEXISTENCIAS"], "5");
    EXPECT_EQ(p["TX_CIFNIF"], "");
    EXPECT_EQ(p["TX_NOMBRE_RS"], "");
    // Declaration 5 has no product rows, so its products section is empty.
    EXPECT_TRUE(d["VORNR_DECL_EXIST_PRODUCTOS"].filas.empty());
}

// The same data on a server writes the same files, byte for byte.
QByteArray bytesDe(const QString& ruta) {
    QFile f(ruta);
    // A failed open is reported with the path, and the test goes on with an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

void comprobarEnServidor(std::shared_ptr<db::Connection>& cx, const std::function<QString(const QString&)>& generar) {
    QTemporaryDir desdeFichero, desdeServidor;
    // The first run goes through the test's file connection, writing into its own temporary
    // folder.
    const QByteArray fichero = bytesDe(generar(desdeFichero.path()));
    prueba::EsquemaServidor esquema;
    // Copies the test database into the server schema, so both runs read the same data.
    db::copyFileToServer(*cx, esquema.cx());
    // Switches the global connection, so the second run reads from the server.
    gDatos->setConexion(esquema.conectar());
    const QString ruta = generar(desdeServidor.path());
    // The server run must produce the same name as the only file the first run wrote.
    EXPECT_EQ(QFileInfo(ruta).fileName().toStdString(), QDir(desdeFichero.path()).entryList(QDir::Files).value(0).toStdString());
    const QByteArray servidor = bytesDe(ruta);
    // Rules out the case where both files are empty, which would compare equal.
    EXPECT_GT(fichero.size(), 500);
    // Compared as standard strings so that a mismatch prints the contents.
    EXPECT_EQ(servidor.toStdString(), fichero.toStdString());
    // Restores the file connection, so anything after this check uses it again.
    gDatos->setConexion(cx);
}

TEST_F(GeneraProduccionTest, AServerHoldingTheSameDataWritesTheSameFile) {
    VORN_SIN_SERVIDOR_SALTA();
    comprobarEnServidor(cx, [](const QString& carpeta) { return GenerarFicheroProduccion(12, carpeta); });
}

TEST_F(GeneraExistenciasTest, AServerHoldingTheSameDataWritesTheSameFile) {
    VORN_SIN_SERVIDOR_SALTA();
    comprobarEnServidor(cx, [](const QString& carpeta) { return GenerarFicheroExistencias(4, carpeta); });
}

} // namespace
