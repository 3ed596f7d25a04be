#include "AnualTest.h"

#include <QDate>
#include <QRegularExpression>
#include <QTabWidget>

#include "../../support/Usuario.h"
#include "../../support/VistaPreviaLeida.h"

namespace {

TEST_F(AnualTest, OpensOnAnEmptyListWithTheYearsAndTheEntryHidden) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    EXPECT_EQ(f.windowTitle(), "Declaración Anual de Actividad");
    QStringList pestanas;
    for (int i = 0; i < u->vsIndexTab1->count(); ++i) pestanas << u->vsIndexTab1->tabText(i);
    EXPECT_EQ(pestanas.join("|"), "&Industria|&Datos de la Industria|Datos del declarante|&Consumo-Producción "
                                  "Anual|&Productos, marcas y envases");
    EXPECT_FALSE(u->SSFrameIndustria->isVisible());
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir", "ID_Guardar"})
        EXPECT_FALSE(f.Herramienta(k)->isEnabled()) << k;
    const int agno = QDate::currentDate().year();
    ASSERT_EQ(u->cboEjercicio->count(), agno - 2004 + 1);
    EXPECT_EQ(u->cboEjercicio->itemText(0), QString::number(agno));
    EXPECT_EQ(u->cboEjercicio->itemText(u->cboEjercicio->count() - 1), "2004");
    EXPECT_EQ(u->lblNumMaterias->text(), "Número de Materias: 0");
    EXPECT_EQ(u->lblNumProductos->text(), "Número de productos: 0");

    f.Herramienta("ID_InsertarNuevo")->trigger();
    EXPECT_TRUE(u->SSFrameIndustria->isVisible());
    EXPECT_EQ(u->vsIndexTab1->currentIndex(), 1);
    EXPECT_FALSE(u->vsIndexTab1->isTabEnabled(4)) << "no packer number, no packed products";
    // Asked for by code, the packed-products tab still refuses and says why.
    u->vsIndexTab1->setCurrentIndex(4);
    EXPECT_EQ(u->vsIndexTab1->currentIndex(), 1);
    EXPECT_EQ(fake->texts(Kind::Message),
              QStringList{"No ha rellenado el registro de envasadora. No puede introducir datos de envasadora."});
}

