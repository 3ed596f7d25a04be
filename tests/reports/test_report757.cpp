/*
 * Drives report757, a two-sheet annual activity declaration printed front and back, against
 * declaration 20, which SetUp seeds with the industry, its representative, one activity and two
 * material rows, one marked as consumed and one not. imprimir builds a new report757 for an
 * expediente, 20 by default, with fixed place and date arguments and returns the Document from
 * run(); productosEnvasados replaces the packer's product rows before a print. Tests compare page
 * texts, sheet numbers, images and notices, and a failing read must produce one 'Error: ' message
 * and empty only its own boxes.
 */
#include "BaseInformes.h"

#include "reports/report757.h"

namespace {

const char* const kAnual =
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_CIFNIF, T_NOMBRE, T_ROTULO, N_ESTABLECIMIENTO, "
    "TX_TVIA, TX_NVIAC, TX_NUMER, TX_ESCA, N_POSTAL, C_PROVINCIA_IND, C_MUNICIPIO_IND, T_TELEFONO, T_FAX, E_MAIL, "
    "TX_TVIA_NOT, TX_NVIAC_NOT, TX_NUMER_NOT, N_POSTAL_NOTIF, C_PROVINCIA_NOTIF, C_MUNICIPIO_NOTIF, T_EJERCICIO, "
    "C_PROV_KEV, C_NUM_KEV, NU_REGISTRO_ENV) VALUES (20, 'A', 'b12345674', 'Bodegas Ribera S.L.', 'La Ribera', 1205, "
    "'CR', 'Real', '5', 'A', 4001, 17, 2, '957000000', '957000001', 'Info@Ribera.es', 'AV', 'Mayor', '7', 4002, 17, 3, "
    "' 2023 ', 17, 45, 12);"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, T_NOMBRE_REP, T_CIFNIF_REP, T_CARGO_REP) VALUES "
    "(20, 'Ana Ruiz', '12345678z', 'Gerente');"
    "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (20, '010101', 0);"
    "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, N_CANTIDAD, L_CONSUMO) VALUES (20, 1010100, 1250.5, 1);"
    "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, N_CANTIDAD, L_CONSUMO) VALUES (20, 1010200, 3, 0);";

class Report757Test : public BaseInformes {
protected:
    void SetUp() override {
        BaseInformes::SetUp();
        cx->executeScript(QString::fromUtf8(kAnual));
    }
    // mes is given as an ISO date; the expected fldLugarFecha still reads '5 de marzo de 2024'.
    report::Document imprimir(int32_t expediente = 20) {
        informe = std::make_unique<report757>();
        informe->ci_expediente = expediente;
        informe->dia = "5";
        informe->mes = "2024-03-05";
        informe->agno = "2024";
        informe->ciudad = "Lucenilla";
        informe->provincia = "Córvega";
        return informe->run();
    }
    // Deletes all product rows, then inserts n for declaration 20, 'Marca i' with quantity i, each
    // a 0.75 l bottle; n = 0 leaves none.
    void productosEnvasados(int n) {
        cx->executeScript("DELETE FROM VORND_PROD_MARCA_ENV");
        for (int i = 1; i <= n; ++i)
            cx->executeScript(QStringLiteral("INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, "
                                             "TX_MARCA, TX_ENVASE, NU_CAPACIDAD, TX_MEDIDA, NU_CANTIDAD) VALUES (20, 1, 1, "
                                             "'Marca %1', 'Botella', 0.75, 'l', %1)")
                                  .arg(i));
    }
    std::unique_ptr<report757> informe;
};

