// The communications form driven offscreen on a fresh copy of the installation database.
#include "forms/register/frmComunicaciones.h"

#include "ComunicacionesTest.h"
#include "../../support/OficinaLugarFecha.h"

#include <QRegularExpression>

#include "platform/report/Page.h"
#include "../../support/Usuario.h"
#include "../../support/VistaPreviaLeida.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using ui::Answer;
using ui::ModalDriver;

// Runs on a database with no communications. The four list tools start disabled. Three of them are
// then enabled by hand and triggered so that each handler's own empty-list guard runs. Each guard
// adds exactly one program message, in trigger order: print, copy, delete.
TEST_F(ComunicacionesTest, EmptyDatabaseHidesEntryAndDisablesListTools) {
    frmComunicaciones f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Comunicaciones");
    const QStringList pestanas = {"&Industria", "&Datos de la Industria", "Datos del representante legal/Notificación",
                                  "Declaración de actividad", "Consumo/Producción anual", "Declarativas"};
    ASSERT_EQ(f.pestanas()->count(), pestanas.size());
    for (int i = 0; i < pestanas.size(); ++i) EXPECT_EQ(f.pestanas()->tabText(i), pestanas[i]);
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir", "ID_Guardar"})
        EXPECT_FALSE(f.Herramienta(k)->isEnabled()) << k;
    // Enabling the action before trigger() gets past the disabled toolbar state, so the message
    // comes from the handler itself rather than from the button being unavailable.
    f.Herramienta("ID_Imprimir")->setEnabled(true);
    f.Herramienta("ID_Imprimir")->trigger();
    f.Herramienta("id_copia")->setEnabled(true);
    f.Herramienta("id_copia")->trigger();
    f.Herramienta("ID_Borrar")->setEnabled(true);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(fake->programMessages(), (QStringList{"Debe seleccionar alguna solicitud para imprimir",
                                                    "No existe ninguna solicitud sobre la que poder hacer una copia.",
                                                    "No existen entradas para borrar"}));
    // A new entry shows the industry frame and moves to tab index 1, the first data tab. Delete
    // stays off because no stored row is behind the entry yet.
    f.Herramienta("ID_InsertarNuevo")->trigger();
    EXPECT_TRUE(c<QWidget>(f, "SSFrameIndustria")->isVisible());
    EXPECT_EQ(f.pestanas()->currentIndex(), 1);
    EXPECT_FALSE(f.Herramienta("ID_Borrar")->isEnabled()) << "nothing stored to delete";
    // The statements of annex 1A in force, in the master list's order.
    EXPECT_EQ(declarativas(f).size(), cuenta("SELECT COUNT(*) FROM VORND_DECLARATIVAS WHERE CD_TIPO_ANEXO = '1A'"));
}

