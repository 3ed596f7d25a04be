/*
 * Drives the declaration form's detail grids from end to end through the shared DeclaracionTest
 * fixture. Each test registers an application with solicitud, opens a frmDeclaracion and starts a
 * new declaration with nueva. It then works the grids through their buttons, their row signals or
 * direct row inserts. Removal, loading from the database tables, saving back and the modal detail
 * dialogs are checked against the grid cells, the total boxes and the modified flag. A ModalDriver
 * answers any dialog a click opens, and its expectation must be queued before that click.
 */
#include "DeclaracionTest.h"

#include "ui_frmDetalle.h"

namespace {

// Makes a grid row current in its view, as a click would.
void filaActual(frmDeclaracion& f, const char* grid, int fila) {
    // Sets the row on every view found under that object name, so a removal button acts on that
    // row just as after a click.
    for (RejillaDetalle* v : f.findChildren<RejillaDetalle*>(QString::fromUtf8(grid))) v->setFilaActual(fila);
}

} // namespace

// Removing rows: installation orders stay 1..n and the totals follow; moved ponds take their new
// row number and keep their reference system; the empty last row does nothing.
TEST_F(DeclaracionTest, QuitarFilasRenumeraYRecalcula) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    // In VSFlexGrid1, column 0 holds the description, columns 3 and 4 hold the values summed into
    // the totals, and column 7 holds the installation order.
    cRejillaEditable& inst = rejilla(f, "VSFlexGrid1");
    // Column 3 goes 1.000, 2.000, 3.000, 4.000 and column 4 is 10,5 on every row. The totals are
    // therefore 1+2+3+4 = 10.000 and 4 × 10,5 = 42,00.
    for (int i = 1; i <= 4; ++i)
        inst.AgregarFila({QStringLiteral("Máquina %1").arg(i), "N", "2020", QStringLiteral("%1.000").arg(i), "10,5", "", "N",
                          QString::number(i)});
    f.refrescaTotales();
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText18")->text(), "10.000");
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText54")->text(), "42,00");
    // The flag is cleared here, so the Modificado check after the removal shows that the removal
    // itself set it.
    f.LimpiarModificado();
    // Row 2 is Máquina 2. Removing it leaves orders 1, 2, 3 and totals of 1+3+4 = 8.000 and 3 ×
    // 10,5 = 31,50.
    filaActual(f, "VSFlexGrid1", 2);
    hijo<QPushButton>(f, "SSCommand2")->click();
    EXPECT_TRUE(f.Modificado());
    EXPECT_EQ(inst.FilasDatos(), 3);
    QStringList ordenes, nombres;
    for (int r = 1; r <= inst.FilasDatos(); ++r) {
        ordenes << inst.TextMatrix(r, 7);
        nombres << inst.TextMatrix(r, 0);
    }
    EXPECT_EQ(ordenes, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(nombres, (QStringList{"Máquina 1", "Máquina 3", "Máquina 4"}));
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText18")->text(), "8.000");
    EXPECT_EQ(hijo<QLineEdit>(f, "fpText54")->text(), "31,50");

    // Each pond is added with the same value in column 0 (its number) and column 9. After a move,
    // the two columns show which one follows the row and which one is kept.
    cRejillaEditable& balsas = rejilla(f, "grdBalsas");
    marcar(f, "chkBalsasSi");
    for (const char* s : {"1", "2", "3"})
        balsas.AgregarFila({s, "ETRS 89", "Huso 30", "1", "2", "Almacenamiento", "Mediana", "Bajo", "10,00", s});
    // Removing pond 2 moves pond 3 up. Its number becomes 2 to match its new row, while column 9
    // still reads 3.
    filaActual(f, "grdBalsas", 2);
    hijo<QPushButton>(f, "SSCommand13")->click();
    EXPECT_EQ(balsas.FilasDatos(), 2);
    EXPECT_EQ(balsas.Fila(2).value(0), "2");
    EXPECT_EQ(balsas.Fila(2).value(9), "3");
    // Row 3 is now the trailing empty row, so this second removal leaves both data rows in place.
    filaActual(f, "grdBalsas", 3);
    hijo<QPushButton>(f, "SSCommand13")->click();
    EXPECT_EQ(balsas.FilasDatos(), 2);
}

