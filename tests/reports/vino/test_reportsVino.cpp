// The wine-sector printed forms, checked on their page model.

#include "../BaseInformes.h"
#include "DatosVino.h"

#include "reports/vino/DocumentosVino.h"
#include "reports/vino/reportExistencias.h"
#include "reports/vino/reportProduccion.h"
#include "reports/vino/reportProduccion3A.h"
#include "reports/vino/reportProduccion3B.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Every test starts from the same wine data, with stock declaration 7 and production declaration
// 12 as the tests use them.
class InformesVinoTest : public BaseInformes {
protected:
    // The base setup runs first because cx is used right after it. The kBase script loads the
    // tables before datos_vino::Lineas adds the lines on the same connection.
    void SetUp() override {
        BaseInformes::SetUp();
        cx->executeScript(QString::fromUtf8(datos_vino::kBase));
        datos_vino::Lineas(*cx);
    }
    // Runs the report and saves the result through guardar under the given name. Tests that need
    // no saved copy call run() directly.
    template <class Informe> report::Document correr(Informe& r, const char* pdf) {
        report::Document d = r.run();
        guardar(d, QString::fromLatin1(pdf));
        return d;
    }
    // The runs of a field on a page, top to bottom.
    static std::vector<report::TextRun> runs(const report::Page& p, const QString& campo) {
        // Keeps the order of p.texts, so index i is the i-th run of the field. A field that is not
        // on the page gives an empty vector.
        std::vector<report::TextRun> r;
        for (const report::TextRun& t : p.texts)
            if (t.name == campo) r.push_back(t);
        return r;
    }
    // Whether a horizontal rule runs along the top (or bottom) of a text's cell.
    static bool regla(const report::Page& p, const report::TextRun& t, bool arriba) {
        // A Line shape counts as horizontal when its height is under 0.01. It must cover the
        // cell's full width within 0.01 and lie within 1 unit of the chosen edge. For a cell at y
        // 100 with height 12, the top rule may lie anywhere from 99 to 101 and the bottom one from
        // 111 to 113.
        const float y = arriba ? t.rect.y : t.rect.bottom();
        for (const report::Shape& s : p.shapes)
            if (s.kind == report::Shape::Kind::Line && std::abs(s.rect.h) < 0.01f && s.rect.x <= t.rect.x + 0.01f &&
                s.rect.right() >= t.rect.right() - 0.01f && std::abs(s.rect.y - y) <= 1.0f)
                return true;
        return false;
    }
};