// Worked values: T_EJERCICIO ' 2023 ' prints trimmed as 2023, NIFs and names are upper-cased while
// the e-mail keeps its case, 1205 establishments print as 1.205 and N_POSTAL_NOTIF 4002 as 04002.
// The row with L_CONSUMO 1 fills the materials list and the row with 0 the products list, at
// 1.250,50 and 3,00.
TEST_F(Report757Test, FrontCarriesTheDeclarantTheIndustryAndItsProductionInUpperCase) {
    const report::Document d = imprimir();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    ASSERT_EQ(d.pageCount(), 2) << "front and back";
    const std::vector<std::pair<const char*, QString>> esperados = {
        {"lblAnexo", "ANEXO 3"},
        {"lblDeclaracionAnual", "DECLARACIÓN ANUAL DE ACTIVIDAD. DATOS GLOBALES DE PRODUCCIÓN"},
        {"lblTitulo", "TESMORA DE VALDORIEN"},
        {"lblAnversoReverso", "REVERSO"},
        {"fldEjercicio", "2023"},
        {"fldNombreRep", "ANA RUIZ"},
        {"fldCIFRep", "12345678Z"},
        {"fldCargoRep", "GERENTE"},
        {"fldNombre", "BODEGAS RIBERA S.L."},
        {"fldCIF", "B12345674"},
        {"fldKEV", "17/00045"},
        {"fldIndTipoVia", "CARRETERA"},
        {"fldIndDomicilio", "REAL"},
        {"fldLocalidad", "LUCENILLA"},
        {"fldProvincia", "CÓRVEGA"},
        {"fldCP", "04001"},
        {"fldEmail", "Info@Ribera.es"},
        {"fldNotTipoVia", "AVENIDA"},
        {"fldLocalidadNot", "MONTESUR"},
        {"fldCPNot", "04002"},
        {"fldActividad", "SACRIFICIO DE GANADO Y DESPIECE DE CARNES"},
        {"fldRotulo", "LA RIBERA"},
        {"fldEstablecimientos", "1.205"},
        {"fldMatMateria1", "GANADO BOVINO (PESO VIVO)"},
        {"fldMatCantidad1", "1.250,50"},
        {"fldMatUd1", "TM"},
        {"fldProdProducto1", "GANADO PORCINO (PESO VIVO)"},
        {"fldProdCantidad1", "3,00"},
        {"fldLugarFecha", "En Lucenilla a 5 de marzo de 2024"},
        {"fldFirma", "Fdo.: ANA RUIZ"},
    };
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(uno(d, campo), valor) << campo;
    // The office is held on the item, readable through informe->item, but its printed text is
    // empty; this relies on informe outliving imprimir.
    EXPECT_EQ(uno(d, "fldDelegacion"), "") << "the office is kept but not printed";
    EXPECT_EQ(informe->item("fldDelegacion").text(), "Córvega");
    // Each side carries its own shield: imgEscudo on the front, imgEscudoReverso on the back.
    EXPECT_NE(d.pages[0].findImage(u"imgEscudo"), nullptr);
    EXPECT_NE(d.pages[1].findImage(u"imgEscudoReverso"), nullptr);
}

// With C_NUM_KEV null, fldKEV stays empty even though the province part is set. NU_REGISTRO_ENV 12
// prints zero-padded as 0012 on sheet 2, the three products print with no blank rows, and capacity
// 0.75 with unit 'l' reads '0,75 L'.
TEST_F(Report757Test, KevNeedsBothPartsAndThePackerBackShowsOnlyItsProducts) {
    cx->executeScript("UPDATE VORN_INDUSTRIAS SET C_NUM_KEV = NULL");
    productosEnvasados(3);
    report::Document d = imprimir();
    EXPECT_EQ(uno(d, "fldKEV"), "");
    EXPECT_EQ(uno(d, "fldEnvasadora"), "Nº de Envasadora        0012  /  CO   - RE");
    EXPECT_EQ(hoja(d, "fldEnvasadora"), 2);
    EXPECT_EQ(todos(d, "fldPEMarca"), QStringList({"MARCA 1", "MARCA 2", "MARCA 3"})) << "no blank rows here";
    EXPECT_EQ(todos(d, "fldPECapacidad").value(0), "0,75 L");
    guardar(d, "757_envasador");

    // Not a packer: the block, its label and its products are not printed.
    cx->executeScript("UPDATE VORN_INDUSTRIAS SET NU_REGISTRO_ENV = NULL");
    d = imprimir();
    EXPECT_TRUE(todos(d, "lblRelacionEnvasado").isEmpty());
    EXPECT_TRUE(todos(d, "fldEnvasadora").isEmpty());
    EXPECT_TRUE(todos(d, "fldPEMarca").isEmpty());
}