// Fills every tab, both grids and two statements, saves, checks the stored columns, then reopens
// the data in a second form and saves again. Values checked but not typed in this body, such as
// LG_CESE, TX_NOMBRE or TX_TVIA, come from rellenar(f) or from the form's defaults.
TEST_F(ComunicacionesTest, FullCommunicationRoundTripsEveryTabGridAndStatement) {
    frmComunicaciones f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    elegir(c<QComboBox>(f, "cboTipoViaNot"), "Avenida");
    escribir(f, "TX_NVIAC_NOT", "Norte");
    escribir(f, "TX_ESCA_NOT", "2");
    elegir(c<QComboBox>(f, "CD_PROVINCIA_NOT"), "Almérida");
    // Picks the municipality by position, not by name, because the names depend on the chosen
    // province's list. The chosen text is kept in municipioNot to compare after reloading.
    elegir(c<QComboBox>(f, "CD_MUNICIPIO_NOT"), c<QComboBox>(f, "CD_MUNICIPIO_NOT")->itemText(2));
    const QString municipioNot = c<QComboBox>(f, "CD_MUNICIPIO_NOT")->currentText();
    // "4100" has four digits. The editingFinished signal left-pads it to the five-digit "04100",
    // which is both shown and stored, as checked further down.
    escribir(f, "NU_POSTAL_NOT", "4100");
    emit c(f, "NU_POSTAL_NOT")->editingFinished();
    EXPECT_EQ(c(f, "NU_POSTAL_NOT")->text(), "04100") << "padded when left";
    escribir(f, "TX_TELEFONO_NOT", "950111222");
    escribir(f, "TX_EMAIL_NOT", "avisos@ribera.es");
    c<QDateEdit>(f, "FH_COMUNICACION")->setDate(QDate(2026, 3, 2));
    escribir(f, "NU_TECNICO", "2");
    escribir(f, "NU_ADMINISTRATIVO", "1");
    escribir(f, "NU_FIJOS", "12");
    // Typed with a decimal comma. It is stored as the number 130.45 and shown again as "130,45"
    // after reloading.
    escribir(f, "NU_JORNALES_EVENTUALES", "130,45");
    // Two rows go to the materials grid and one to the products grid. In storage they are told
    // apart by L_CONSUMO: 1 for materials, 0 for products.
    anadir(f, "btnAnadirMaterias", "Leche cruda de vaca", "1234,5");
    anadir(f, "btnAnadirMaterias", "Ganado bovino (peso vivo)", "10");
    anadir(f, "btnAnadirProductos", "Ganado porcino (peso vivo)", "7,25");
    const QList<QCheckBox*> casillas = declarativas(f);
    ASSERT_GE(casillas.size(), 2);
    casillas[0]->click();
    casillas[1]->click();
    // The edits above must have marked the form as changed, or there would be nothing to save.
    ASSERT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    f.Herramienta("ID_Guardar")->trigger();
    // An empty message list means every validation check passed. The streamed join prints the
    // refusals if any appear.
    ASSERT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    // On this fresh database the first stored communication takes number 1.
    EXPECT_EQ(f.Id_Comunicacion, 1);
    // A successful save returns to the list tab, index 0, and clears the changed state. As a
    // result, the list tools become usable.
    EXPECT_EQ(f.pestanas()->currentIndex(), 0);
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled());
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir"}) EXPECT_TRUE(f.Herramienta(k)->isEnabled()) << k;

    // The combo texts are stored as short codes. For example, "Avenida" becomes "AV" in
    // TX_TVIA_NOT, and the street type from rellenar is stored as "CL" and shown again as "Calle".
    db::Recordset r = cx->query("SELECT * FROM VORND_COMUNICACIONES");
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r["LG_INICIO"].toInt32(), 0);
    EXPECT_EQ(r["LG_CESE"].toInt32(), 1);
    EXPECT_EQ(r["CD_TIPO_INDUSTRIA"].toInt32(), 1);
    EXPECT_EQ(r["TX_TVIA"].str(), "CL");
    EXPECT_EQ(r["TX_PUER"].str(), "B");
    EXPECT_EQ(r["CD_PROVINCIA"].toInt32(), 17);
    EXPECT_EQ(r["CD_MUNICIPIO"].toInt32(), 2);
    EXPECT_EQ(r["NU_ESTABLECIMIENTO"].str(), "9999");
    // "Almérida" is stored as province 6 here. The next test relies on this when it adds a town
    // under province 6.
    EXPECT_EQ(r["CD_PROVINCIA_NOT"].toInt32(), 6);
    EXPECT_EQ(r["TX_TVIA_NOT"].str(), "AV");
    EXPECT_EQ(r["NU_POSTAL_NOT"].str(), "04100");
    EXPECT_EQ(r["FH_COMUNICACION"].toDate().date(), QDate(2026, 3, 2));
    // FH_ENTRADA is not typed anywhere; the save stamps the current date on it.
    EXPECT_EQ(r["FH_ENTRADA"].toDate().date(), QDate::currentDate());
    EXPECT_FALSE(r["CD_ACTIVIDAD"].isNullOrEmpty());
    EXPECT_EQ(r["NU_JORNALES_EVENTUALES"].toDouble(), 130.45);
    EXPECT_EQ(r["LG_FACTURACION"].toInt32(), 1);
    // Multiplying N_CANTIDAD by 100 turns decimal quantities into whole numbers for the integer
    // helper cuenta. For example, "1234,5" becomes 123450 and "7,25" becomes 725.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_MAT_PROD_COMUNICADO WHERE ID_COMUNICACION = 1 AND L_CONSUMO = 1"), 2);
    EXPECT_EQ(cuenta("SELECT N_CANTIDAD * 100 FROM VORND_MAT_PROD_COMUNICADO WHERE C_MATERIA = 1020100 AND L_CONSUMO = 1"),
              123450);
    EXPECT_EQ(cuenta("SELECT N_CANTIDAD * 100 FROM VORND_MAT_PROD_COMUNICADO WHERE C_MATERIA = 1010200 AND L_CONSUMO = 0"),
              725);
    // The two ticked statements give two rows, both linked to communication 1 and with
    // ID_EXPEDIENTE 0.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORNR_DECLARATIVAS_ANEXO WHERE ID_COMUNICACION = 1 AND ID_EXPEDIENTE = 0"), 2);

    // Opened again, every tab shows what was saved.
    frmComunicaciones g;
    // No list row is chosen, yet g shows the single stored communication. Every tab is compared
    // with what f saved.
    g.show();
    EXPECT_EQ(c<QComboBox>(g, "CD_TIPO_INDUSTRIA")->currentText(), "INDUSTRIA AGROALIMENTARIA");
    EXPECT_TRUE(c<QCheckBox>(g, "LG_CESE")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(g, "optTemporal")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(g, "optTemporal")->isEnabled());
    EXPECT_EQ(c(g, "TX_NOMBRE")->text(), "Conservas Ribera S.L.");
    EXPECT_EQ(c<QComboBox>(g, "cboTipoVia")->currentText(), "Calle");
    EXPECT_EQ(c<QComboBox>(g, "CD_MUNICIPIO")->currentText(), "Lucenilla");
    // The stored "9999" is shown with a thousands dot. The grid quantity "1234,5" likewise comes
    // back as "1.234,50", with two decimals.
    EXPECT_EQ(c(g, "NU_ESTABLECIMIENTO")->text(), "9.999");
    EXPECT_EQ(c(g, "TX_ESCA_NOT")->text(), "2");
    EXPECT_EQ(c<QComboBox>(g, "CD_PROVINCIA_NOT")->currentText(), "Almérida");
    EXPECT_EQ(c<QComboBox>(g, "CD_MUNICIPIO_NOT")->currentText(), municipioNot);
    EXPECT_EQ(c<QDateEdit>(g, "FH_COMUNICACION")->date(), QDate(2026, 3, 2));
    EXPECT_EQ(c(g, "NU_FIJOS")->text(), "12");
    EXPECT_EQ(c(g, "NU_JORNALES_EVENTUALES")->text(), "130,45");
    EXPECT_FALSE(c(g, "txtDivision")->text().isEmpty());
    EXPECT_TRUE(c<QCheckBox>(g, "chkFacturacionMayor")->isChecked());
    // Row 1 holds the first material and column 2 its quantity. VSFlexGrid4 holds the two
    // materials and VSFlexGrid5 the single product.
    cRejillaEditable* m = rejilla(g, "VSFlexGrid4");
    ASSERT_EQ(m->FilasDatos(), 2);
    EXPECT_EQ(m->TextMatrix(1, 0), "Leche cruda de vaca");
    EXPECT_EQ(m->TextMatrix(1, 2), "1.234,50");
    EXPECT_EQ(rejilla(g, "VSFlexGrid5")->FilasDatos(), 1);
    const QList<QCheckBox*> otra = declarativas(g);
    EXPECT_TRUE(otra[0]->isChecked() && otra[1]->isChecked());
    // Loading a stored communication leaves Save disabled; only user edits enable it.
    EXPECT_FALSE(g.Herramienta("ID_Guardar")->isEnabled());

    // Saved again without changes, it keeps its number and rows.
    g.pestanas()->setCurrentIndex(1);
    // Save is forced on without any edit. The counts stay at 1 communication, 3 material rows and
    // 2 statement rows, so re-saving replaces the child rows instead of adding copies of them.
    g.Herramienta("ID_Guardar")->setEnabled(true);
    g.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(g.Id_Comunicacion, 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_MAT_PROD_COMUNICADO"), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORNR_DECLARATIVAS_ANEXO"), 2);
}