// Ponds come from their own table: one whose codes match no domain value survives a load and a
// save; installations load in numeric order even with ten or more.
TEST_F(DeclaracionTest, BalsaSinDominioEInstalacionesEnOrdenNumerico) {
    solicitud(1, "Bodegas Ribera");
    // The first form lives in its own scope, so it is gone before rows are inserted straight into
    // the tables. Its file number is kept in n.
    int n = 0;
    {
        frmDeclaracion f;
        f.show();
        nueva(f, 1);
        obligatorios(f);
        guardar(f);
        n = static_cast<int>(f.ci_expediente);
    }
    // The codes 9, 99 and 77 match no domain entry. The load must still show the pond and the save
    // must still write these codes back.
    cx->execute(QStringLiteral("INSERT INTO VORND_BALSAS_VERTIDOS (CI_EXPEDIENTE, ID_BALSA, CD_SIST_REFERENCIA, CD_HUSO, NU_C_X, "
                               "NU_C_Y, CD_OBJETO, CD_DIMENSION, CD_RIESGO, NU_VOLUMEN_MAX) VALUES (%1, 1, 9, 99, 1.5, 2.5, 2, "
                               "77, 1, 300)")
                    .arg(n));
    // Orders are stored as text from 10 down to 1. A text sort would give 1, 10, 2, …, so the
    // expected 1 to 10 proves a numeric order.
    for (int i = 1; i <= 10; ++i)
        cx->execute(QStringLiteral("INSERT INTO VORN_DATOS_INSTALACIONES (CI_EXPEDIENTE, ORDEN, T_INSTALACION, NI, "
                                   "N_MOTORES, CV_POTENCIA, PROCEDENCIA) VALUES (%1, '%2', 'I%2', 'N', 1, 1, 'N')")
                        .arg(n)
                        .arg(11 - i));
    frmDeclaracion f;
    f.show();
    const cRejillaEditable& balsas = rejilla(f, "grdBalsas");
    ASSERT_EQ(balsas.FilasDatos(), 1);
    // The unmatched reference system shows blank in column 1 while column 9 keeps the raw 9. Huso
    // 99 and dimension 77 show as their codes, and decimals come back with a comma.
    EXPECT_EQ(balsas.Fila(1), (QStringList{"1", "", "99", "1,5", "2,5", "Almacenamiento", "77", "Bajo", "300,00", "9"}));
    // Loading a pond checks the yes box.
    EXPECT_TRUE(hijo<QCheckBox>(f, "chkBalsasSi")->isChecked());
    const cRejillaEditable& inst = rejilla(f, "VSFlexGrid1");
    QStringList ordenes;
    for (int r = 1; r <= inst.FilasDatos(); ++r) ordenes << inst.TextMatrix(r, 7);
    EXPECT_EQ(ordenes, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // The form is marked dirty before the save, as it would be after an edit, with the loaded rows
    // unchanged.
    f.MarcarModificado();
    guardar(f);
    // The query joins the three stored codes with slashes. The result must still read 99/77/9, so
    // the failed lookups did not blank or replace them.
    EXPECT_EQ(columna(QStringLiteral("SELECT CD_HUSO & '/' & CD_DIMENSION & '/' & CD_SIST_REFERENCIA FROM "
                                     "VORND_BALSAS_VERTIDOS WHERE CI_EXPEDIENTE = %1")
                          .arg(n)),
              QStringList{"99/77/9"});
}

// Rows are added and edited through the detail dialogs, and that marks the declaration dirty.
TEST_F(DeclaracionTest, AnadirYEditarConLosDialogos) {
    solicitud(1, "Bodegas Ribera");
    frmDeclaracion f;
    f.show();
    nueva(f, 1);
    EXPECT_FALSE(f.Modificado());
    // The handler chooses the activity by its text, types 1500 and presses Aceptar itself. Leave
    // hands the closing to that click.
    ModalDriver d;
    d.expect(
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Actividades de la Industria");
            auto* c = ModalDriver::find<QComboBox>(w, "Combo1");
            c->setCurrentIndex(c->findText("Sacrificio de ganado y despiece de carnes"));
            ModalDriver::find<QLineEdit>(w, "fpText1")->setText("1500");
            ModalDriver::find<QPushButton>(w, "btnAceptar")->click();
        },
        ModalDriver::Finish::Leave);
    hijo<QPushButton>(f, "SSCommand6")->click();
    ASSERT_FALSE(d.failed()) << d.failureText();
    const cRejillaEditable& act = rejilla(f, "VSFlexGrid3");
    ASSERT_EQ(act.FilasDatos(), 1);
    // The dialog fills code 010101 and the unit Tm/año from the chosen activity and writes 1500 as
    // 1.500,00.
    EXPECT_EQ(act.Fila(1), (QStringList{"Sacrificio de ganado y despiece de carnes", "010101", "1.500,00", "Tm/año"}));
    EXPECT_TRUE(f.Modificado());

    // A double click edits the row; a new pond is proposed the next number.
    d.expect(ModalDriver::sequence({ModalDriver::setText("fpText1", "2000"), ModalDriver::click("btnAceptar")}),
             ModalDriver::Finish::Leave);
    // A double click on row 1 emits FilaElegida(1), which opens the dialog in edit mode for that
    // row, so the new 2000 lands in row 1.
    emit f.findChild<RejillaDetalle*>("VSFlexGrid3")->FilaElegida(1);
    ASSERT_FALSE(d.failed()) << d.failureText();
    EXPECT_EQ(act.TextMatrix(1, 2), "2.000,00");
    // With pond 5 already in the grid, the dialog for a new pond should propose 6.
    rejilla(f, "grdBalsas").AgregarFila({"5", "ETRS 89", "Huso 30", "1", "2", "Almacenamiento", "Mediana", "Bajo", "10,00", "3"});
    QString propuesto;
    // The handler only reads the proposed number. Reject then closes the dialog, so nothing is
    // added.
    d.expect([&](QWidget* w) { propuesto = ModalDriver::find<QLineEdit>(w, "txtNumeroBalsa")->text(); },
             ModalDriver::Finish::Reject);
    marcar(f, "chkBalsasSi");
    hijo<QPushButton>(f, "SSCommand4")->click();
    EXPECT_FALSE(d.failed()) << d.failureText();
    EXPECT_EQ(propuesto, "6");
}

// Screens of every tab, for a person to look at: run with --gtest_also_run_disabled_tests and
// VORN_CAPTURAS set to a folder, under a real display.
TEST_F(DeclaracionTest, DISABLED_Capturas) {
    // The folder comes from VORN_CAPTURAS, and the test fails at once if it is unset.
    const QString carpeta = qEnvironmentVariable("VORN_CAPTURAS");
    ASSERT_FALSE(carpeta.isEmpty());
    solicitud(1, "Bodegas Ribera", 10);
    frmDeclaracion f;
    // A fixed size keeps the captures the same from one run to the next.
    f.resize(1100, 760);
    f.show();
    nueva(f, 1);
    completa(f, true);
    guardar(f, false);
    auto* tabs = f.findChild<QTabWidget*>("vsIndexTab1");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the newly selected tab paint before it is grabbed.
        QCoreApplication::processEvents();
        // Each tab is saved as declaracion_<index>.png in that folder.
        EXPECT_TRUE(f.grab().save(QDir(carpeta).filePath(QStringLiteral("declaracion_%1.png").arg(i))));
    }
}