TEST_F(InformesVinoTest, StockFormCarriesOwnerWineryAndATableWithFramedTotals) {
    reportExistencias r;
    r.ID_SECEXISTENCIAS = 7;
    const report::Document d = correr(r, "existencias");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    ASSERT_EQ(d.pageCount(), 1);
    const std::vector<std::pair<const char*, QString>> esperados = {
        {"fldTitulo", QString::fromUtf8("DECLARACIÓN DE EXISTENCIAS DE VINOS Y MOSTOS EN BODEGA. CAMPAÑA 2023")},
        {"fldTX_CIFNIF_PROP", "12345678Z"},
        {"fldTX_NOMBRE_RS_PROP", QString::fromUtf8("Viñas O'Neill")},
        {"fldNU_POSTAL_PROP", "04001"},
        {"fldTX_TELEFONO_PROP", "956111111"},
        {"fldLG_TIPOJURIDICO3_PROP", "X"},
        {"fldLG_TIPOJURIDICO1_PROP", ""},
        {"fldLG_PRODUCTOR", "X"},
        {"fldLG_ALMACENISTA", ""},
        {"fldCD_PROVINCIA_BOD", "11"},
        {"fldCD_NUMERO_KEV_BOD", "00012"},
        {"fldTX_NOMBRE_RS_BOD", "Bodega Sur"},
        {"fldTX_ROTULO_BOD", QString::fromUtf8("La Viña")},
        {"fldNU_POSTAL_BOD", ""}, // no postal code: empty, not "00000"
        {"fldNU_INDUSTRIAS_BOD", "2"},
        {"fldLG_BODEGA", "X"},
        {"fldLG_ALMACEN", ""},
        {"fldTX_LUGAR", "Jerez"},
        {"fldDia", "5"},
        {"fldMes", "agosto"},
        {"fldAgno", "2023"},
    };
    // Each field must hold exactly one value. The failure message names the field that differs.
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(uno(d, campo), valor) << campo;
    // Only part of the address is checked, so its layout is not fixed by this test.
    EXPECT_TRUE(uno(d, "fldDOMICILIO_PROP").contains("Real")) << uno(d, "fldDOMICILIO_PROP").toStdString();

    const report::Page& p = d.pages[0];
    // There are seven rows: the heading "Vinos en depósito", which prints no amount, then
    // products, subtotals and TOTAL.
    EXPECT_EQ(p.textsOf(u"fldTX_DESCRIPCION_PROD"),
              QStringList({QString::fromUtf8("Vinos en depósito"), QString::fromUtf8("1.1 Vinos con Denominación de Origen Protegida"),
                           QString::fromUtf8("1.2 Vinos con Indicación Geográfica Protegida"), "1. Total vinos",
                           QString::fromUtf8("3.1 Vino nuevo en proceso de fermentación"), "3. Total otros productos",
                           "TOTAL"}));
    // The heading prints no amounts but keeps its remarks; the others their total and colours.
    EXPECT_EQ(p.textsOf(u"fldTOTAL"), QStringList({"1.003,5", "5,0", "1.008,5", "3,0", "3,0", "1.011,5"}));
    // The subtotal 1.008,5 is 1.003,5 + 5,0, and TOTAL 1.011,5 adds the 3,0 of other products. In
    // fldNU_HLTINTO, 1.000,5 + 0,0 = 1.000,5 and 1.000,5 + 3,0 = 1.003,5.
    EXPECT_EQ(p.textsOf(u"fldNU_HLTINTO"), QStringList({"1.000,5", "0,0", "1.000,5", "3,0", "3,0", "1.003,5"}));
    // The remark appears once, on the heading row.
    EXPECT_EQ(p.textsOf(u"fldTX_OBSERVACIONES"), QStringList{"nota"});

    const auto descripciones = runs(p, "fldTX_DESCRIPCION_PROD");
    ASSERT_EQ(descripciones.size(), 7u);
    EXPECT_TRUE(descripciones[6].alignment & Qt::AlignRight) << "the TOTAL row reads right aligned";
    EXPECT_TRUE(descripciones[1].alignment & Qt::AlignLeft);
    // Index 4 is "3.1 Vino nuevo…", a product line that is still bold. Index 1, "1.1 …", stays
    // regular.
    EXPECT_TRUE(descripciones[4].font.bold()) << "a description beginning with 3 is emphasised";
    EXPECT_FALSE(descripciones[1].font.bold());
    // Indices 3, 5 and 6 are "1. Total vinos", "3. Total otros productos" and "TOTAL".
    for (std::size_t i : {3u, 5u, 6u})
        EXPECT_TRUE(descripciones[i].font.bold()) << "the total \"" << descripciones[i].text.toStdString()
                                                  << "\" reads bold like its amounts";

    // Totals and subtotals are framed; product lines have only their column rules.
    const auto totales = runs(p, "fldTOTAL");
    ASSERT_EQ(totales.size(), 6u);
    // fldTOTAL has no heading entry, so indices 2, 4 and 5 are the two subtotals and TOTAL.
    for (std::size_t i : {2u, 4u, 5u}) {
        EXPECT_TRUE(regla(p, totales[i], true)) << "row " << i;
        EXPECT_TRUE(regla(p, totales[i], false)) << "row " << i;
    }
    EXPECT_FALSE(regla(p, totales[1], true));
    EXPECT_FALSE(regla(p, totales[1], false) && !regla(p, totales[2], true));
}