// Each case starts from a valid rellenar(f) entry and breaks one field. Saving must then produce
// exactly that one message, stay on a data tab, keep Save enabled and write no communication row.
TEST_F(ComunicacionesTest, ValidationStopsAtFirstFailureInOrderAndSavesNothing) {
    struct Caso {
        std::function<void(frmComunicaciones&)> cambio;
        QString mensaje;
    };
    // The cases follow the order in which the form checks its fields. The last case breaks two
    // fields to show that the first check that fails is the one reported.
    const std::vector<Caso> casos = {
        {[](auto& f) { c<QComboBox>(f, "CD_TIPO_INDUSTRIA")->setCurrentIndex(0); }, "Debe introducir Tipo de Industria"},
        {[](auto& f) { c<QCheckBox>(f, "LG_CESE")->setChecked(false); }, "Debe introducir Inicio o Cese de la Actividad"},
        {[](auto& f) { c(f, "TX_NOMBRE")->clear(); }, "Debe introducir el nombre de la Industria"},
        {[](auto& f) { c(f, "TX_CIFNIF")->clear(); }, "Debe introducir el N.I.F./C.I.F. de la Industria"},
        {[](auto& f) { c(f, "TX_CIFNIF")->setText("12345678A"); }, "El N.I.F./C.I.F. de la Industria no cumple el algoritmo"},
        {[](auto& f) { c(f, "TX_NVIAC")->clear(); }, "Debe introducir el domicilio de la Industria"},
        {[](auto& f) { c<QComboBox>(f, "CD_PROVINCIA")->setCurrentIndex(0); }, "Debe elegir la provincia de la Industria"},
        {[](auto& f) { c<QComboBox>(f, "CD_MUNICIPIO")->setCurrentIndex(-1); }, "Debe elegir el municipio de la Industria"},
        {[](auto& f) { c(f, "NU_POSTAL")->clear(); }, "Debe introducir el código postal de la Industria"},
        {[](auto& f) { c(f, "TX_ROTULO")->clear(); }, "Debe introducir el rotulo de la Industria"},
        {[](auto& f) { c(f, "NU_ESTABLECIMIENTO")->clear(); }, "Debe introducir el número de establecimientos de la Industria"},
        {[](auto& f) { c(f, "TX_TELEFONO")->clear(); }, "El teléfono de la Industria es obligatorio."},
        {[](auto& f) { c(f, "TX_NOMBRE_REP")->clear(); }, "Debe introducir el nombre del representante"},
        {[](auto& f) { c(f, "TX_CIFNIF_REP")->clear(); }, "Debe introducir el N.I.F./C.I.F. del representante"},
        {[](auto& f) { c(f, "TX_CIFNIF_REP")->setText("1"); }, "El N.I.F./C.I.F. del representante no cumple el algoritmo"},
        {[](auto& f) { c(f, "TX_CARGO_REP")->clear(); }, "Debe introducir el cargo del representante"},
        {[](auto& f) { c(f, "NU_ESTABLECIMIENTO")->setText("10.000"); },
         "El campo número de establecimientos debe ser menor que 10000"},
        {[](auto& f) { c(f, "NU_POSTAL_NOT")->setText("4100"); }, "El código postal de notificación debe tener 5 dígitos"},
        {[](auto& f) { c<QComboBox>(f, "CD_ACTIVIDAD")->setCurrentIndex(-1); }, "Debe elegir la actividad de Industria"},
        {[](auto& f) { c<QCheckBox>(f, "chkFacturacionMayor")->setChecked(false); },
         "Debe marcar el volumen de facturación de la Industria."},
        // Two faults: the earlier check speaks.
        {[](auto& f) { c(f, "TX_ROTULO")->clear(); c(f, "TX_NOMBRE")->clear(); }, "Debe introducir el nombre de la Industria"},
    };
    // One form is reused for every case, so its state after each refused save must not leak into
    // the next case.
    frmComunicaciones f;
    f.show();
    for (const Caso& caso : casos) {
        // Clears the recorded messages so that each case compares only its own message list.
        fake->clearRecords();
        // Save was disabled at the end of the previous round, so this new entry starts without
        // asking whether to keep the refused one. The fake has no answer prepared for that
        // question.
        f.Herramienta("ID_InsertarNuevo")->trigger();
        rellenar(f);
        caso.cambio(f);
        f.Herramienta("ID_Guardar")->trigger();
        EXPECT_EQ(fake->programMessages(), QStringList{caso.mensaje});
        EXPECT_NE(f.pestanas()->currentIndex(), 0) << caso.mensaje.toStdString() << ": the refused field's tab is shown";
        EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES"), 0) << caso.mensaje.toStdString();
        // Leave the refused entry without saving it.
        f.Herramienta("ID_Guardar")->setEnabled(false);
    }
}

