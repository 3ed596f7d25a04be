/*
 * Tests the frmInscripcion request form end to end against the database reached through cx,
 * driving toolbar actions by key through Herramienta and widgets through formulario(). Most tests
 * open a new request, let rellenar fill it and trigger a tool. They then check three things: the
 * messages recorded by fake, the toolbar state, and the rows read back with cuenta, columna and
 * volcado. Modal dialogs are answered by ModalDriver callbacks, or by expectQuestion answers
 * queued before the action that asks. fake->clearRecords() is called just before the action under
 * test, so earlier messages don't count.
 */
#include "InscripcionTest.h"

#include "../../support/VistaPreviaLeida.h"
#include "platform/report/Page.h"

namespace {

// With no stored requests the industry frame stays hidden and the list tools are off, and
// ID_InsertarNuevo then opens a blank request with defaults.
TEST_F(InscripcionTest, EmptyDatabaseHidesEntryAndDisablesListTools) {
    frmInscripcion f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Solicitud");
    EXPECT_FALSE(f.formulario()->SSFrameIndustria->isVisible());
    // Each key is streamed with its failure, so a message names the tool that was unexpectedly
    // enabled.
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir", "ID_Guardar"})
        EXPECT_FALSE(f.Herramienta(k)->isEnabled()) << k;
    EXPECT_EQ(f.Herramienta("id_copia")->toolTip(), "Copia la solicitud seleccionada");
    // Inserting a new request is what makes the industry frame visible. It also moves the tab
    // widget to index 1 and presets Combo1.
    f.Herramienta("ID_InsertarNuevo")->trigger();
    EXPECT_TRUE(f.formulario()->SSFrameIndustria->isVisible());
    EXPECT_EQ(f.formulario()->vsIndexTab1->currentIndex(), 1);
    EXPECT_EQ(f.formulario()->Combo1->currentText(), "INDUSTRIA AGROALIMENTARIA");
}

// Full first save. It checks every table the save writes, then loads the request into a second
// form to prove the saved values come back.
TEST_F(InscripcionTest, NewRequestSavesAllRowsAndLoadsBack) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    Ui::frmInscripcion* u = f.formulario();
    EXPECT_TRUE(u->optArtesania->isChecked()) << "section 03 opens the crafts option";
    f.findChild<QCheckBox*>("chkDocumentos_2")->setChecked(true);
    // Ticks every declarative check except chkDeclarativas_0, so the saved row count can be
    // compared with the catalogue count below.
    for (QCheckBox* c : f.findChildren<QCheckBox*>())
        if (c->objectName().startsWith("chkDeclarativas_") && c->objectName() != "chkDeclarativas_0") c->setChecked(true);
    u->fpNumComunicacionProv->setText("SE");
    u->fpNumComunicacionSerie->setText("12");
    u->fpNumComunicacionAnyo->setText("9");
    // ASSERT rather than EXPECT, because triggering a disabled tool would make every later check
    // meaningless.
    ASSERT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    // The first request in an empty database gets file number 1. The SQL below relies on that
    // number.
    EXPECT_EQ(f.ci_expediente, 1);
    EXPECT_EQ(f.filasLista(), 1);
    // A successful save leaves the form clean, so Guardar turns off again.
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled());

    db::Recordset ind = cx->query("SELECT * FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1");
    ASSERT_EQ(ind.RecordCount(), 1);
    EXPECT_EQ(ind["T_NOMBRE"].str(), "Conservas Ribera S.L.");
    EXPECT_EQ(ind["T_TIPO_DOCUMENTO"].str(), "I");
    EXPECT_EQ(ind["N_ESTABLECIMIENTO"].toInt32(), 9999);
    EXPECT_EQ(ind["TX_TVIA"].str(), "CL");
    EXPECT_EQ(ind["C_PROVINCIA_IND"].toInt32(), 17);
    db::Recordset sol = cx->query("SELECT * FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = 1");
    ASSERT_EQ(sol.RecordCount(), 1);
    // The parts are joined with backslashes and padded. For example, "SE", "12" and "9" become
    // SE\012\09: the series gets three digits and the year two.
    EXPECT_EQ(sol["TX_COMUNICACION"].str(), "SE\\012\\09");
    EXPECT_EQ(sol["CI_REGISTRO"].toInt32(), 1);
    // The save also writes one valid register row, and the request points to it through
    // CI_REGISTRO.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_REGISTROS WHERE CI_REGISTRO = 1 AND L_INVALIDO = 'N'"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_ACTIVIDADES_INDUSTRIA WHERE CI_EXPEDIENTE = 1"), 1);
    EXPECT_EQ(cuenta("SELECT C_TIPO_PROYECTO FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = 1"), 200);
    // Expected count for the ticked declaratives: the catalogue rows for section 03, annex type 1,
    // which the checkboxes ticked above are compared against.
    const int declarativas = cuenta("SELECT COUNT(*) FROM VORND_DECLARATIVAS WHERE CD_SECCION_AFECTADA = '03' AND CD_TIPO_ANEXO = '1'");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORNR_DECLARATIVAS_ANEXO WHERE ID_EXPEDIENTE = 1"), declarativas);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_DOCUMENTOS_SOLICITUD WHERE CI_EXPEDIENTE = 1"), 1);

    // Loaded again, the request shows what was saved.
    frmInscripcion g;
    // A fresh form with no explicit load is expected to show stored request 1.
    g.show();
    Ui::frmInscripcion* v = g.formulario();
    EXPECT_EQ(v->fpText1->text(), "Conservas Ribera S.L.");
    EXPECT_EQ(v->fpText9->text(), "9.999");
    EXPECT_EQ(v->Combo2->currentText(), "Córvega");
    // The padded series comes back as stored ("012"), not as typed ("12").
    EXPECT_EQ(v->fpNumComunicacionSerie->text(), "012");
    EXPECT_TRUE(seccion(g, "03")->isChecked());
    // Section checkboxes stay ticked but are disabled once a request is loaded from the database.
    EXPECT_FALSE(seccion(g, "03")->isEnabled()) << "sections are locked on a loaded request";
    EXPECT_TRUE(v->optArtesania->isChecked());
    EXPECT_TRUE(g.findChild<QCheckBox*>("chkDocumentos_2")->isChecked());
    EXPECT_FALSE(g.Herramienta("ID_Guardar")->isEnabled());
}

