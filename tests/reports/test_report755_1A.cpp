#include "BaseInformes.h"

#include "reports/report755_1A.h"

namespace {

// Two rows have L_CONSUMO 1 and print as consumed materials; the row with 0 prints as a product.
// The test expects NULL NU_ESTABLECIMIENTO and NU_ADMINISTRATIVO printed as '0', and postal code
// '4001' padded to '04001'.
const char* const kComunicacion =
    "INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, FH_COMUNICACION, LG_INICIO, LG_CESE, CD_TIPO_INDUSTRIA, "
    "TX_CIFNIF, TX_NOMBRE, TX_TVIA, TX_NVIAC, TX_NUMER, CD_PROVINCIA, CD_MUNICIPIO, NU_POSTAL, TX_TELEFONO, TX_MAIL, "
    "TX_ROTULO, NU_ESTABLECIMIENTO, TX_NOMBRE_REP, TX_CIFNIF_REP, TX_CARGO_REP, TX_TVIA_NOT, TX_NVIAC_NOT, "
    "CD_PROVINCIA_NOT, CD_MUNICIPIO_NOT, NU_POSTAL_NOT, TX_EMAIL_NOT, CD_ACTIVIDAD, NU_TECNICO, NU_ADMINISTRATIVO, "
    "NU_FIJOS, NU_JORNALES_EVENTUALES, LG_FACTURACION) VALUES (5, '2024-02-10 00:00:00', 0, 2, 2, 'B12345674', "
    "'Conservas Ribera S.L.', 'CR', 'Real', '5', 17, 2, '4001', '957000000', 'info@ribera.es', 'La Ribera', NULL, "
    "'Ana Ruiz', '12345678Z', 'Gerente', 'AV', 'Mayor', 17, 3, '4002', 'ana@ribera.es', '010101', '3', NULL, '12', "
    "'150', 1);"
    "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (5, 1010100, 1, 125000.5);"
    "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (5, 1010200, 1, 12);"
    "INSERT INTO VORND_MAT_PROD_COMUNICADO (ID_COMUNICACION, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES (5, 1010300, 0, 7);"
    "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, ID_COMUNICACION) "
    "VALUES (1, 20, 0, 5);";

class Report755_1ATest : public BaseInformes {
protected:
    void SetUp() override {
        BaseInformes::SetUp();
        cx->executeScript(QString::fromUtf8(kComunicacion));
    }
    // Builds a fresh report on every call, so nothing carries over between runs. mes holds a whole
    // date; with dia '5' and agno '2024' the place line reads 'En Lucenilla a 5 de marzo de 2024'.
    report::Document imprimir(double id = 5) {
        informe = std::make_unique<report755_1A>();
        informe->Id_Comunicacion = id;
        informe->dia = "5";
        informe->mes = "05/03/2024";
        informe->agno = "2024";
        informe->ciudad = "Lucenilla";
        informe->provincia = "Córvega";
        return informe->run();
    }
    // True when the first shape of that name, searched page by page, has a solid brush. False when
    // no page has such a shape.
    bool relleno(const report::Document& d, const char16_t* redondel) {
        for (const report::Page& p : d.pages)
            if (const report::Shape* s = p.findShape(redondel)) return s->brush.style() == Qt::SolidPattern;
        return false;
    }
    std::unique_ptr<report755_1A> informe;
};

TEST_F(Report755_1ATest, PrintsTheCommunicationAsStored) {
    const report::Document d = imprimir();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    const std::vector<std::pair<const char*, QString>> esperados = {
        {"lblAnexo", "ANEXO 1-A"},
        {"lblAnverso", "ANVERSO"},
        {"lblComunicacion", "COMUNICACIÓN"},
        {"lblCodigo", "000755/1"},
        {"chkAgroalimentaria", ""},
        {"chkServicios", "X"},
        {"chkInicio", ""},
        {"chkCese", "X"},
        {"fldNombre", "Conservas Ribera S.L."},
        {"fldCIF", "B12345674"},
        {"fldIndTipoVia", "Carretera"},
        {"fldLocalidad", "Lucenilla"},
        {"fldProvincia", "Córvega"},
        {"fldCP", "04001"},
        {"fldEmail", "info@ribera.es"},
        {"fldActividad", "Sacrificio de ganado y despiece de carnes"},
        {"fldEstablecimientos", "0"},
        {"fldNombreRep", "Ana Ruiz"},
        {"fldLocalidadNot", "Montesur"},
        {"fldCPNot", "04002"},
        {"fldEmailNot", "ana@ribera.es"},
        {"fldConFecha", "Con fecha de 10 de febrero de 2024, la empresa / industria cuyos datos se recogen en el "
                        "epígrafe anterior ha iniciado / cesado su actividad en la siguiente división y subdivisión:"},
        {"fldDivision", "Industrias de productos alimenticios"},
        {"fldSubdivision", "Industrias cárnicas"},
        {"fldTecnicos", "3"},
        {"fldAdministrativos", "0"},
        {"fldObreros", "12"},
        {"fldJornales", "150"},
        {"chkFacturacionMenor", ""},
        {"chkFacturacionMayor", "X"},
        {"chkConsiente", ""},
        {"chkNoConsiente", "X"},
        {"fldLugarFecha", "En Lucenilla a 5 de marzo de 2024"},
        {"fldFirma", "Fdo.: Ana Ruiz"},
        {"fldDelegado", "ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN CÓRVEGA"},
    };
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(uno(d, campo), valor) << campo;
    // Consumed materials keep their stored order. Quantities print with a decimal comma and two
    // places: 125000.5 becomes '125000,50' and 12 becomes '12,00'.
    EXPECT_EQ(todos(d, "fldMatD_MATERIA"), QStringList({"Ganado bovino (peso vivo)", "Ganado porcino (peso vivo)"}));
    EXPECT_EQ(todos(d, "fldMatN_CANTIDAD"), QStringList({"125000,50", "12,00"}));
    EXPECT_EQ(todos(d, "fldProdD_MATERIA"), QStringList{"Ganado ovino y caprino (peso vivo)"});
    // LG_CESE 2 fills the definitive circle and leaves the temporary one open.
    EXPECT_FALSE(relleno(d, u"shpTemporal"));
    EXPECT_TRUE(relleno(d, u"shpDefinitivo"));
    EXPECT_NE(d.pages[0].findImage(u"imgEscudo"), nullptr);
    // The data-protection text may land on the first or the last page, and either is accepted.
    EXPECT_NE(d.pages[0].findText(u"lblProteccionDatos") ? d.pages[0].findText(u"lblProteccionDatos")
                                                         : d.pages.back().findText(u"lblProteccionDatos"),
              nullptr);
    guardar(d, "755_1A");
}

// LG_CESE 0 marks neither the cease box nor a circle; 1 marks the box and the temporary circle; 2
// marks the box and the definitive circle. A NULL date leaves the day, month and year gaps of the
// sentence empty.
TEST_F(Report755_1ATest, CeaseMarksAndEmptyDate) {
    struct Caso {
        int cese;
        bool marcaCese, temporal, definitivo;
    };
    for (const Caso c : {Caso{0, false, false, false}, Caso{1, true, true, false}, Caso{2, true, false, true}}) {
        // No WHERE clause is needed while communication 5 is the only stored row.
        cx->executeScript(QStringLiteral("UPDATE VORND_COMUNICACIONES SET LG_CESE = %1, FH_COMUNICACION = NULL").arg(c.cese));
        const report::Document d = imprimir();
        EXPECT_EQ(uno(d, "chkCese"), c.marcaCese ? "X" : "") << c.cese;
        EXPECT_EQ(relleno(d, u"shpTemporal"), c.temporal) << c.cese;
        EXPECT_EQ(relleno(d, u"shpDefinitivo"), c.definitivo) << c.cese;
        EXPECT_TRUE(uno(d, "fldConFecha").startsWith("Con fecha de  de  de , la empresa")) << c.cese;
    }
}

TEST_F(Report755_1ATest, AMissingCommunicationPrintsAnEmptyFormAndAFailingListIsReported) {
    report::Document d = imprimir(99);
    EXPECT_EQ(uno(d, "fldNombre"), "");
    EXPECT_TRUE(todos(d, "fldMatD_MATERIA").isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
    // Communication 0 is none: its second section must not list every stored communication.
    cx->executeScript("INSERT INTO VORND_COMUNICACIONES (ID_COMUNICACION, TX_NOMBRE, NU_TECNICO) VALUES (6, 'Otra', '4')");
    d = imprimir(0);
    EXPECT_EQ(uno(d, "fldNombre"), "");
    EXPECT_TRUE(todos(d, "fldConFecha").isEmpty()) << todos(d, "fldConFecha").join("|").toStdString();
    EXPECT_TRUE(todos(d, "fldTecnicos").isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());

    // With the material table gone, the consumed and produced lists both fail to read, and each
    // raises one critical 'Error: ' message.
    cx->executeScript("DROP TABLE VORND_MAT_PROD_COMUNICADO");
    d = imprimir();
    ASSERT_GE(d.pageCount(), 1);
    const auto errores = fake->recordsOf(ui::FakeUserInteraction::Kind::Message);
    ASSERT_EQ(errores.size(), 2u) << "one for each list that could not be read";
    for (const auto& e : errores) {
        EXPECT_TRUE(e.text.startsWith("Error: ")) << e.text.toStdString();
        EXPECT_EQ(e.icon, ui::Icon::Critical);
    }
    EXPECT_EQ(uno(d, "fldTecnicos"), "3") << "the rest of the form is printed";
    EXPECT_EQ(uno(d, "fldFirma"), "Fdo.: Ana Ruiz");
}

} // namespace