// Saves three communications to show that the notification province and municipality are written
// only as far as they were chosen. The municipality is looked up within its province, not by name
// alone.
TEST_F(ComunicacionesTest, NotificationProvinceAndMunicipalityAreWrittenOnlyWhenChosen) {
    // The same municipality name in another province must not stand for the chosen one.
    cx->execute("INSERT INTO LOVA_MUNICIPIOS (C_PROVINCIA, C_MUNICIPIO, D_MUNICIPIO) VALUES (6, 90, 'Lucenilla')");
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    ASSERT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    // The main municipality stays 2, the "Lucenilla" of the main province, and not the new 90.
    EXPECT_EQ(cuenta("SELECT CD_MUNICIPIO FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION = 1"), 2);
    // With nothing chosen in the notification combos, both notification columns stay NULL.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES WHERE CD_PROVINCIA_NOT IS NULL AND CD_MUNICIPIO_NOT IS NULL"), 1);

    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    elegir(c<QComboBox>(f, "CD_PROVINCIA_NOT"), "Almérida");
    f.Herramienta("ID_Guardar")->trigger();
    // With only the province chosen, the province is stored and the municipality stays NULL.
    ASSERT_EQ(f.Id_Comunicacion, 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION = 2 AND CD_PROVINCIA_NOT = 6 "
                     "AND CD_MUNICIPIO_NOT IS NULL"),
              1);

    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    elegir(c<QComboBox>(f, "CD_PROVINCIA_NOT"), "Almérida");
    elegir(c<QComboBox>(f, "CD_MUNICIPIO_NOT"), "Lucenilla");
    f.Herramienta("ID_Guardar")->trigger();
    // "Lucenilla" under "Almérida" resolves to the town added above, 90.
    EXPECT_EQ(cuenta("SELECT CD_MUNICIPIO_NOT FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION = 3"), 90);
}

