/*
 * Drives report756, a five-sheet declaration form, against a database that SetUp seeds with
 * declaration 11, the request 10 it completes, their shared register entry, a holder, one
 * activity, one storage chamber and discharge data. Each test may add, change or rename tables
 * through cx, then calls imprimir, which builds a new report756 with fixed place and date
 * arguments and returns the Document from run(). Assertions read texts and sheet numbers from that
 * Document, its notices and printingAllowed flag, and the messages gathered by the base fixture;
 * some tests save the result with guardar.
 */
#include "BaseInformes.h"

#include "reports/report756.h"

namespace {

// Declaration 11 completes request 10, on register entry 1 (a packer, sector 10).
const char* const kDeclaracion =
    "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR, C_SANITARIO, T_NOMBRE, L_INVALIDO, C_X, C_Y, "
    "CD_HUSO, CD_SIST_REFERENCIA) VALUES (1, 17, 10, 'rs-4455', 'Bodegas Ribera', 'N', 123.5, 123, '30', '3');"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_NOMBRE) VALUES (10, 'I', 11, 'x');"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, T_NOMBRE_REP) VALUES (10, 1, 'Ana Ruiz');"
    "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, T_NOMBRE, N_ESTABLECIMIENTO, "
    "L_EXPLOTACION, TX_TVIA, TX_NVIAC, TX_NUMER, N_POSTAL, C_PROVINCIA_IND, C_MUNICIPIO_IND, T_TELEFONO, "
    "M2_SUPERFICIE_TOTAL, N_TECNICO, N_ADMINISTRATIVO, N_FIJOS, N_OTROS, N_HORAS_SEMANA, N_DIAS_AGNO, LG_FACTURACION, "
    "NU_VOLUMEN_FACTURACION, T_OBSERVACIONES, C_PROV_KEV, C_NUM_KEV) VALUES (11, 'D', 10, 'B12345674', "
    "'Bodegas Ribera S.L.', 2, 'A', 'CR', 'Real', '5', 4001, 17, 2, '957000000', 2500, 1200, 5, 0, 7, 8.5, 220, 0, "
    "98765.4, 'sin observaciones', 17, 45);"
    "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, T_NOMBRE_REP) VALUES (11, 1, 'Ana Ruiz');"
    "INSERT INTO VORN_TITULARES (CI_EXPEDIENTE, T_CIFNIF_TIT, T_NOMBRE_TIT, TX_TVIA_TIT, TX_NVIAC_TIT, N_POSTAL_TIT, "
    "C_PROVINCIA_TIT, C_MUNICIPIO_TIT, E_MAIL_TIT, C_NATURALEZA) VALUES (11, 'B12345674', 'Grupo Ribera S.A.', 'AV', "
    "'Mayor', 4002, 17, 3, 'Grupo@Ribera.es', 3);"
    "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (11, '010101', 1500);"
    "INSERT INTO VORN_CAMARAS_SILO (CI_EXPEDIENTE, C_CAMARA, N_CAPACIDAD) VALUES (11, 1, 300);"
    "INSERT INTO VORN_VERTIDOS_RESIDUALES (CI_EXPEDIENTE, L_DEPURACION, L_RED) VALUES (11, 1, 1);";