// Each case starts from a valid filled form and breaks one field. ValidarSolicitud must return
// false and show exactly that case's message, and nothing may reach the database.
TEST_F(InscripcionTest, ValidationStopsAtFirstFailureAndSavesNothing) {
    struct Caso {
        const char* nombre;
        std::function<void(Ui::frmInscripcion*)> cambio;
        QString mensaje;
    };
    // Each case sets up the broken field on its own. For example, the series case sets only the
    // province, leaving the series empty.
    const std::vector<Caso> casos = {
        {"comm province", [](auto* u) { u->fpNumComunicacionProv->setText("XX"); u->fpNumComunicacionSerie->setText("1"); u->fpNumComunicacionAnyo->setText("9"); },
         "El número de comunicación no tiene una provincia correcta"},
        {"comm series", [](auto* u) { u->fpNumComunicacionProv->setText("SE"); }, "Debe introducir la serie del Nº de Comunicación"},
        {"name", [](auto* u) { u->fpText1->clear(); }, "Debe introducir el nombre de la Industria"},
        {"nif", [](auto* u) { u->fpText2->setText("12345678A"); }, "El N.I.F./C.I.F. de la Industria no cumple el algoritmo"},
        {"phone", [](auto* u) { u->fpText5->clear(); }, "El teléfono de la Industria es obligatorio."},
        {"10000", [](auto* u) { u->fpText9->setText("10.000"); }, "El campo número de establecimientos debe ser menor que 10000"},
        {"notif cp", [](auto* u) { u->fpText30->setText("123"); }, "El código postal de notificación debe tener 5 dígitos"},
        {"author nif", [](auto* u) { u->fpText26->setText("99999999A"); }, "El N.I.F./C.I.F. del autor del proyecto no cumple el algoritmo"},
        {"services", [](auto* u) { u->Combo1->setCurrentIndex(1); }, "Debe seleccionar al menos una actividad de la Empresa de Servicios"},
    };
    for (const Caso& c : casos) {
        frmInscripcion f;
        f.show();
        f.Herramienta("ID_InsertarNuevo")->trigger();
        rellenar(f);
        // The change is made after rellenar, so it overrides the valid value for this one field
        // only.
        c.cambio(f.formulario());
        // Cleared after filling, so only messages from the validation itself are compared.
        fake->clearRecords();
        EXPECT_FALSE(f.ValidarSolicitud()) << c.nombre;
        // Comparing with a one-element list shows that validation stops at the first failure
        // instead of listing every problem.
        EXPECT_EQ(fake->programMessages(), QStringList{c.mensaje}) << c.nombre;
        f.Herramienta("ID_Guardar")->setEnabled(false);
    }
    // ValidarSolicitud is called directly and never saves, so the industry table must still be
    // empty after all cases.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 0);
}