TEST_F(AnualTest, FullDeclarationWithPackedProductsRoundTripsEveryTab) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f, "12");
    EXPECT_EQ(u->fpRE1->text(), "0012");
    EXPECT_EQ(u->fpRE2->text(), "CO");
    EXPECT_TRUE(u->vsIndexTab1->isTabEnabled(4));
    EXPECT_EQ(u->fpText21->text(), "00123");

    u->vsIndexTab1->setCurrentIndex(3);
    anadirConsumo(u->btnAnadirMateria, "Uva de prueba", "1234,5");
    // "." groups thousands: one million two hundred and fifty thousand, not 1,25.
    anadirConsumo(u->btnAnadirMateria, "Mosto de prueba", "1.250.000");
    anadirConsumo(u->btnAnadirProducto, "Mosto de prueba", "0,25");
    EXPECT_EQ(u->lblNumMaterias->text(), "Número de Materias: 2");
    EXPECT_EQ(u->lblNumProductos->text(), "Número de Productos: 1");
    u->vsIndexTab1->setCurrentIndex(4);
    ASSERT_EQ(u->vsIndexTab1->currentIndex(), 4);
    anadirEnvase(f, "Vino", "Vino tinto", "Ribera");
    anadirEnvase(f, "Aceite", "", "Oro");
    ASSERT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_FALSE(f.Herramienta("ID_Imprimir")->isEnabled()) << "no printing from a detail tab";
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->records().empty()) << fake->texts(Kind::Message).join("\n").toStdString()
                                         << fake->programMessages().join("\n").toStdString();
    ASSERT_EQ(f.ci_expediente, 1);
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(f.filasLista(), 1);

    db::Recordset ind = cx->query("SELECT * FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1");
    ASSERT_EQ(ind.RecordCount(), 1);
    EXPECT_EQ(ind["T_TIPO_DOCUMENTO"].str(), "A");
    EXPECT_EQ(ind["T_EJERCICIO"].toInt32(), 2009);
    EXPECT_EQ(ind["TX_TVIA"].str(), "CL");
    EXPECT_EQ(ind["TX_PUER"].str(), "B");
    EXPECT_EQ(ind["C_PROV_KEV"].toInt32(), 14);
    EXPECT_EQ(ind["C_NUM_KEV"].toInt32(), 123);
    EXPECT_EQ(ind["NU_REGISTRO_ENV"].toInt32(), 12);
    EXPECT_EQ(ind["N_POSTAL_NOTIF"].toInt32(), 14002);
    EXPECT_EQ(ind["TX_NVIAC_NOT"].str(), "Mayor");
    EXPECT_TRUE(ind["LUGAR"].isNullOrEmpty());
    EXPECT_TRUE(ind["FECHA"].isNullOrEmpty());
    db::Recordset sol = cx->query("SELECT * FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = 1");
    ASSERT_EQ(sol.RecordCount(), 1);
    EXPECT_EQ(sol["C_NIVEL"].str(), "XXXX");
    EXPECT_EQ(sol["N_AGNO"].toInt32(), 2009);
    EXPECT_EQ(sol["T_CARGO_REP"].str(), "Gerente");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_ACTIVIDADES_INDUSTRIA WHERE CI_EXPEDIENTE = 1"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_MATERIAS_PRODUCTO WHERE CI_EXPEDIENTE = 1 AND L_CONSUMO = True"), 2);
    EXPECT_EQ(cx->query("SELECT N_CANTIDAD FROM VORN_MATERIAS_PRODUCTO WHERE C_MATERIA = 9900001").value(0).toDouble(),
              1234.5);
    EXPECT_EQ(cx->query("SELECT N_CANTIDAD FROM VORN_MATERIAS_PRODUCTO WHERE CI_EXPEDIENTE = 1 AND L_CONSUMO = True AND "
                        "C_MATERIA <> 9900001")
                  .value(0)
                  .toDouble(),
              1250000);
    db::Recordset env = cx->query("SELECT * FROM VORND_PROD_MARCA_ENV WHERE CI_EXPEDIENTE = 1 ORDER BY ID_PRODUCTO");
    ASSERT_EQ(env.RecordCount(), 2);
    EXPECT_EQ(env["ID_PRODUCTO"].toInt32(), 1);
    EXPECT_EQ(env["ID_SUBPRODUCTO"].toInt32(), 1);
    EXPECT_EQ(env["NU_CAPACIDAD"].toDouble(), 0.75);
    EXPECT_EQ(env["NU_CANTIDAD"].toDouble(), 120.5);
    env.MoveNext();
    EXPECT_TRUE(env["ID_SUBPRODUCTO"].isNullOrEmpty()) << "no sub-product chosen";

    // Opened again, every tab and grid shows what was saved, and nothing is pending.
    frmAnual g;
    g.show();
    Ui::frmAnual* v = g.formulario();
    EXPECT_EQ(v->cboEjercicio->currentText(), "2009");
    EXPECT_EQ(v->fpText1->text(), "Bodegas Ribera S.L.");
    EXPECT_EQ(v->fpText10->text(), "14");
    EXPECT_EQ(v->fpText21->text(), "00123");
    EXPECT_EQ(v->fpRE1->text(), "0012");
    EXPECT_EQ(v->fpRE2->text(), "CO");
    EXPECT_EQ(v->cboTipoVia->currentText(), "Calle");
    EXPECT_EQ(v->Combo2->currentText(), "Córvega");
    EXPECT_EQ(v->Combo3->currentText(), u->Combo3->currentText());
    EXPECT_EQ(v->Combo4->currentText(), u->Combo4->currentText());
    EXPECT_EQ(v->fpText4->text(), "14001");
    EXPECT_EQ(v->fpText7->text(), "info@ribera.es");
    EXPECT_EQ(v->fpText9->text(), "3");
    EXPECT_EQ(v->Combo5->currentText(), "Córvega");
    EXPECT_EQ(v->Combo8->currentText(), u->Combo8->currentText());
    EXPECT_EQ(v->fpText30->text(), "14002");
    EXPECT_EQ(v->fpText18->text(), "Ana Ruiz");
    EXPECT_EQ(v->fpText11->text(), "Gerente");
    cRejillaEditable* materias = g.RejillaDetalle("VSFlexGrid1");
    QStringList filas;
    for (int r = 1; r <= materias->FilasDatos(); ++r) filas << materias->Fila(r).join("|");
    filas.sort();
    EXPECT_EQ(filas, (QStringList{"Mosto de prueba|1.250.000,00|l", "Uva de prueba|1.234,50|Kg"}));
    EXPECT_EQ(g.RejillaDetalle("VSFlexGrid2")->Fila(1).join("|"), "Mosto de prueba|0,25|l");
    EXPECT_EQ(v->lblNumMaterias->text(), "Número de Materias: 2");
    cRejillaEditable* envases = g.RejillaDetalle("grdProdEnv");
    ASSERT_EQ(envases->FilasDatos(), 2);
    EXPECT_EQ(envases->Fila(1).join("|"), "Vino|Vino tinto|Ribera|Botella|0,75|l|120,5");
    EXPECT_EQ(envases->Rows(), 4) << "one empty row after the data";
    EXPECT_FALSE(g.Herramienta("ID_Guardar")->isEnabled());

    // Saved again unchanged, the stored declaration is the same.
    const QString antes = volcado(1);
    v->vsIndexTab1->setCurrentIndex(1);
    teclear(v->fpText6, "");
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV"), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_MATERIAS_PRODUCTO"), 3);
    EXPECT_EQ(volcado(1).count('|'), antes.count('|'));
}