TEST_F(ComunicacionesTest, CopyIsSavedAsNewCommunicationAndSourceStaysUnchanged) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    // Gives the source a material and a statement, so the copy has child rows to carry over.
    anadir(f, "btnAnadirMaterias", "Leche cruda de vaca", "5");
    declarativas(f)[0]->click();
    f.pestanas()->setCurrentIndex(4);
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
    // volcado() snapshots the tables so the source can be compared after the copy is saved.
    const QString fuente = volcado();

    // The copy keeps the on-screen data but drops the number. It opens on tab 1 with Save enabled
    // because it is not stored yet.
    f.Herramienta("id_copia")->trigger();
    EXPECT_EQ(f.Id_Comunicacion, 0);
    EXPECT_EQ(f.pestanas()->currentIndex(), 1);
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_FALSE(f.Herramienta("ID_Borrar")->isEnabled()) << "a copy is not stored yet";
    EXPECT_EQ(c(f, "TX_NOMBRE")->text(), "Conservas Ribera S.L.");
    EXPECT_EQ(rejilla(f, "VSFlexGrid4")->FilasDatos(), 1);
    escribir(f, "TX_NOMBRE", "Copia S.A.");
    f.Herramienta("ID_Guardar")->trigger();
    // Saving the copy inserts communication 2, and the list now shows both entries.
    EXPECT_EQ(f.Id_Comunicacion, 2);
    EXPECT_EQ(f.filasLista(), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES WHERE ID_COMUNICACION = 1 AND TX_NOMBRE = 'Conservas Ribera S.L.'"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_MAT_PROD_COMUNICADO WHERE ID_COMUNICACION = 2"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORNR_DECLARATIVAS_ANEXO WHERE ID_COMUNICACION = 2"), 1);
    // section('|', 0, 0) takes the text of the earlier dump before its first '|'. The new dump
    // must begin with that same text.
    EXPECT_TRUE(volcado().startsWith(fuente.section('|', 0, 0))) << "the source row comes first, unchanged";
    // Two distinct ids show that the copy's statement row got its own id instead of reusing the
    // source's.
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT ID_DECLARATIVA_ANEXO) FROM VORNR_DECLARATIVAS_ANEXO"), 2);

    // A new entry starts with no statement ticked.
    f.Herramienta("ID_InsertarNuevo")->trigger();
    // No tick from the previous entry is carried into a new one.
    for (QCheckBox* b : declarativas(f)) EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
}