class Report756Test : public BaseInformes {
protected:
    // The base SetUp runs before the seed script, which goes through the cx it provides, so every
    // test starts from this same declaration.
    void SetUp() override {
        BaseInformes::SetUp();
        cx->executeScript(QString::fromUtf8(kDeclaracion));
    }
    // A new report756 replaces informe on each call, so a second print in one test starts from no
    // earlier state. mes carries a whole date, and with dia 5 and ciudad Lucenilla the tests
    // expect 'En Lucenilla a 5 de marzo de 2024'. The default provincia gives the final form; an
    // empty one gives the draft.
    report::Document imprimir(const QString& provincia = "Córvega") {
        informe = std::make_unique<report756>();
        informe->ci_expediente = 11;
        informe->dia = "5";
        informe->mes = "05/03/2024";
        informe->agno = "2024";
        informe->ciudad = "Lucenilla";
        informe->provincia = provincia;
        return informe->run();
    }
    // Deletes every installation row, then inserts n rows for declaration 11 named 'Prensa 1' to
    // 'Prensa n', each with one motor of 7.5; n = 0 leaves the table empty.
    void instalaciones(int n) {
        cx->executeScript("DELETE FROM VORN_DATOS_INSTALACIONES");
        // Stored in reverse, ORDEN as text: "10" must still follow "9".
        for (int i = n; i >= 1; --i)
            cx->executeScript(QStringLiteral("INSERT INTO VORN_DATOS_INSTALACIONES (CI_EXPEDIENTE, ORDEN, T_INSTALACION, "
                                             "N_MOTORES, CV_POTENCIA) VALUES (11, '%1', 'Prensa %1', 1, 7.5)")
                                  .arg(i));
    }
    // Held by the fixture so the report object stays alive after imprimir returns.
    std::unique_ptr<report756> informe;
};

// Checks the sheet labels and a wide sample of fields of the fully seeded declaration, with no
// messages expected.
TEST_F(Report756Test, FiveSheetsWithTheFieldsAClerkChecksFirst) {
    // The project types are stored against request 10, not 11, so the expected fldTiposProyecto
    // shows the form reaching them through the request that declaration 11 completes, joined as
    // 'Adec. Registral, Instalación'.
    cx->executeScript("INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (10, 10);"
                      "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (10, 50);");
    const report::Document d = imprimir();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    ASSERT_EQ(d.pageCount(), 5);
    // The labels of sheets 4 and 5 carry leading spaces and the comparison is exact, so trimming
    // them would fail here; sheet 1 alone has the title without a dash.
    const QStringList hojas = {"Hoja 1 de 5", "Hoja 2 de 5", "Hoja 3 de 5", "   Hoja 4 de 5", " Hoja 5 de 5"};
    for (int h = 1; h <= 5; ++h) {
        EXPECT_EQ(d.pages[std::size_t(h - 1)].text(QStringLiteral("lblHoja%1").arg(h)), hojas[h - 1]);
        EXPECT_EQ(d.pages[std::size_t(h - 1)].text(QStringLiteral("lblFicha%1").arg(h)),
                  h == 1 ? "FICHA DECLARACIÓN" : "FICHA - DECLARACIÓN");
        EXPECT_EQ(d.pages[std::size_t(h - 1)].text(QStringLiteral("lblCodigo%1").arg(h)), "000756/1");
    }
    // Worked values from the seed: N_POSTAL 4001 prints as 04001; C_PROV_KEV 17 and C_NUM_KEV 45
    // give 17/00045; staff 1200 + 5 + 0 + 7 gives fldTotal 1.212; 8.5 hours print as 8,5 and C_X
    // 123.5 as 123,5000. Codes such as 'AV' and municipality 3 print as words, names are
    // upper-cased but the e-mail keeps its case, and with no pond rows chkBalsasNo is marked.
    const std::vector<std::pair<const char*, QString>> esperados = {
        {"fldTiposProyecto", "Adec. Registral, Instalación"},
        {"fldNumRegistro", "17/00045"},
        {"fldRegSanitario", "RS-4455"},
        {"fldNombreTit", "GRUPO RIBERA S.A."},
        {"fldTitTipoVia", "AVENIDA"},
        {"fldMunicipioTit", "MONTESUR"},
        {"fldEmailTit", "Grupo@Ribera.es"},
        {"chkNaturaleza3", "X"},
        {"chkNaturaleza1", ""},
        {"fldNombre", "BODEGAS RIBERA S.L."},
        {"fldMunicipio", "LUCENILLA"},
        {"fldCP", "04001"},
        {"chkArrendamiento", "X"},
        {"chkPropia", ""},
        {"fldTecnicos", "1.200"},
        {"fldTotal", "1.212"},
        {"fldHoras", "8,5"},
        {"fldDias", "220"},
        {"fldActActividad1", "SACRIFICIO DE GANADO Y DESPIECE DE CARNES"},
        {"fldActCantidad1", "1.500,00"},
        {"fldDepClase1", "CÁMARA FRIGORÍFICA DE REFRIGERACIÓN"},
        {"fldDepCapacidad1", "300,00"},
        {"fldUtmX", "123,5000"},
        {"fldUtmY", "123,0000"},
        {"chkHuso30", "X"},
        {"chkSistema3", "X"},
        {"chkDepuracionSi", "X"},
        {"chkRedVertido", "X"},
        {"chkVertidosSi", "X"},
        {"chkBalsasNo", "X"},
        {"fldFacturacion", "98.765,40"},
        {"chkFacturacionMenor", "X"},
        {"fldObservaciones", "SIN OBSERVACIONES"},
        {"fldLugarFecha", "En Lucenilla a 5 de marzo de 2024"},
        {"fldFirma", "Fdo: Ana Ruiz"},
    };
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(uno(d, campo), valor) << campo;
    // Sheet numbers count from 1: activities sit on sheet 2, storage on sheet 3 and the place and
    // date on sheet 5.
    EXPECT_EQ(hoja(d, "fldActActividad1"), 2);
    EXPECT_EQ(hoja(d, "fldDepClase1"), 3);
    EXPECT_EQ(hoja(d, "fldLugarFecha"), 5);
    // Final form: no draft marks, and it can be printed.
    EXPECT_TRUE(d.printingAllowed);
    // A sheet number of 0 means the draft image is on no sheet.
    EXPECT_EQ(hoja(d, "imgBorrador1"), 0);
    guardar(d, "756");
}