TEST_F(AnualTest, ValidationTellsTheFirstFailureAndSavesNothing) {
    struct Caso {
        const char* nombre;
        std::function<void(Ui::frmAnual*)> cambio;
        QStringList mensajes;
    };
    const std::vector<Caso> casos = {
        {"year", [](auto* u) { u->cboEjercicio->setCurrentIndex(-1); }, {"Debe elegir el Ejercicio"}},
        {"nif", [](auto* u) { u->fpText2->setText("12345678A"); }, {"El N.I.F./C.I.F. de la Industria no cumple el algoritmo"}},
        {"street", [](auto* u) { u->TX_NVIAC->clear(); }, {"Debe introducir el domicilio de la Industria"}},
        {"municipality", [](auto* u) { u->Combo3->setCurrentIndex(-1); }, {"Debe elegir el municipio de la Industria"}},
        {"activity", [](auto* u) { u->Combo4->setCurrentIndex(-1); }, {"Debe elegir la actividad de Industria"}},
        {"sign", [](auto* u) { u->fpText8->clear(); }, {"Debe introducir el rotulo de la Industria"}},
        {"kev number", [](auto* u) { u->fpText21->clear(); }, {"Debe introducir el KEV de la Industria"}},
        {"kev 53", [](auto* u) { u->fpText10->setText("53"); }, {"Código de la provincia en el KEV de la Industria incorrecto"}},
        {"declarant id", [](auto* u) { u->fpText17->setText("99999999A"); }, {"El N.I.F./C.I.F. del declarante no cumple el algoritmo"}},
        {"position", [](auto* u) { u->fpText11->clear(); }, {"Debe introducir el cargo que desempeña el declarante"}},
        {"notif municipality", [](auto* u) { u->Combo8->setCurrentIndex(-1); }, {"Debe elegir el municipio de notificación de la Industria"}},
        {"notif postcode", [](auto* u) { u->fpText30->clear(); }, {"Debe introducir el código postal de notificación de la Industria"}},
        {"10000", [](auto* u) { u->fpText9->setText("10.000"); }, {"El campo número de establecimientos debe ser menor que 10000"}},
        // An empty name is told first; the checks go on and tell the next failure too.
        {"name alone", [](auto* u) { u->fpText1->clear(); }, {"Debe introducir el nombre de la Industria"}},
        {"name and sign", [](auto* u) { u->fpText1->clear(); u->fpText8->clear(); },
         {"Debe introducir el nombre de la Industria", "Debe introducir el rotulo de la Industria"}},
    };
    frmAnual f;
    f.show();
    for (const Caso& c : casos) {
        f.Herramienta("ID_InsertarNuevo")->trigger();
        rellenar(f);
        c.cambio(f.formulario());
        fake->clearRecords();
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_EQ(fake->programMessages(), c.mensajes) << c.nombre;
        EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled()) << c.nombre;
        f.Herramienta("ID_Guardar")->setEnabled(false);
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 0);

    // The boundary of the KEV province: 52 is accepted.
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    teclear(f.formulario()->fpText10, "52");
    fake->clearRecords();
    EXPECT_TRUE(f.ValidarAnual()) << fake->programMessages().join("\n").toStdString();
}