// An empty notification postcode passes validation. Only a non-empty code with other than 5 digits
// fails, as in the "notif cp" case.
TEST_F(InscripcionTest, EmptyNotificationPostcodeAnd9999AreAccepted) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    f.formulario()->fpText30->clear();
    EXPECT_TRUE(f.ValidarSolicitud()) << fake->programMessages().join("\n").toStdString();
}

TEST_F(InscripcionTest, NoSectionTickedShowsMessageAndSavesNothing) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    // Every other check passes; only the affected section is missing.
    seccion(f, "03")->setChecked(false);
    fake->clearRecords();
    // Here the full save is triggered, not just ValidarSolicitud, to check that the save path also
    // stops on this message.
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(fake->programMessages(),
              QStringList{"Debe seleccionar al menos una sección afectada y pulsar el botón Cargar Declarativas."});
    // No file number is assigned and Guardar stays on, so the user can fix the form and save
    // again.
    EXPECT_EQ(f.ci_expediente, 0);
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 0);
}

// A database error in the middle of a save must leave the stored rows exactly as they were, both
// when updating request 1 and on the first save of a new one.
TEST_F(InscripcionTest, FailingStepRollsBackWholeSave) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    // volcado(1) captures request 1's stored state, to compare after the failed update.
    const QString antes = volcado(1);
    // The main-activity step (after the register, industry and request rows) fails.
    cx->executeScript("CREATE TRIGGER falla BEFORE INSERT ON VORN_ACTIVIDADES_INDUSTRIA BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
    f.formulario()->fpText1->setText("Otro nombre");
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand to make the
    // change count as a user edit.
    f.formulario()->fpText1->textEdited("Otro nombre");
    fake->clearRecords();
    f.Herramienta("ID_Guardar")->trigger();
    // The database error is reported as one message with a description and an error number.
    const QStringList mensajes = fake->texts(Kind::Message);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("Descripción: ")) << mensajes[0].toStdString();
    EXPECT_TRUE(mensajes[0].contains("Número del error: "));
    // The updated name and any earlier writes of this save are gone, so the whole save was rolled
    // back.
    EXPECT_EQ(volcado(1), antes);
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled()) << "the unsaved edit is kept";
    // A failed first save of a new request leaves no rows and no file number.
    frmInscripcion g;
    g.show();
    g.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(g);
    // This first save also hits the trigger. The industry and register counts stay at 1, the rows
    // of request 1 only.
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(g.ci_expediente, 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_REGISTROS"), 1);
}