// A delete is first refused because a request uses the communication, then declined, then
// accepted. The accepted delete removes the communication and its material and statement rows.
TEST_F(ComunicacionesTest, DeleteIsRefusedWhileARequestUsesItAndRemovesEveryRowOtherwise) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    anadir(f, "btnAnadirProductos", "Leche cruda de vaca", "5");
    declarativas(f)[0]->click();
    f.pestanas()->setCurrentIndex(5);
    f.Herramienta("ID_Guardar")->trigger();
    // Links request 7 to communication 1 and gives it an industry name. The refusal message quotes
    // both the request number and that name.
    cx->execute("INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, ID_COMUNICACION) VALUES (7, 1)");
    cx->execute("INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_NOMBRE) VALUES (7, 'Aceites Sur')");
    const QString antes = volcado();
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(fake->programMessages(),
              QStringList{"Imposible eliminar la comunicación. La tiene relacionada la solicitud Nº 7 (Aceites Sur). "
                          "Deberá eliminar primero la solicitud relacionada."});
    // The refused delete leaves every table exactly as the snapshot shows.
    EXPECT_EQ(volcado(), antes);

    // Once the link is gone, the delete reaches the confirmation question. Answering No must leave
    // the tables untouched.
    cx->execute("DELETE FROM VORN_SOLICITUDES");
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::No);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(volcado(), antes);
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    f.Herramienta("ID_Borrar")->trigger();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_MAT_PROD_COMUNICADO"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORNR_DECLARATIVAS_ANEXO"), 0);
    // isVisibleTo(&f) checks that the frame is hidden within the form itself, apart from the
    // window's own visibility.
    EXPECT_FALSE(c<QWidget>(f, "SSFrameIndustria")->isVisibleTo(&f));
    // With the list empty again, the tools go back to their disabled start state.
    for (const char* k : {"ID_Borrar", "ID_Buscar", "ID_Imprimir"}) EXPECT_FALSE(f.Herramienta(k)->isEnabled()) << k;
}

// Makes the last step of a save fail and checks that nothing is stored and the edits stay pending,
// first for a stored communication, then for a new one.
TEST_F(ComunicacionesTest, SaveFailingHalfWayLeavesDatabaseUnchangedAndFormDirty) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    const QString antes = volcado();
    // The statements are written last: their failure must undo the row and the materials.
    cx->executeNative("CREATE TRIGGER falla BEFORE INSERT ON VORNR_DECLARATIVAS_ANEXO BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // Edits a stored communication on every part that is written: the row, a material and a
    // statement.
    f.pestanas()->setCurrentIndex(1);
    escribir(f, "TX_NOMBRE", "Cambiada S.L.");
    anadir(f, "btnAnadirMaterias", "Leche cruda de vaca", "5");
    declarativas(f)[0]->click();
    // Leaving for the list asks first; the failed save keeps the form on its tab.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    f.pestanas()->setCurrentIndex(0);
    const QStringList cajas = fake->texts(ui::FakeUserInteraction::Kind::Message);
    ASSERT_EQ(cajas.size(), 1) << "the error box";
    // This form lists the number first and the description last.
    EXPECT_TRUE(QRegularExpression("^Número del error: \\d+\nDestino: [^\n]*\nDll del error: 0\nDescripción: [^\n]*disco lleno")
                    .match(cajas[0])
                    .hasMatch())
        << cajas[0].toStdString();
    // The failed save keeps the form off the list tab, with Save enabled and number 1. volcado()
    // shows that the row and material changes were rolled back.
    EXPECT_NE(f.pestanas()->currentIndex(), 0);
    EXPECT_TRUE(f.Herramienta("ID_Guardar")->isEnabled());
    EXPECT_EQ(f.Id_Comunicacion, 1);
    EXPECT_EQ(volcado(), antes);
    // A new communication fails alike and takes no number.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenar(f);
    // A ticked statement is needed so that the save reaches the failing insert. The unchanged
    // Id_Comunicacion of 0 shows that no number was used up.
    declarativas(f)[0]->click();
    f.Herramienta("ID_Guardar")->trigger();
    EXPECT_EQ(f.Id_Comunicacion, 0);
    EXPECT_EQ(volcado(), antes);
}