TEST_F(AnualTest, ClearingThePackerNumberDropsThePackedProductsAtTheNextSave) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    // Without a packer number no packed products are written.
    ASSERT_TRUE(guardarNueva(f));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV"), 0);
    EXPECT_TRUE(cx->query("SELECT NU_REGISTRO_ENV FROM VORN_INDUSTRIAS").value(0).isNullOrEmpty());

    teclear(u->fpRE1, "7");
    ASSERT_TRUE(u->vsIndexTab1->isTabEnabled(4));
    u->vsIndexTab1->setCurrentIndex(4);
    anadirEnvase(f, "Vino", "Vino blanco", "Ribera");
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV WHERE CI_EXPEDIENTE = 1"), 1);

    // Choosing another province changes the letters shown beside the number.
    u->vsIndexTab1->setCurrentIndex(1);
    const int otra = u->Combo2->currentIndex() == 0 ? 1 : 0;
    elegir(u->Combo2, u->Combo2->itemText(otra));
    EXPECT_EQ(u->fpRE2->text(), cListasRegistro::LetrasProvincia(u->Combo2->itemText(otra)));
    elegir(u->Combo2, "Córvega");
    elegir(u->Combo3, u->Combo3->itemText(0));

    teclear(u->fpRE1, "");
    EXPECT_TRUE(u->fpRE2->text().isEmpty());
    EXPECT_FALSE(u->vsIndexTab1->isTabEnabled(4));
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV"), 0);
}

TEST_F(AnualTest, SavingKeepsThePlaceAndDateAndANewDeclarationStartsEmpty) {
    frmAnual f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    // Columns this form never writes: the stored place and date, and one a request form sets.
    cx->executeScript("UPDATE VORN_INDUSTRIAS SET LUGAR = 'Córvega', FECHA = '01/02/2010', COD_EXP_DECLA = 77");
    f.ActualizaCampos(1);
    teclear(f.formulario()->fpText5, "957222222");
    f.Herramienta("ID_Guardar")->trigger();
    db::Recordset r = cx->query("SELECT LUGAR, FECHA, T_TELEFONO FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1");
    EXPECT_EQ(r["LUGAR"].str(), "Córvega");
    EXPECT_EQ(r["FECHA"].str(), "01/02/2010");
    EXPECT_EQ(r["T_TELEFONO"].str(), "957222222");

    // The next new declaration takes nothing from the one read before it.
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.ci_expediente, 2);
    db::Recordset n = cx->query("SELECT LUGAR, FECHA, COD_EXP_DECLA FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 2");
    EXPECT_TRUE(n["LUGAR"].isNullOrEmpty());
    EXPECT_TRUE(n["FECHA"].isNullOrEmpty());
    EXPECT_TRUE(n["COD_EXP_DECLA"].isNullOrEmpty());
    EXPECT_EQ(f.filasLista(), 2);
}