// A request whose industry row has a non-zero COD_EXP_DECLA can't be deleted. With 0 and a Yes to
// the question, every related table is emptied.
TEST_F(InscripcionTest, DeleteRefusedWithDeclarationAndDoneOtherwise) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    // Marks request 1 as having a declaration, which makes ID_Borrar refuse.
    cx->executeScript("UPDATE VORN_INDUSTRIAS SET COD_EXP_DECLA = 7 WHERE CI_EXPEDIENTE = 1");
    fake->clearRecords();
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(fake->programMessages(),
              QStringList{"Imposible eliminar la solitud declarada con nombre Conservas Ribera S.L.. Deberá eliminar "
                          "primero la declaración."});
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS"), 1);

    cx->executeScript("UPDATE VORN_INDUSTRIAS SET COD_EXP_DECLA = 0 WHERE CI_EXPEDIENTE = 1");
    // The answer is queued before the trigger because the question is asked during the delete.
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    f.Herramienta("ID_Borrar")->trigger();
    for (const char* t : {"VORN_INDUSTRIAS", "VORN_SOLICITUDES", "VORN_REGISTROS", "VORN_SOLICITUDES_TIPO",
                          "VORN_ACTIVIDADES_INDUSTRIA", "VORNR_DECLARATIVAS_ANEXO", "VORN_DOCUMENTOS_SOLICITUD"})
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ") + t), 0) << t;
    // After deleting the only request the list is empty again, so the form returns to the state of
    // the first test.
    EXPECT_FALSE(f.Herramienta("ID_Borrar")->isEnabled());
    EXPECT_FALSE(f.formulario()->SSFrameIndustria->isVisible());
}

// Copying keeps the form's contents but clears the file number. The next save creates request 2
// with its own register row and leaves request 1 untouched.
TEST_F(InscripcionTest, CopySavesUnderNewNumbersAndLeavesSourceUnchanged) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    {
        // QSignalBlocker stops the tab change from emitting currentChanged, so the form's handlers
        // don't run for this switch to tab 0.
        const QSignalBlocker b(f.formulario()->vsIndexTab1);
        f.formulario()->vsIndexTab1->setCurrentIndex(0);
    }
    const QString fuente = volcado(1);
    f.Herramienta("id_copia")->trigger();
    // The copy is not yet stored: file number 0 and Guardar on mean the next save inserts rather
    // than updates.
    EXPECT_EQ(f.ci_expediente, 0);
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(f.formulario()->fpText1->text(), "Conservas Ribera S.L.");
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    EXPECT_EQ(f.ci_expediente, 2);
    // The copy gets register 2, not a share of register 1.
    EXPECT_EQ(cuenta("SELECT CI_REGISTRO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = 2"), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 2 AND T_NOMBRE = 'Conservas Ribera S.L.'"), 1);
    EXPECT_EQ(cuenta("SELECT C_TIPO_PROYECTO FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = 2"), 200);
    // The source's own rows (register 1 included) are as they were.
    EXPECT_EQ(volcado(1), fuente);
}

// A stored communication number with only two of its three parts loads as empty fields, and its
// date field is hidden.
TEST_F(InscripcionTest, MalformedCommunicationNumberLoadsEmpty) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    cx->executeScript("UPDATE VORN_SOLICITUDES SET TX_COMUNICACION = 'SE\\012' WHERE CI_EXPEDIENTE = 1");
    // ActualizaCampos(1) reloads request 1 from the database into the open form.
    f.ActualizaCampos(1);
    EXPECT_EQ(f.formulario()->fpNumComunicacionProv->text(), "");
    EXPECT_EQ(f.formulario()->fpNumComunicacionSerie->text(), "");
    EXPECT_FALSE(f.formulario()->fpFhComunicacion->isVisible());
}