TEST_F(InformesVinoTest, ProductionFormSummarisesAnexoIIIAndFillsCuadroEAndItsBoxes) {
    reportProduccion r;
    r.ID_SECPRODUCCION = 12;
    // Campaign 2023 makes the title read 2023/2024.
    r.NU_CAMP = 2023;
    const report::Document d = correr(r, "produccion");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(uno(d, "fldTitulo"), QString::fromUtf8("DECLARACIÓN DE PRODUCCIÓN DE MOSTO Y VINO. CAMPAÑA 2023/2024"));
    EXPECT_EQ(uno(d, "fldTX_DENOMORIGEN"), "DO Jerez");
    EXPECT_EQ(uno(d, "fldTX_REGISTRO"), "R-1");
    // Only the five digits are checked, with no zero-filling.
    EXPECT_EQ(uno(d, "fldNU_POSTAL_PROP"), "04001") << "every form prints the five digits";
    EXPECT_EQ(uno(d, "fldMes"), "octubre");

    // Cuadro C: every Anexo III product of the campaign; 41 with its 23 lines, 42 without surface.
    const QStringList productos = todos(d, "fldTX_DESCRIPCION");
    // The first seven descriptions are the Cuadro C products, as hl holds seven values. The rows
    // after them belong to Cuadro E.
    ASSERT_GE(productos.size(), 7);
    const QStringList hl = todos(d, "fldNU_HLTOTAL");
    const QStringList sup = todos(d, "fldNU_TOTALSUPERFICIE");
    const QStringList rend = todos(d, "fldRENDIMIENTO");
    ASSERT_EQ(hl.size(), 7);
    EXPECT_EQ(hl[0], "80,50"); // 23 x (1 + 2 + 0.5)
    // The surface is 23 × 0,25 = 5,75.
    EXPECT_EQ(sup[0], "5,75");
    // The yield is 80,50 / 5,75 = 14,0.
    EXPECT_EQ(rend[0], "14,0");
    // Product 42 holds 2,00 + 4,00 + 1,00 = 7,00, the totals of its own Anexo III sheet, with no
    // surface.
    EXPECT_EQ(hl[1], "7,00");
    EXPECT_EQ(rend[1], "0,00") << "no surface: the yield reads 0,00";
    // Products with no lines are still listed, with 0,00.
    EXPECT_EQ(hl[2], "0,00");

    // Cuadro E: the ordinary rows in the table, the three special products in boxes A, B and C.
    const QStringList filasE = productos.mid(7);
    // The three special products are left out of the table and print in the boxes instead.
    EXPECT_EQ(filasE, QStringList({QString::fromUtf8("Otros destinos (destilación, vinagre)"),
                                   QString::fromUtf8("Vino con Denominación de Origen Protegida")}));
    EXPECT_EQ(todos(d, "fldNU_MHLTINTO"), QStringList({"3,00", "10,00"}));
    EXPECT_EQ(todos(d, "fldTOTAL_MOSTO"), QStringList({"3,00", "10,00"}));
    // The first row's wine total is 0,00 even though its must is 3,00.
    EXPECT_EQ(todos(d, "fldTOTAL_VINO"), QStringList({"0,00", "20,25"}));
    EXPECT_EQ(uno(d, "fldCasillaA"), "1.234,50");
    // Box B prints empty rather than 0,00.
    EXPECT_EQ(uno(d, "fldCasillaB"), "");
    EXPECT_EQ(uno(d, "fldCasillaC"), "7,00");

    // Annexes attached: two Anexo III products, two receipts.
    EXPECT_EQ(uno(d, "fldAnexo3A"), "X");
    // Counts the two Anexo III products. The receipts, 500 and 600, give the count for 3B.
    EXPECT_EQ(uno(d, "fldNumAnexo3A"), "2");
    EXPECT_EQ(uno(d, "fldAnexo3B"), "X");
    EXPECT_EQ(uno(d, "fldNumAnexo3B"), "2");
}

