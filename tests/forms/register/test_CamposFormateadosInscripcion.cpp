// What the request form's formatted fields keep of hostile typing and pasting, and what is stored.

#include "InscripcionTest.h"

#include <QApplication>
#include <QClipboard>

namespace {

using CamposFormateadosTest = InscripcionTest;

TEST_F(CamposFormateadosTest, HostileTypingAndPastingKeepOnlyWhatTheColumnStores) {
    frmInscripcion f;
    f.show();
    f.Herramienta("ID_InsertarNuevo")->trigger();
    rellenarEnvasador(f);
    Ui::frmInscripcion* u = f.formulario();
    u->fpNumComunicacionProv->setText("SE");

    enum Modo { Teclear, Anadir, Pegar };
    struct Caso {
        QLineEdit* campo;
        Modo modo;
        QString entrada;
        QString queda;
        int avisos; // edits refused, each told to the user
    };
    // A key the field can never hold is refused and told; a paste it cannot read is refused
    // whole, never filtered down to its digits.
    const std::vector<Caso> casos = {
        {u->fpText4, Teclear, "11A40", "1140", 1},
        {u->fpText4, Pegar, "123456", "1140", 1},
        {u->fpText15, Pegar, "CP-11", "14002", 1}, // the filled code stays
        {u->fpText15, Pegar, "11", "11", 0},
        {u->fpText30, Pegar, " 14 005 ", "", 1},
        {u->fpText30, Pegar, "14005", "14005", 0},
        {u->fpText10, Teclear, "+1x4", "14", 2},
        {u->fpText21, Pegar, "00.123", "00123", 1},
        {u->fpText21, Pegar, "00123", "00123", 0},
        {u->fpText21, Anadir, "9", "00123", 1}, // a sixth digit is not taken
        {u->fpRE1, Teclear, "R-12", "12", 2},
        {u->fpText9, Teclear, "-2.5,00", "2.500", 2},
        {u->fpText9, Pegar, "12,345,678", "2.500", 1},
        {u->fpNumComunicacionSerie, Pegar, "1 2", "", 1},
        {u->fpNumComunicacionSerie, Pegar, "12", "12", 0},
        {u->fpNumComunicacionAnyo, Teclear, "2O249", "22", 3},
    };
    for (const Caso& c : casos) {
        const std::string nombre = c.campo->objectName().toStdString() + " <- " + c.entrada.toStdString();
        fake->clearRecords();
        if (c.modo != Pegar) {
            if (c.modo == Teclear) c.campo->clear();
            c.campo->end(false);
            QTest::keyClicks(c.campo, c.entrada);
        } else {
            QApplication::clipboard()->setText(c.entrada);
            c.campo->selectAll();
            QTest::keyClick(c.campo, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(c.campo->text(), c.queda) << nombre;
        EXPECT_EQ(fake->programMessages().size(), c.avisos) << nombre << ": " << fake->programMessages().join(" | ").toStdString();
    }

    fake->clearRecords();
    f.Herramienta("ID_Guardar")->trigger();
    ASSERT_EQ(f.ci_expediente, 1) << fake->programMessages().join("\n").toStdString();
    db::Recordset ind = cx->query("SELECT * FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 1");
    EXPECT_EQ(ind["N_POSTAL"].toDouble(), 1140.0) << "N_POSTAL";
    EXPECT_EQ(ind["N_POSTAL_NOTIF"].toDouble(), 14005.0) << "N_POSTAL_NOTIF";
    EXPECT_EQ(ind["C_PROV_KEV"].toDouble(), 14.0) << "C_PROV_KEV";
    EXPECT_EQ(ind["C_NUM_KEV"].toDouble(), 123.0) << "C_NUM_KEV";
    EXPECT_EQ(ind["NU_REGISTRO_ENV"].toDouble(), 12.0) << "NU_REGISTRO_ENV";
    EXPECT_EQ(ind["N_ESTABLECIMIENTO"].toDouble(), 2500.0) << "N_ESTABLECIMIENTO";
    db::Recordset sol = cx->query("SELECT * FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = 1");
    EXPECT_EQ(sol["N_POSTAL_REP"].toDouble(), 11.0) << "N_POSTAL_REP";
    EXPECT_EQ(sol["TX_COMUNICACION"].str(), "SE\\012\\22");

    // And they come back as they were stored.
    f.ActualizaCampos(1);
    EXPECT_EQ(u->fpText4->text(), "01140");
    EXPECT_EQ(u->fpText15->text(), "00011");
    EXPECT_EQ(u->fpText21->text(), "00123");
    EXPECT_EQ(u->fpRE1->text(), "0012");
    EXPECT_EQ(u->fpText9->text(), "2.500");
}

} // namespace