// Search is opened, run against the second row by name, and the found entry is loaded. Reopening
// shows the same dialog with the earlier search kept in its history.
TEST_F(InscripcionTest, SearchMovesTheListAndLoadsTheEntryFoundKeepingItsHistory) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarDos(f));
    ASSERT_EQ(f.filasLista(), 2);
    ASSERT_TRUE(f.Herramienta("ID_Buscar")->isEnabled());
    // From the first row shown, downwards to the second.
    ui::ListGrid* lista = f.ListaEntradas();
    const std::vector<int> orden = lista->rowsModel()->sourceRowsInOrder();
    // Moving to orden[1] first makes the move to orden[0] a real change of current row, whatever
    // row was current before.
    lista->setCurrentRow(orden[1]);
    lista->setCurrentRow(orden[0]);
    const QString segunda = lista->tableModel()->text(orden[1], 2);
    // Guards against a test that would pass because the second row was already on screen.
    ASSERT_NE(f.formulario()->fpText1->text(), segunda);
    fake->clearRecords();

    bool porDefecto = false;
    ModalDriver driver;
    driver.expect(
        [&](QWidget* d) {
            // A first search needs no choice: the first column, downwards.
            porDefecto = ModalDriver::find<QRadioButton>(d, "ssoCIFNIF")->isChecked() &&
                         ModalDriver::find<QRadioButton>(d, "ssoAbajo")->isChecked();
            ModalDriver::find<QRadioButton>(d, "ssoNombre")->setChecked(true);
            // Search text with a leading space, in lower case, made from the first 7 characters of
            // the second row's name. The row is still expected to be found.
            ModalDriver::setText("cmbBusqueda", " " + segunda.left(7).toLower())(d);
            ModalDriver::click("sscBuscar")(d);
        },
        ModalDriver::Finish::Reject);
    f.Herramienta("ID_Buscar")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_TRUE(porDefecto);
    EXPECT_EQ(f.formulario()->fpText1->text(), segunda) << "the row found is loaded";
    // Column 0 of the list holds the file number of each row. The loaded request must be the one
    // found.
    EXPECT_EQ(f.ci_expediente, lista->tableModel()->value(orden[1], 0).toDouble());
    // For the second row the form is expected to report 2 in iRow.
    EXPECT_EQ(f.iRow, 2);
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled());
    QStringList historia;
    ModalDriver otra;
    otra.expect(
        [&](QWidget* d) {
            auto* combo = ModalDriver::find<QComboBox>(d, "cmbBusqueda");
            for (int i = 0; i < combo->count(); ++i) historia << combo->itemText(i);
        },
        ModalDriver::Finish::Reject);
    f.Herramienta("ID_Buscar")->trigger();
    ASSERT_FALSE(otra.failed()) << otra.failureText();
    // The combo holds exactly the one earlier search, so the dialog and its history are kept
    // between searches.
    EXPECT_EQ(historia, QStringList{" " + segunda.left(7).toLower()})
        << "the same dialog is shown again";
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
}

// Picking an activity in the "Consulta Actividades" list fills Combo4. It also fills the two
// division fields fpText19 and fpText20, and marks the form modified.
TEST_F(InscripcionTest, ActivityPickListFillsTheComboAndItsDivision) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    Ui::frmInscripcion* u = f.formulario();
    const QString actividad = "Elaboración de embutidos y productos cárnicos curados";
    QString titulo;
    ModalDriver driver;
    driver.expect(
        [&](QWidget* d) {
            titulo = d->windowTitle();
            auto* g = ModalDriver::find<ui::ListGrid>(d, "grdLook");
            for (int r : g->rowsModel()->sourceRowsInOrder())
                if (g->tableModel()->text(r, 0) == actividad) g->setCurrentRow(r);
            // If no row matches, the callback throws, so Return is never pressed on a wrong row.
            if (g->currentRow() < 0) throw std::runtime_error("activity not listed");
            QTest::keyClick(g, Qt::Key_Return);
        },
        ModalDriver::Finish::Leave);
    u->btnBuscarActividad->click();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(titulo, "Consulta Actividades");
    EXPECT_EQ(u->Combo4->currentText(), actividad);
    EXPECT_EQ(u->fpText19->text(), "Industrias de productos alimenticios");
    EXPECT_EQ(u->fpText20->text(), "Industrias cárnicas");
    // Choosing an activity counts as an edit and turns Guardar on.
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
}