TEST_F(AnualTest, DeleteAsksThenRemovesEveryTableOfTheFile) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    ASSERT_TRUE(guardarNueva(f, "12"));
    u->vsIndexTab1->setCurrentIndex(3);
    anadirConsumo(u->btnAnadirMateria, "Uva de prueba", "5");
    u->vsIndexTab1->setCurrentIndex(4);
    anadirEnvase(f, "Vino", "Vino tinto", "Ribera");
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV"), 1);
    u->vsIndexTab1->setCurrentIndex(0);

    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::No);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);

    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    f.Herramienta("ID_Borrar")->trigger();
    for (const char* t : {"VORN_INDUSTRIAS", "VORN_SOLICITUDES", "VORN_ACTIVIDADES_INDUSTRIA", "VORN_MATERIAS_PRODUCTO",
                          "VORND_PROD_MARCA_ENV"})
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0) << t;
    EXPECT_EQ(f.filasLista(), 0);
    EXPECT_FALSE(u->SSFrameIndustria->isVisibleTo(&f));
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir"}) EXPECT_FALSE(f.Herramienta(k)->isEnabled()) << k;
    fake->clearRecords();
    f.Herramienta("ID_Borrar")->setEnabled(true);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(fake->programMessages(), QStringList{"No existen entradas para borrar"});
}

TEST_F(AnualTest, SaveFailingHalfWayLeavesTheStoredDeclarationAndKeepsTheFormOpen) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    ASSERT_TRUE(guardarNueva(f, "12"));
    u->vsIndexTab1->setCurrentIndex(4);
    anadirEnvase(f, "Vino", "Vino tinto", "Ribera");
    f.Herramienta("ID_Guardar")->trigger();
    const QString antes = volcado(1);
    // The last step, the packed products, fails after every other table was rewritten.
    cx->executeScript("CREATE TRIGGER falla BEFORE INSERT ON VORND_PROD_MARCA_ENV BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
    u->vsIndexTab1->setCurrentIndex(1);
    teclear(u->fpText1, "Otro nombre");
    fake->clearRecords();
    f.Herramienta("ID_Guardar")->trigger();
    const QStringList mensajes = fake->texts(Kind::Message);
    ASSERT_EQ(mensajes.size(), 1);
    // This form lists the number first and the description last.
    EXPECT_TRUE(QRegularExpression("^Número del error: \\d+\nDestino: [^\n]*\nDll del error: 0\nDescripción: [^\n]*disco lleno")
                    .match(mensajes[0])
                    .hasMatch())
        << mensajes[0].toStdString();
    EXPECT_EQ(volcado(1), antes);
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());

    // The failed save cancels the tab switch and the close that asked for it.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    u->vsIndexTab1->setCurrentIndex(0);
    EXPECT_NE(u->vsIndexTab1->currentIndex(), 0);
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(volcado(1), antes);

    // A new declaration whose first save fails leaves no rows and no number.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f, "3");
    u->vsIndexTab1->setCurrentIndex(4);
    anadirEnvase(f, "Aceite", "", "Oro");
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(f.ci_expediente, 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);
}

