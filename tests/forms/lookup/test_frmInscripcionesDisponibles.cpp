/*
 * Checks the dialog that lists requests still free for inscription. After seeding four industries
 * with their requests, it expects only the free ones, shown as "number name". The chosen number is
 * returned whole in varValor on acceptance, and closing the window leaves nothing chosen.
 */
#include "BaseLookup.h"

#include "forms/lookup/frmInscripcionesDisponibles.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Requests 1 and 40000 are free; 3 already has a declaration; 4 is a declaration.
class InscripcionesTest : public BaseLookup {
protected:
    void SetUp() override {
        BaseLookup::SetUp();
        // The doubled quote is SQL's escape, so the stored name reads O'Brien. Request 1 has a
        // NULL declaration code and request 40000 has 0, and both are expected in the list.
        sql("INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA) VALUES"
            " (1, 'I', 'Conservas O''Brien', NULL), (40000, 'I', 'Almazara Norte', 0), (3, 'I', 'Ya "
            "declarada', 4),"
            " (4, 'D', 'La declaracion', 3);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (1), (40000), (3), (4);");
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(InscripcionesTest, ReturnsTheChosenFileNumberWhole) {
    frmInscripcionesDisponibles d;
    auto* combo = d.findChild<QComboBox*>("cboInscripcionesDiponibles");
    EXPECT_EQ(items(combo), QStringList({"1 Conservas O'Brien", "40000 Almazara Norte"}));
    d.show();

    // Nothing chosen: the dialog stays.
    d.findChild<QPushButton*>("btnSeleccionar")->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.varValor, 0);

    // A file number past the 16-bit range comes through.
    combo->setCurrentIndex(1);
    d.findChild<QPushButton*>("btnSeleccionar")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.varValor, 40000);
}

TEST_F(InscripcionesTest, ClosingTheWindowChoosesNothing) {
    frmInscripcionesDisponibles d;
    d.show();
    d.findChild<QComboBox*>("cboInscripcionesDiponibles")->setCurrentIndex(0);
    // An item is current before closing, yet varValor stays 0: only the select button turns the
    // current item into the choice.
    d.close();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.varValor, 0);
}

} // namespace