// Moving a saved request off a packer sector asks first. No keeps the sector and the packed
// products. Yes changes it and deletes them.
TEST_F(InscripcionTest, LeavingThePackerSectorAsksBeforeDeletingProductsAndNoRestoresIt) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    Ui::frmInscripcion* u = f.formulario();
    const QString envasador = "Envasadores de vinos y bebidas alcohólicas";
    elegir(u->cboSector, envasador);
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.ci_expediente, 1) << fake->programMessages().join("\n").toStdString();
    // A declaration (file 2) based on this request holds packed products.
    cx->executeScript("UPDATE VORN_INDUSTRIAS SET COD_EXP_DECLA = 2 WHERE CI_EXPEDIENTE = 1;"
                      "INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, ID_SUBPRODUCTO, TX_MARCA) "
                      "VALUES (2, 1, 1, 'Ribera');");
    // Reloaded so the form sees the new COD_EXP_DECLA before the sector changes.
    f.ActualizaCampos(1);
    ASSERT_EQ(u->cboSector->currentText(), envasador);
    const QString pregunta = "La solicitud es de tipo envasador y si se cambia se ELIMINARÁN los datos correspondientes "
                             "a productos, marcas y envases. ¿Desea continuar?";

    fake->clearRecords();
    fake->expectQuestion(pregunta, Answer::No);
    // With No queued, the combo goes back to the packer sector and the product row survives.
    elegir(u->cboSector, "Industrias cárnicas");
    EXPECT_EQ(fake->texts(Kind::Question), QStringList{pregunta});
    EXPECT_EQ(u->cboSector->currentText(), envasador);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV WHERE CI_EXPEDIENTE = 2"), 1);

    fake->expectQuestion(pregunta, Answer::Yes);
    // With Yes, the sector changes, the product row for file 2 is deleted, and fpRE1 is cleared
    // and disabled.
    elegir(u->cboSector, "Industrias cárnicas");
    EXPECT_EQ(u->cboSector->currentText(), "Industrias cárnicas");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_PROD_MARCA_ENV WHERE CI_EXPEDIENTE = 2"), 0);
    EXPECT_FALSE(u->fpRE1->isEnabled());
    EXPECT_TRUE(u->fpRE1->text().isEmpty());
}