TEST_F(AnualTest, PrintingGoesThroughTheOfficeDialog) {
    frmAnual f;
    f.show();
    fake->clearRecords();
    f.Herramienta("ID_Imprimir")->setEnabled(true);
    f.Herramienta("ID_Imprimir")->trigger();
    EXPECT_EQ(fake->programMessages(), QStringList{"Debe seleccionar alguna solicitud para imprimir"});

    ASSERT_TRUE(guardarNueva(f));
    f.formulario()->vsIndexTab1->setCurrentIndex(0);
    ASSERT_TRUE(f.Herramienta("ID_Imprimir")->isEnabled());
    // A value left from an earlier print never prints by itself: the dialog is cancelled.
    f.bImprimir = true;
    {
        ModalDriver driver;
        driver.expect({}, ModalDriver::Finish::Reject);
        f.Herramienta("ID_Imprimir")->trigger();
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].objectName, "frmDelegacion");
        EXPECT_FALSE(f.bImprimir);
    }

    // Accepted, the office, place and date lead to the printed form of this declaration.
    Ui::frmAnual* u = f.formulario();
    u->vsIndexTab1->setCurrentIndex(1);
    teclear(u->fpRE1, "12");
    u->vsIndexTab1->setCurrentIndex(4);
    anadirEnvase(f, "Vino", "Vino tinto", "Ribera");
    f.Herramienta("ID_Guardar")->trigger();
    u->vsIndexTab1->setCurrentIndex(0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV"), 1);
    ASSERT_TRUE(f.Herramienta("ID_Imprimir")->isEnabled());
    fake->clearRecords();
    VistaPreviaLeida vista;
    ModalDriver imprimir;
    imprimir.expect(
        [](QWidget* d) {
            auto* oficina = ModalDriver::find<QComboBox>(d, "Combo2");
            oficina->setCurrentIndex(oficina->findText("Córvega"));
            ModalDriver::click("SSCommand1")(d);
        },
        ModalDriver::Finish::Leave);
    imprimir.expect(vista.Leer({"fldEjercicio", "fldKEV", "fldPEMarca"}), ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    ASSERT_FALSE(imprimir.failed()) << imprimir.failureText();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    EXPECT_EQ(vista.titulo, "Declaración Anual en el Tesmora de Valdorien");
    EXPECT_EQ(vista["fldEjercicio"], QStringList{"2009"});
    EXPECT_EQ(vista["fldKEV"], QStringList{"14/00123"});
    EXPECT_EQ(vista["fldPEMarca"], QStringList{"RIBERA"});
    EXPECT_FALSE(f.bImprimir);
}

// Deleting acts on the declaration on screen: never offered for a new one, whose list row is
// another declaration; the question names the declaration it deletes.
TEST_F(AnualTest, DeleteActsOnTheDeclarationOnScreenAndNamesIt) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    ASSERT_TRUE(guardarNueva(f));
    const QString guardada = volcado(1);
    ASSERT_TRUE(usuario::PulsarHerramienta(&f, "ID_InsertarNuevo"));
    usuario::Teclear(u->fpText1, "Sin guardar");
    ASSERT_TRUE(f.Modificado());
    for (const char* k : {"ID_Borrar", "ID_Imprimir", "ID_Buscar"})
        EXPECT_FALSE(usuario::PulsarHerramienta(&f, k)) << k << " acts on no stored declaration";
    EXPECT_EQ(volcado(1), guardada);
    EXPECT_EQ(u->fpText1->text(), "Sin guardar");

    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    usuario::PulsarPestana(u->vsIndexTab1, 0);
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::No);
    ASSERT_TRUE(usuario::PulsarHerramienta(&f, "ID_Borrar"));
    EXPECT_EQ(fake->recordsOf(Kind::Question).back().text,
              "¿Está seguro que quiere eliminar la entrada?\nNº Entrada 1 (12345678Z, Bodegas Ribera S.L.)");
    EXPECT_EQ(volcado(1), guardada);
}

// A row dialog or the activity look-up closed without choosing changes nothing, so there is
// nothing to save and no question on the way out.
TEST_F(AnualTest, CancelledDialogsAndLookUpsLeaveTheDeclarationUnchanged) {
    frmAnual f;
    f.show();
    Ui::frmAnual* u = f.formulario();
    ASSERT_TRUE(guardarNueva(f));
    const QString guardada = volcado(1);
    struct Caso {
        const char* nombre;
        int pestana;
        QPushButton* boton;
    };
    for (const Caso& c : {Caso{"materia", 3, u->btnAnadirMateria}, Caso{"producto", 3, u->btnAnadirProducto},
                          Caso{"actividad", 1, u->btnBuscarActividad}}) {
        usuario::PulsarPestana(u->vsIndexTab1, c.pestana);
        ModalDriver driver;
        driver.expect({}, ModalDriver::Finish::Reject);
        QTest::mouseClick(c.boton, Qt::LeftButton);
        ASSERT_FALSE(driver.failed()) << c.nombre << ": " << driver.failureText();
        EXPECT_FALSE(f.Modificado()) << c.nombre;
    }
    usuario::Escape(&f);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(fake->count(Kind::Question), 0);
    EXPECT_EQ(volcado(1), guardada);
}

} // namespace