TEST_F(InformesVinoTest, AnexoIIIPrintsSheetsOfElevenWithCarriedForwardTotals) {
    reportProduccion3A r;
    r.ID_SECPRODUCCION = 12;
    const report::Document d = correr(r, "anexo3");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // The 23 lines of product 41 fill 11 + 11 + 1. Product 42 starts a new sheet numbered 1.
    ASSERT_EQ(d.pageCount(), 4) << "23 lines of 41 on three sheets, then 42 on its own";
    for (const report::Page& p : d.pages) EXPECT_GT(p.size.width(), p.size.height()) << "landscape";

    const QStringList hojas = {QString::fromUtf8("IMPRESO Nº 1"), QString::fromUtf8("IMPRESO Nº 2"),
                               QString::fromUtf8("IMPRESO Nº 3"), QString::fromUtf8("IMPRESO Nº 1")};
    const int lineas[] = {11, 11, 1, 2};
    for (int i = 0; i < 4; ++i) {
        const report::Page& p = d.pages[std::size_t(i)];
        EXPECT_EQ(p.text(u"fldImpreso"), hojas[i]) << "page " << i + 1;
        EXPECT_EQ(p.textsOf(u"fldNU_HLTINTO").size(), lineas[i]) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldTX_NOMBRE_RS_PROP"), QString::fromUtf8("Viñas O'Neill")) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldAgno"), "2023") << "page " << i + 1;
        // The product-type mark follows the sheet's product: 3A1 on the three sheets of 41, 3A2 on
        // the sheet of 42.
        EXPECT_EQ(p.text(u"fldLG_TIPO_PRODUCTO3A1"), i < 3 ? "X" : "") << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldLG_TIPO_PRODUCTO3A2"), i < 3 ? "" : "X") << "page " << i + 1;
    }
    // Carried forward: nothing on a product's first sheet; the rosé is the rosé sum.
    struct Sumas {
        const char* tinto;
        const char* rosado;
        const char* blanco;
        const char* superficie;
    };
    const Sumas anteriores[] = {{"", "", "", ""}, {"11,00", "22,00", "5,50", "2,75"}, {"22,00", "44,00", "11,00", "5,50"},
                                {"", "", "", ""}};
    // Each line adds 1,00, 2,00, 0,50 and 0,25. Eleven lines make 11,00 / 22,00 / 5,50 / 2,75. The
    // third sheet's single line brings the sums to 23,00 / 46,00 / 11,50 / 5,75. Each sheet's
    // carried values equal the previous sheet's sums, and product 42 restarts from empty with 2,00
    // / 4,00 / 1,00 / 0,00.
    const Sumas hastaAqui[] = {{"11,00", "22,00", "5,50", "2,75"}, {"22,00", "44,00", "11,00", "5,50"},
                               {"23,00", "46,00", "11,50", "5,75"}, {"2,00", "4,00", "1,00", "0,00"}};
    for (int i = 0; i < 4; ++i) {
        const report::Page& p = d.pages[std::size_t(i)];
        EXPECT_EQ(p.text(u"fldAntTinto"), anteriores[i].tinto) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldAntRosado"), anteriores[i].rosado) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldAntBlanco"), anteriores[i].blanco) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldAntSuperficie"), anteriores[i].superficie) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldSumTinto"), hastaAqui[i].tinto) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldSumRosado"), hastaAqui[i].rosado) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldSumBlanco"), hastaAqui[i].blanco) << "page " << i + 1;
        EXPECT_EQ(p.text(u"fldSumSuperficie"), hastaAqui[i].superficie) << "page " << i + 1;
    }
    // Sheets that continue read "SUMA Y SIGUE". The last sheet of a product reads "TOTAL".
    EXPECT_EQ(d.pages[0].text(u"fldSumRotulo"), "SUMA Y SIGUE");
    EXPECT_EQ(d.pages[2].text(u"fldSumRotulo"), "TOTAL");
    // A line: amounts, yield, the vineyard type, the supplier and the receipt.
    const report::Page& p1 = d.pages[0];
    EXPECT_EQ(p1.textsOf(u"fldNU_HLROSADO").front(), "2,00");
    EXPECT_EQ(p1.textsOf(u"fldNU_RENDIMIENTO").front(), "14,0");
    // On this sheet the 3B1 mark is on all 11 lines and 3B2 on none.
    EXPECT_EQ(p1.textsOf(u"fldLG_3B1").size(), 11);
    EXPECT_TRUE(p1.textsOf(u"fldLG_3B2").isEmpty());
    // Only two of the eleven lines carry a receipt reference.
    EXPECT_EQ(p1.textsOf(u"fldNU_REFERENCIA"), QStringList({"500", "600"}));
    EXPECT_EQ(p1.textsOf(u"fldTX_CIFNIF").size(), 11);
}