// Each case renames one table so that its read fails, prints, and expects exactly one message
// starting 'Error: ', with only that table's box empty among the five fields checked while the
// others still print.
TEST_F(Report756Test, AFailingReadIsReportedAndEmptiesOnlyItsOwnBoxes) {
    const QStringList campos = {"fldNombre", "fldNombreTit", "fldActActividad1", "fldDepClase1", "fldFirma"};
    const struct {
        const char* tabla;
        const char* vacio;
    } casos[] = {
        {"VORN_ACTIVIDADES_INDUSTRIA", "fldActActividad1"},
        {"VORN_CAMARAS_SILO", "fldDepClase1"},
        {"VORN_TITULARES", "fldNombreTit"}, // last: the program keeps a table's columns once read
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QString tabla = QString::fromLatin1(c.tabla);
        // Renaming to 'aparte' makes the expected table name missing while its rows survive for
        // the rename back.
        cx->executeScript(QStringLiteral("ALTER TABLE %1 RENAME TO aparte").arg(tabla));
        // Clears what fake recorded in the previous case, so earlier cases do not count toward the
        // single message expected below.
        fake->clearRecords();
        const report::Document d = imprimir();
        // The table is restored before any assertion, so the following case runs against a full
        // schema.
        cx->executeScript(QStringLiteral("ALTER TABLE aparte RENAME TO %1").arg(tabla));
        ASSERT_EQ(mensajes().size(), 1) << mensajes().join("\n").toStdString();
        EXPECT_TRUE(mensajes()[0].startsWith("Error: ")) << mensajes()[0].toStdString();
        // A field must be empty exactly when it is this case's field: an empty fldNombre in the
        // holder case would mean the failure spread to other boxes.
        for (const QString& campo : campos)
            EXPECT_EQ(uno(d, campo).isEmpty(), campo == QLatin1String(c.vacio)) << campo.toStdString();
    }
}

// An empty provincia yields the draft: printing is not allowed and imgBorrador1 to 4 each sit on
// the sheet of their own number, while sheet 5 has none.
TEST_F(Report756Test, WithoutAnOfficeItIsADraftThatCannotBePrinted) {
    const report::Document d = imprimir({});
    EXPECT_FALSE(d.printingAllowed);
    for (int h = 1; h <= 4; ++h) EXPECT_EQ(hoja(d, QStringLiteral("imgBorrador%1").arg(h)), h);
    EXPECT_EQ(hoja(d, "imgBorrador5"), 0);
    guardar(d, "756_borrador");
}