// Each case reseeds the materials with quantities 1 to filas: 0, 1 and 11 rows fit with no notice,
// and 14 rows print the first 11 in order, 1,00 to 11,00, with one notice counting the 14 − 11 = 3
// left out.
TEST_F(Report757Test, MoreMaterialsThanPlacesPrintTheFirstInOrderAndSaySoInsteadOfOverwriting) {
    struct Caso {
        int filas;
        bool aviso;
    };
    for (const Caso c : {Caso{0, false}, Caso{1, false}, Caso{11, false}, Caso{14, true}}) {
        cx->executeScript("DELETE FROM VORN_MATERIAS_PRODUCTO");
        for (int i = 1; i <= c.filas; ++i)
            cx->executeScript(QStringLiteral("INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, N_CANTIDAD, "
                                             "L_CONSUMO) VALUES (20, 1010100, %1, 1)")
                                  .arg(i));
        const report::Document d = imprimir();
        QStringList esperadas;
        for (int i = 1; i <= std::min(c.filas, 11); ++i) esperadas << QStringLiteral("%1,00").arg(i);
        EXPECT_EQ(columna(d, "fldMat", "Cantidad", 11), esperadas) << c.filas;
        EXPECT_EQ(d.notices.size(), c.aviso ? 1 : 0) << c.filas;
        if (c.aviso) {
            EXPECT_EQ(d.notices.value(0), "Hay 14 materias primas y el impreso tiene sitio para 11: se imprimen las 11 "
                                          "primeras y las 3 restantes no aparecen en el impreso.");
        }
    }
}

// Renaming VORN_INDUSTRIAS, for instance, must empty fldNombre yet leave the representative,
// activity and material boxes printed; the table is restored before any assertion.
TEST_F(Report757Test, AFailingReadIsReportedAndEmptiesOnlyItsOwnBoxes) {
    const QStringList campos = {"fldNombreRep", "fldNombre", "fldActividad", "fldMatMateria1", "fldProdProducto1"};
    const struct {
        const char* tabla;
        const char* vacio;
    } casos[] = {
        {"VORN_SOLICITUDES", "fldNombreRep"},
        {"VORN_INDUSTRIAS", "fldNombre"},
        {"VORN_ACTIVIDADES_INDUSTRIA", "fldActividad"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromLatin1(c.tabla);
        cx->executeScript(QStringLiteral("ALTER TABLE %1 RENAME TO aparte").arg(tabla));
        fake->clearRecords();
        const report::Document d = imprimir();
        cx->executeScript(QStringLiteral("ALTER TABLE aparte RENAME TO %1").arg(tabla));
        ASSERT_EQ(mensajes().size(), 1) << mensajes().join("\n").toStdString();
        EXPECT_TRUE(mensajes()[0].startsWith("Error: ")) << mensajes()[0].toStdString();
        for (const QString& campo : campos)
            EXPECT_EQ(uno(d, campo).isEmpty(), campo == QLatin1String(c.vacio)) << campo.toStdString();
    }
}

// With no request row the representative name is empty, no message is raised since no read failed,
// and the signature prints just 'Fdo.:'; the industry name still comes from its own table.
TEST_F(Report757Test, MissingRowsLeaveTheirBoxesEmpty) {
    cx->executeScript("DELETE FROM VORN_SOLICITUDES");
    const report::Document d = imprimir();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(uno(d, "fldNombreRep"), "");
    EXPECT_EQ(uno(d, "fldNombre"), "BODEGAS RIBERA S.L.");
    EXPECT_EQ(uno(d, "fldFirma"), "Fdo.:");
    guardar(d, "757");
}

} // namespace