TEST_F(ComunicacionesTest, EntryBehaviourAndUnknownIndustryType) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    f.pestanas()->setCurrentIndex(1);
    // Ticking Inicio clears Cese and disables the temporal option. Ticking Cese clears Inicio and
    // enables the definitive option.
    auto* inicio = c<QCheckBox>(f, "LG_INICIO");
    auto* cese = c<QCheckBox>(f, "LG_CESE");
    inicio->click();
    EXPECT_FALSE(cese->isChecked());
    EXPECT_FALSE(c<QRadioButton>(f, "optTemporal")->isEnabled());
    cese->click();
    EXPECT_FALSE(inicio->isChecked());
    EXPECT_TRUE(c<QRadioButton>(f, "optDefinitivo")->isEnabled());
    // The two turnover boxes exclude each other in the same way.
    c<QCheckBox>(f, "chkFacturacionMenor")->click();
    EXPECT_FALSE(c<QCheckBox>(f, "chkFacturacionMayor")->isChecked());
    // Seven characters are left-padded with zeros to nine when editing ends: "1234567" becomes
    // "001234567".
    escribir(f, "TX_CIFNIF", "1234567");
    emit c(f, "TX_CIFNIF")->editingFinished();
    EXPECT_EQ(c(f, "TX_CIFNIF")->text(), "001234567");
    // Changing the province reloads the municipality list with no item chosen.
    elegir(c<QComboBox>(f, "CD_PROVINCIA"), "Almérida");
    EXPECT_EQ(c<QComboBox>(f, "CD_MUNICIPIO")->currentIndex(), -1) << "the other province's towns, none chosen";

    // A stored type no item has shows no type; the list is chosen by code, not position.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.pestanas()->setCurrentIndex(0);
    // ActualizaCampos(1) reloads communication 1 from the database. Type 9 matches no combo item
    // and shows empty text, while type 2 shows its own item. This also holds if the items are not
    // listed in code order.
    cx->execute("UPDATE VORND_COMUNICACIONES SET CD_TIPO_INDUSTRIA = 9");
    f.ActualizaCampos(1);
    EXPECT_EQ(c<QComboBox>(f, "CD_TIPO_INDUSTRIA")->currentText(), "");
    cx->execute("UPDATE VORND_COMUNICACIONES SET CD_TIPO_INDUSTRIA = 2");
    f.ActualizaCampos(1);
    EXPECT_EQ(c<QComboBox>(f, "CD_TIPO_INDUSTRIA")->currentText(), "EMPRESA DE SERVICIOS");
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled()) << "loading never marks the form";
}

// Saves two named communications, then drives the search dialog to find the second by name.
TEST_F(ComunicacionesTest, SearchLoadsTheCommunicationFound) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f, "Aceites Sur"));
    ASSERT_TRUE(guardarNueva(f, "Bodegas Norte"));
    // Row 0 is the first saved entry; choosing it loads it into the form.
    f.ListaEntradas()->setCurrentRow(0);
    ASSERT_EQ(c(f, "TX_NOMBRE")->text(), "Aceites Sur") << "choosing a list row shows it";
    ModalDriver driver;
    // The callback runs when the modal opens. It checks that the dialog is the search dialog,
    // selects the name option, types a lower-case fragment and clicks search. The dialog is then
    // rejected. Even so, the found communication is loaded and the form is left unchanged.
    driver.expect(
        [&](QWidget* d) {
            EXPECT_EQ(d->objectName(), "frmBusquedaC");
            ModalDriver::find<QRadioButton>(d, "ssoNombre")->setChecked(true);
            ModalDriver::setText("cmbBusqueda", "bodegas")(d);
            ModalDriver::click("sscBuscar")(d);
        },
        ModalDriver::Finish::Reject);
    f.Herramienta("ID_Buscar")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(f.Id_Comunicacion, 2);
    EXPECT_EQ(c(f, "TX_NOMBRE")->text(), "Bodegas Norte");
    EXPECT_FALSE(f.Herramienta("ID_Guardar")->isEnabled());
}

// A stale true value in bImprimir must not lead to printing after the office dialog is cancelled.
// The flag must end false.
TEST_F(ComunicacionesTest, CancellingTheOfficeDialogNeverPrints) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    // Left over from an earlier print: must not make a cancelled one print.
    f.bImprimir = true;
    ModalDriver driver;
    driver.expect([](QWidget* d) { EXPECT_EQ(d->objectName(), "frmDelegacion"); }, ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    // Only the office dialog was seen, so no preview opened after the cancellation.
    EXPECT_EQ(driver.seen().size(), 1u) << "no preview after a cancelled office dialog";
    EXPECT_FALSE(f.bImprimir);
}