TEST_F(InformesVinoTest, AnexoIIILineWithoutDesignationIsPrintedAsTheFileHoldsIt) {
    cx->executeScript("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_CODPROD = NULL WHERE NU_SECUENCIAL = 25");
    reportProduccion3A r;
    r.ID_SECPRODUCCION = 12;
    const report::Document d = r.run();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    ASSERT_EQ(d.pageCount(), 4);
    const report::Page& p = d.pages[3];
    EXPECT_EQ(p.textsOf(u"fldNU_HLTINTO").size(), 2);
    QStringList designaciones = p.textsOf(u"fldTX_DESCRIPCION");
    // Empty runs are dropped, so only the designation that is printed is counted.
    designaciones.removeAll(QString());
    EXPECT_EQ(designaciones.size(), 1) << "the line without a designation shows none";
    // The line without a code still adds its amounts to the sum.
    EXPECT_EQ(p.text(u"fldSumTinto"), "2,00");
}

TEST_F(InformesVinoTest, AnexoIIIWithoutLinesSaysSoAndPrintsNothing) {
    // With no lines, the report is cancelled and only the message is shown.
    cx->executeScript("DELETE FROM VORND_DECL_PROD_3A_DETALLE");
    reportProduccion3A r;
    r.ID_SECPRODUCCION = 12;
    const report::Document d = r.run();
    EXPECT_TRUE(d.cancelled);
    EXPECT_EQ(d.pageCount(), 0);
    EXPECT_EQ(mensajes(), QStringList{"No hay productos en el Anexo 3A."});
}

TEST_F(InformesVinoTest, AnexoIIIWhoseOwnerCannotBeReadStillPrintsItsProducts) {
    // Renaming the owner table makes the owner read fail.
    cx->executeScript("ALTER TABLE VORND_DECL_EXIST_PROPIETARIOS RENAME TO aparte");
    reportProduccion3A r;
    r.ID_SECPRODUCCION = 12;
    const report::Document d = r.run();
    EXPECT_FALSE(d.cancelled);
    EXPECT_EQ(d.pageCount(), 4);
    const auto avisos = fake->recordsOf(ui::FakeUserInteraction::Kind::Message);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].text.startsWith("Error: ")) << avisos[0].text.toStdString();
    // The failure is reported as an error, not as the empty-lines message.
    EXPECT_NE(avisos[0].text, "No hay productos en el Anexo 3A.");
    // The owner fields print empty, while the product lines still fill the sheet.
    EXPECT_EQ(d.pages[0].text(u"fldTX_NOMBRE_RS_PROP"), "");
    EXPECT_EQ(d.pages[0].textsOf(u"fldNU_HLTINTO").size(), 11);
}

// A sub-report that fails says so as every wine form does: the number, the description, the
// information icon; the rest of the form is printed.
TEST_F(InformesVinoTest, AFailingSubReportShowsTheErrorNumberAndDescription) {
    // Renaming the products table makes the products sub-report fail, while the owner still
    // prints.
    cx->executeScript("ALTER TABLE VORNR_DECL_EXIST_PRODUCTOS RENAME TO aparte");
    reportExistencias r;
    r.ID_SECEXISTENCIAS = 7;
    const report::Document d = r.run();
    ASSERT_EQ(d.pageCount(), 1);
    const auto avisos = fake->recordsOf(ui::FakeUserInteraction::Kind::Message);
    ASSERT_EQ(avisos.size(), 1u);
    // The pattern requires "Error: ", a number, a space, then the start of the description.
    EXPECT_TRUE(QRegularExpression("^Error: \\d+ \\S").match(avisos[0].text).hasMatch()) << avisos[0].text.toStdString();
    EXPECT_EQ(avisos[0].icon, ui::Icon::Information);
    EXPECT_EQ(avisos[0].title, "Tesmora");
    EXPECT_EQ(d.pages[0].text(u"fldTX_NOMBRE_RS_PROP"), QString::fromUtf8("Viñas O'Neill"));
}