// With 0 or 8 installations sheet 4 keeps its plain label and the document has 5 pages; from 9
// rows the sheet becomes 4.1 and continuation sheets follow, so 17 rows give 4.1, 4.2 and 4.3 and
// 7 pages in all.
TEST_F(Report756Test, InstallationsFillSheetFourThenContinuationSheetsInNumericOrder) {
    struct Caso {
        int n;
        QString etiqueta;
        QStringList continuaciones;
    };
    const std::vector<Caso> casos = {{0, "   Hoja 4 de 5", {}},
                                     {8, "   Hoja 4 de 5", {}},
                                     {9, "Hoja 4.1 de 5", {"Hoja 4.2 de 5"}},
                                     {17, "Hoja 4.1 de 5", {"Hoja 4.2 de 5", "Hoja 4.3 de 5"}}};
    for (const Caso& c : casos) {
        instalaciones(c.n);
        const report::Document d = imprimir();
        // No notice means no installation was dropped for lack of room, even at 17.
        EXPECT_TRUE(d.notices.isEmpty()) << c.n << ": nothing left out";
        EXPECT_EQ(d.pageCount(), 5 + int(c.continuaciones.size())) << c.n;
        EXPECT_EQ(uno(d, "lblHoja4"), c.etiqueta) << c.n;
        EXPECT_EQ(uno(d, "lblHoja3"), "Hoja 3 de 5") << c.n;
        EXPECT_EQ(todos(d, "lblHojaCont"), c.continuaciones) << c.n;
        // Gathers fields 1 to 8 of both the sheet 4 and the continuation prefixes on every page,
        // in page order; the expected PRENSA 1 to n shows each row printed once and ORDEN '10'
        // following '9' although it is text.
        QStringList impresas;
        for (const report::Page& p : d.pages)
            for (int i = 1; i <= 8; ++i)
                for (const QString& pref : {QStringLiteral("fldInstDesc"), QStringLiteral("fldInstContDesc")}) {
                    const QString t = p.text(pref + QString::number(i));
                    if (!t.isEmpty()) impresas << t;
                }
        QStringList esperadas;
        for (int i = 1; i <= c.n; ++i) esperadas << QStringLiteral("PRENSA %1").arg(i);
        EXPECT_EQ(impresas, esperadas) << c.n;
        if (c.n == 17) {
            // pages[4] and pages[5] are sheets 4.2 and 4.3: the same stored 7.5 prints as 7,5 on
            // one and 7,50 on the other, and sheet 5 follows at position 7.
            EXPECT_EQ(d.pages[4].text(u"fldInstContPotencia1"), "7,5") << "sheet 4.2 as stored";
            EXPECT_EQ(d.pages[5].text(u"fldInstContPotencia1"), "7,50") << "sheet 4.3 with two decimals";
            EXPECT_EQ(hoja(d, "lblHoja5"), 7) << "sheet 5 after the continuation sheets";
            guardar(d, "756_instalaciones");
        }
    }
}