// Prints the second of two communications after ticking its second statement. The preview's text
// fields are read to check what it shows.
TEST_F(ComunicacionesTest, PrintingShowsTheCommunicationWithTheOfficePlaceAndDateChosen) {
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f, "Aceites Sur"));
    ASSERT_TRUE(guardarNueva(f));
    declarativas(f)[1]->click();
    f.pestanas()->setCurrentIndex(5);
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.Id_Comunicacion, 2);
    // Clears the saving messages, so the final empty-messages check covers only printing.
    fake->clearRecords();

    VistaPreviaLeida vista;
    ModalDriver driver;
    // oficinaLugarFecha answers the office dialog first. The preview that follows is read for the
    // five listed fields and then rejected.
    oficinaLugarFecha(driver)
        .expect(vista.Leer({"fldNombre", "fldCIF", "fldLugarFecha", "chkConsiente", "chkNoConsiente"}),
                ModalDriver::Finish::Reject);
    f.Herramienta("ID_Imprimir")->trigger();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    EXPECT_EQ(vista.titulo, "Comunicación de una inscripción en el Tesmora de Valdorien");
    // The preview shows the communication on screen, number 2, not the first one saved, "Aceites
    // Sur".
    EXPECT_EQ(vista["fldNombre"], QStringList{"Conservas Ribera S.L."}) << "the communication on screen";
    EXPECT_EQ(vista["fldCIF"], QStringList{"12345678Z"});
    EXPECT_EQ(vista["fldLugarFecha"], QStringList{"En Córvega a 5 de marzo de 2024"});
    const QStringList consiente = vista["chkConsiente"];
    // The second statement refuses the identity check: the form marks that box only.
    ASSERT_EQ(declarativas(f)[1]->property("tag").toString(), "20");
    EXPECT_TRUE(consiente.join(QString()).trimmed().isEmpty()) << consiente.join("|").toStdString();
    EXPECT_EQ(vista["chkNoConsiente"], QStringList{"X"});
    EXPECT_FALSE(f.bImprimir) << "reset once printed";
    EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
}

// Saved through the question of "Insertar Nuevo" or "copia", the edit is stored and the screen
// then holds an unsaved communication: nothing prints, deletes or copies from it.
TEST_F(ComunicacionesTest, ToolsFollowTheUnsavedEntryAfterASaveThroughTheQuestion) {
    // Runs once for each command that asks about pending edits. The three tables are emptied each
    // round, so numbering starts again at 1.
    for (const char* orden : {"ID_InsertarNuevo", "id_copia"}) {
        cx->executeScript("DELETE FROM VORND_COMUNICACIONES; DELETE FROM VORND_MAT_PROD_COMUNICADO; "
                          "DELETE FROM VORNR_DECLARATIVAS_ANEXO;");
        frmComunicaciones f;
        f.show();
        ASSERT_TRUE(guardarNueva(f)) << orden;
        usuario::PulsarPestana(f.pestanas(), 1);
        usuario::Teclear(c(f, "TX_NOMBRE"), "Conservas del Sur");
        // Yes stores the rename first, and then the command runs, leaving an entry with number 0
        // on screen.
        fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
        ASSERT_TRUE(usuario::PulsarHerramienta(&f, orden)) << orden;
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VORND_COMUNICACIONES WHERE TX_NOMBRE = 'Conservas del Sur'"), 1) << orden;
        EXPECT_EQ(f.Id_Comunicacion, 0) << orden;
        // PulsarHerramienta returns false for each of these four tools while the unsaved entry is
        // shown, and no message is raised.
        for (const char* k : {"ID_Imprimir", "ID_Borrar", "id_copia", "ID_Buscar"})
            EXPECT_FALSE(usuario::PulsarHerramienta(&f, k)) << orden << " " << k;
        EXPECT_TRUE(fake->programMessages().isEmpty()) << orden;
    }
}

// A new communication shows the date it will store: today's.
TEST_F(ComunicacionesTest, NewCommunicationShowsTheDateItStores) {
    // After a save, a new entry's date field shows today's date in dd/MM/yyyy format.
    frmComunicaciones f;
    f.show();
    ASSERT_TRUE(guardarNueva(f));
    ASSERT_TRUE(usuario::PulsarHerramienta(&f, "ID_InsertarNuevo"));
    auto* fecha = c<QDateEdit>(f, "FH_COMUNICACION");
    EXPECT_EQ(fecha->date(), QDate::currentDate());
    EXPECT_EQ(fecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
}

} // namespace