// Round trip for a services company with sections 01 and 02. It covers modification checks, the
// wine and service options, chosen declaratives, and documents with free text. It also covers the
// prior-procedure fields TX_LETRAS, FH_LETRAS and TX_PROCEDIMIENTO.
TEST_F(InscripcionTest, ProjectTypesSectionsDeclarativesAndDocumentsRoundTrip) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenarDatos(f);
    Ui::frmInscripcion* u = f.formulario();
    elegir(u->Combo1, "EMPRESA DE SERVICIOS");
    u->fpText1->setText("Servicios Ribera S.L.");
    seccion(f, "01")->setChecked(true);
    seccion(f, "02")->setChecked(true);
    // The answer is queued before the click, because loading declaratives asks a question.
    fake->expectQuestion("cargar declarativas", Answer::Yes);
    u->btnCargarDeclarativas->click();
    // Loading declaratives from the button chooses SSOption2 and leaves the wine option group on
    // Baja. The clicks below then change those defaults.
    EXPECT_TRUE(u->SSOption2->isChecked()) << "loading from the button chooses Modificado por:";
    EXPECT_TRUE(u->optBajaVino->isChecked()) << "the wine group ends on Baja";
    u->SSCheck3->click();
    u->SSCheck5->click();
    u->optInclusionVino->click();
    u->optServicioAsistencia->click();
    u->fpText10->setText("14");
    u->fpText21->setText("00123");
    for (const char* id : {"101", "105", "202"}) {
        // porTag finds the checkbox by prefix and declarative id. The ASSERT stops the loop before
        // calling setChecked on a null pointer.
        QCheckBox* c = porTag<QCheckBox>(f, "chkDeclarativas_", id);
        ASSERT_TRUE(c) << id;
        c->setChecked(true);
    }
    for (const char* doc : {"101", "204"}) porTag<QCheckBox>(f, "chkDocumentos_", doc)->setChecked(true);
    porTag<QPlainTextEdit>(f, "fpDocumentos_", "204")->setPlainText("Licencia nº 88/2023\nConcedida en enero");
    // Document 206 needs a free-text detail too: written but not ticked, it is not stored.
    porTag<QPlainTextEdit>(f, "fpDocumentos_", "206")->setPlainText("no vale");
    auto* previos = f.findChild<QCheckBox*>("chkDocumentos2");
    // click() rather than setChecked so the checkbox's clicked handlers run as for a user.
    previos->click();
    f.findChild<QLineEdit*>("TX_LETRAS")->setText("a) y c)");
    f.findChild<QDateEdit*>("FH_LETRAS")->setDate(QDate(2023, 11, 20));
    f.findChild<QLineEdit*>("TX_PROCEDIMIENTO")->setText("Ayudas 2023");
    fake->clearRecords();
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    ASSERT_EQ(f.ci_expediente, 1);

    // Expected project type codes for this combination of choices. Compare with the single code
    // 200 saved by rellenar's request.
    EXPECT_EQ(columna("SELECT C_TIPO_PROYECTO FROM VORN_SOLICITUDES_TIPO WHERE CI_EXPEDIENTE = 1"),
              QStringList({"100", "21", "23", "41"}));
    EXPECT_EQ(columna("SELECT ID_DECLARATIVA FROM VORNR_DECLARATIVAS_ANEXO WHERE ID_EXPEDIENTE = 1"),
              QStringList({"101", "105", "202"}));
    EXPECT_EQ(columna("SELECT C_DOCUMENTO || ':' || TX_ESPECIFICAR FROM VORN_DOCUMENTOS_SOLICITUD WHERE CI_EXPEDIENTE = 1"),
              QStringList({"101:", "204:Licencia nº 88/2023\nConcedida en enero"}));
    EXPECT_EQ(columna("SELECT TX_LETRAS || '|' || TX_PROCEDIMIENTO FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = 1"),
              QStringList{"a) y c)|Ayudas 2023"});

    frmInscripcion g;
    g.show();
    Ui::frmInscripcion* v = g.formulario();
    EXPECT_EQ(v->Combo1->currentText(), "EMPRESA DE SERVICIOS");
    EXPECT_TRUE(seccion(g, "01")->isChecked());
    EXPECT_TRUE(seccion(g, "02")->isChecked());
    EXPECT_FALSE(seccion(g, "03")->isChecked());
    EXPECT_TRUE(v->SSOption2->isChecked());
    QStringList modificaciones;
    // Of SSCheck3 to SSCheck11, only the two clicked above may come back ticked.
    for (int i = 3; i <= 11; ++i)
        if (g.findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(i))->isChecked()) modificaciones << QString::number(i);
    EXPECT_EQ(modificaciones, QStringList({"3", "5"}));
    EXPECT_TRUE(v->optInclusionVino->isChecked());
    EXPECT_FALSE(v->optBajaVino->isChecked());
    EXPECT_TRUE(v->optServicioAsistencia->isChecked());
    EXPECT_FALSE(v->optServicioIngenieria->isChecked());
    EXPECT_EQ(v->fpText10->text(), "14");
    EXPECT_EQ(v->fpText21->text(), "00123");
    EXPECT_EQ(marcadas(g, "chkDeclarativas_"), QStringList({"101", "105", "202"}));
    EXPECT_EQ(marcadas(g, "chkDocumentos_"), QStringList({"101", "204"}));
    EXPECT_EQ(porTag<QPlainTextEdit>(g, "fpDocumentos_", "204")->toPlainText(), "Licencia nº 88/2023\nConcedida en enero");
    // The untick document's text was never stored, so it loads empty.
    EXPECT_EQ(porTag<QPlainTextEdit>(g, "fpDocumentos_", "206")->toPlainText(), "");
    EXPECT_TRUE(g.findChild<QCheckBox*>("chkDocumentos2")->isChecked());
    EXPECT_EQ(g.findChild<QLineEdit*>("TX_LETRAS")->text(), "a) y c)");
    EXPECT_EQ(g.findChild<QDateEdit*>("FH_LETRAS")->date(), QDate(2023, 11, 20));
    EXPECT_EQ(g.findChild<QLineEdit*>("TX_PROCEDIMIENTO")->text(), "Ayudas 2023");
    EXPECT_FALSE(g.Herramienta("ID_Guardar")->isEnabled()) << "loading leaves the form clean";
}