// Three brand rows for a sector 10 register print as three lines plus blank ruled rows, and
// changing the sector removes the whole block.
TEST_F(Report756Test, PackerBlockWithBlankRowsAndNoBlockForOthers) {
    for (int i = 1; i <= 3; ++i)
        cx->executeScript(QStringLiteral("INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, "
                                         "TX_MARCA, NU_CANTIDAD) VALUES (11, 1, 1, 'Marca %1', %1)")
                              .arg(i));
    report::Document d = imprimir();
    QStringList marcas = todos(d, "fldPEMarca");
    EXPECT_EQ(marcas.size(), 3) << "empty rows print no text";
    EXPECT_EQ(marcas, QStringList({"MARCA 1", "MARCA 2", "MARCA 3"}));
    EXPECT_EQ(uno(d, "lblEnvasadores"), "DATOS SOBRE ENVASADORES DE VINOS Y BEBIDAS ALCOHÓLICAS DE VALDORIEN");
    // The y of the storage table's first row on sheet 3 is kept to compare with the layout once
    // the block is gone; its gap to the block label must exceed 6.5 + 6 + 17 × 5 − 1 = 96.5.
    const float conBloque = d.pages[2].findText(u"fldDepClase1")->rect.y;
    // Three filled rows, then blank ruled rows up to 17, before the storage table.
    EXPECT_GT(conBloque - d.pages[2].findText(u"lblEnvasadores")->rect.y, 6.5 + 6 + 17 * 5 - 1);

    // With sector 1 the label and brands print nothing, although the brand rows are still stored.
    cx->executeScript("UPDATE VORN_REGISTROS SET C_SECTOR = 1");
    d = imprimir();
    EXPECT_EQ(uno(d, "lblEnvasadores"), "");
    EXPECT_TRUE(todos(d, "fldPEMarca").isEmpty());
    // Without the block the storage table must start more than 50 units higher on the same sheet.
    EXPECT_LT(d.pages[2].findText(u"fldDepClase1")->rect.y, conBloque - 50) << "the storage table moves up";
}

// Pond 2 has codes with no domain value (huso 77, object 99, no dimension) and a null volume, so
// those columns list only pond 1's value, while risk, which both codes match, lists BAJO and ALTO.
TEST_F(Report756Test, PondsAreListedOnceEvenWhenTheirCodesMatchNoDomainValue) {
    cx->executeScript("INSERT INTO VORND_BALSAS_VERTIDOS (CI_EXPEDIENTE, ID_BALSA, CD_SIST_REFERENCIA, CD_HUSO, NU_C_X, "
                      "NU_C_Y, CD_OBJETO, CD_DIMENSION, CD_RIESGO, NU_VOLUMEN_MAX) VALUES "
                      "(11, 1, 1, 30, 500, 600, 2, 3, 1, 1500.5), (11, 2, 9, 77, 1, 2, 99, NULL, 3, NULL)");
    const report::Document d = imprimir();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(uno(d, "chkBalsasSi"), "X");
    EXPECT_EQ(todos(d, "fldBalsaID_BALSA"), QStringList({"1", "2"}));
    // Codes without a description print an empty cell (no text in the model).
    EXPECT_EQ(todos(d, "fldBalsaHUSO"), QStringList{"HUSO 30"});
    EXPECT_EQ(todos(d, "fldBalsaOBJETO"), QStringList{"ALMACENAMIENTO"});
    EXPECT_EQ(todos(d, "fldBalsaDIMENSION"), QStringList{"GRANDE"});
    EXPECT_EQ(todos(d, "fldBalsaRIESGO"), QStringList({"BAJO", "ALTO"}));
    // 1500.5 prints as 1500,50 with no thousands point, unlike the 1.500,00 of an activity
    // quantity.
    EXPECT_EQ(todos(d, "fldBalsaNU_VOLUMEN_MAX").value(0), "1500,50");
}

// Fifteen activities for 13 places: the first 13 quantities print in order, 1,00 to 13,00, and one
// notice reports the 15 instead of later rows overwriting earlier places.
TEST_F(Report756Test, ActivitiesBeyondTheirPlacesAreReportedNotOverwritten) {
    cx->executeScript("DELETE FROM VORN_ACTIVIDADES_INDUSTRIA");
    for (int i = 1; i <= 15; ++i)
        cx->executeScript(QStringLiteral("INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) "
                                         "VALUES (11, '010101', %1)")
                              .arg(i));
    const report::Document d = imprimir();
    QStringList esperadas;
    for (int i = 1; i <= 13; ++i) esperadas << QStringLiteral("%1,00").arg(i);
    EXPECT_EQ(columna(d, "fldAct", "Cantidad", 13), esperadas);
    ASSERT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.notices[0].startsWith("Hay 15 actividades")) << d.notices[0].toStdString();
}

} // namespace