TEST_F(InformesVinoTest, ReceiptsPrintOnePageEachAndOneAloneOnlyWhileUsed) {
    reportProduccion3B todos3B;
    todos3B.ID_SECPRODUCCION = 12;
    const report::Document d = correr(todos3B, "anexo4");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.pages[0].text(u"fldNU_REFERENCIA"), "500");
    EXPECT_EQ(d.pages[1].text(u"fldNU_REFERENCIA"), "600");
    EXPECT_EQ(d.pages[0].text(u"fldTitulo"),
              QString::fromUtf8("JUSTIFICANTE DE COMPRA-VENTA DE UVA Y MOSTO. CAMPAÑA 2023/2024"));
    EXPECT_EQ(d.pages[0].text(u"fldTX_NOMBRE_RS_PROV"), "Proveedor A");
    EXPECT_EQ(d.pages[0].text(u"fldTX_NOMBRE_RS_PROP"), QString::fromUtf8("Viñas O'Neill")) << "the buyer";
    EXPECT_EQ(d.pages[1].text(u"fldTX_NOMBRE_RS_PROP"), QString::fromUtf8("Viñas O'Neill"));
    EXPECT_EQ(d.pages[0].text(u"fldNU_CANTIDAD"), "12,5");
    EXPECT_EQ(d.pages[0].text(u"fldNU_RENDIMIENTO"), "8,5");
    EXPECT_EQ(d.pages[0].text(u"fldNU_DOCUMENTO"), "77");
    // A receipt without a document number prints empty.
    EXPECT_EQ(d.pages[1].text(u"fldNU_DOCUMENTO"), "");
    EXPECT_EQ(d.pages[0].text(u"fldID_TIPO_PRODUCTO3B1"), "X");
    EXPECT_EQ(d.pages[1].text(u"fldID_TIPO_PRODUCTO3B2"), "X");
    // Each page carries its own receipt's place and date.
    EXPECT_EQ(d.pages[0].text(u"fldTX_LUGAR"), "Jerez");
    EXPECT_EQ(d.pages[0].text(u"fldDia"), "1");
    EXPECT_EQ(d.pages[1].text(u"fldTX_LUGAR"), "Arcos");
    EXPECT_EQ(d.pages[1].text(u"fldDia"), "2");

    reportProduccion3B uno3B;
    // ID_SECREFERENCIA picks a single receipt instead of all those of a declaration.
    uno3B.ID_SECREFERENCIA = 2;
    const report::Document solo = uno3B.run();
    ASSERT_EQ(solo.pageCount(), 1);
    EXPECT_LT(solo.pages[0].size.width(), solo.pages[0].size.height()) << "portrait";
    EXPECT_EQ(solo.pages[0].text(u"fldNU_REFERENCIA"), "600");
    // The buyer comes from the declaration of the line that uses the receipt.
    EXPECT_EQ(solo.pages[0].text(u"fldTX_CIFNIF_PROP"), "12345678Z") << "the buyer of the line's declaration";

    reportProduccion3B libre;
    // Receipt 3 is used by no line, so the run is cancelled with the 3B message.
    libre.ID_SECREFERENCIA = 3;
    EXPECT_TRUE(libre.run().cancelled);
    EXPECT_EQ(mensajes(), QStringList{"No hay productos en el Anexo 3B."});
}

TEST_F(InformesVinoTest, ProductionDocumentHoldsTheThreeFormsAndNamesWhatItLeftOut) {
    report::Document d = DocumentoProduccion(12);
    // The expected count adds the four Anexo III sheets and the two receipts to what hoja derives
    // from fldImpreso, less one.
    EXPECT_EQ(d.pageCount(), hoja(d, "fldImpreso") - 1 + 4 + 2);
    EXPECT_TRUE(d.notices.isEmpty());
    // With no line referring to a receipt, the 3B form is left out.
    cx->executeScript("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_SECREFERENCIA = NULL");
    d = DocumentoProduccion(12);
    // The omission is named in the document's notices, not shown as a message.
    EXPECT_EQ(d.notices, QStringList{"No hay productos en el Anexo 3B."});
    EXPECT_TRUE(mensajes().isEmpty()) << "told in the notices, not in a window";
}

} // namespace