// On a stored request each invalid edit is refused with its message. The typed value stays on
// screen, Guardar stays on, and the stored rows don't change.
TEST_F(InscripcionTest, RefusedEditOfAStoredRequestKeepsTheTypedValueAndChangesNothing) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    const QString antes = volcado(1);
    struct Caso {
        const char* nombre;
        std::function<void(Ui::frmInscripcion*)> cambio;
        QString mensaje;
        std::function<bool(Ui::frmInscripcion*)> conservado;
    };
    const std::vector<Caso> casos = {
        {"10000 establishments", [](auto* u) { u->fpText9->setText("10.000"); },
         "El campo número de establecimientos debe ser menor que 10000",
         [](auto* u) { return u->fpText9->text() == "10.000"; }},
        {"4-digit notification postcode", [](auto* u) { u->fpText30->setText("1400"); },
         "El código postal de notificación debe tener 5 dígitos", [](auto* u) { return u->fpText30->text() == "1400"; }},
        {"wrong communication province",
         [](auto* u) {
             u->fpNumComunicacionProv->setText("MD");
             u->fpNumComunicacionSerie->setText("12");
             u->fpNumComunicacionAnyo->setText("9");
         },
         "El número de comunicación no tiene una provincia correcta",
         [](auto* u) { return u->fpNumComunicacionProv->text() == "MD"; }},
    };
    Ui::frmInscripcion* u = f.formulario();
    for (const Caso& c : casos) {
        // Reloading request 1 before each case discards the previous case's bad value.
        f.ActualizaCampos(1);
        // Index 1 is the tab a new request opens on, as in the first test.
        u->vsIndexTab1->setCurrentIndex(1);
        c.cambio(u);
        // The cases use setText, which emits no textEdited, so MarcarModificado is called to mark
        // the form as modified.
        f.MarcarModificado();
        fake->clearRecords();
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_EQ(fake->programMessages(), QStringList{c.mensaje}) << c.nombre;
        EXPECT_TRUE(c.conservado(u)) << c.nombre;
        EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled()) << c.nombre;
        // volcado compares all of request 1's stored rows with the snapshot taken before the loop.
        EXPECT_EQ(volcado(1), antes) << c.nombre;
    }
}

// Printing runs the office, place and date dialogs and then a preview. The preview shows the
// request currently on screen (file 2), not the first one saved.
TEST_F(InscripcionTest, PrintingShowsTheRequestOnScreenWithTheOfficePlaceAndDateChosen) {
    frmInscripcion f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    f.formulario()->fpText1->setText("Bodegas del Llano");
    f.formulario()->fpText8->setText("El Llano");
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.ci_expediente, 2);
    // Request 2 has register 2, which the printed sign name comes from.
    ASSERT_EQ(f.registroActual(), 2);
    fake->clearRecords();

    // Office Malvera; place Córvega on 5 March 2024; then the preview, looked at and closed.
    VistaPreviaLeida vista;
    ModalDriver driver;
    // oficinaLugarFecha answers the earlier dialogs. The preview callback then reads the four
    // fields and closes it.
    oficinaLugarFecha(driver).expect(vista.Leer({"fldNombre", "fldRotulo", "fldDelegado", "fldLugarFecha"}),
                                     ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(vista.titulo, "Inscripción en el Tesmora de Valdorien");
    // Name of the request on screen, looked up by its file number.
    EXPECT_EQ(vista["fldNombre"], QStringList{"Bodegas del Llano"}) << "the request on screen, by its file number";
    EXPECT_EQ(vista["fldRotulo"], QStringList{"El Llano"}) << "its register row";
    // The office chosen in the dialog appears in upper case in the delegate line.
    EXPECT_EQ(vista["fldDelegado"], QStringList{"ILMO/A. SR/A. DELEGADO/A PROVINCIAL EN MALVERA"});
    // The place and date chosen are written out as a sentence with the month in words.
    EXPECT_EQ(vista["fldLugarFecha"], QStringList{"En Córvega a 5 de marzo de 2024"});
    // bImprimir is false again after printing.
    EXPECT_FALSE(f.bImprimir) << "reset once printed";
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
}

} // namespace
