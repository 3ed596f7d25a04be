/*
 * Test fixture for the annual declaration form. SetUp shares the connection held in gBD, creates a
 * new cDataAnual and installs the test master lists. The helpers drive combo boxes and line edits
 * by emitting the signals a user's actions would emit. guardarNueva chains insert-new, rellenar
 * and save. anadirConsumo and anadirEnvase script the modal dialog before pressing the button that
 * opens it. volcado and cuenta then read back what was stored.
 */
#pragma once

// The annual declaration form on a fresh copy of the installation database, with master lists of
// its own and the helpers that fill a declaration the checks accept.

#include "../../support/Teclado.h"
#include "../lookup/BaseLookup.h"

#include "forms/register/frmAnual.h"

#include "ui_frmAnual.h"

#include "data/cDataAnual.h"
#include "forms/register/cListasRegistro.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/db/Connection.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using ui::Answer;
using ui::ModalDriver;
using Kind = ui::FakeUserInteraction::Kind;

class AnualTest : public BaseLookup {
protected:
    void SetUp() override {
        BaseLookup::SetUp();
        // Queries in cuenta and volcado run on the same connection the form uses.
        cx = gBD;
        // A new cDataAnual for each test, so no declaration state carries over from the previous
        // test.
        gDataAnual = std::make_unique<cDataAnual>();
        // The product tables are emptied before their rows are inserted, so ids 1 and 2 cannot
        // clash with installed rows. The two test materials are only added, with codes 9900001 and
        // 9900002.
        sql("DELETE FROM VORND_PRODUCTOS_ENV; DELETE FROM VORND_SUBPRODUCTOS_ENV;"
            "INSERT INTO VORN_MATERIAS VALUES (9900001, 'Uva de prueba', 'Kg'), (9900002, 'Mosto de prueba', 'l');"
            "INSERT INTO VORND_PRODUCTOS_ENV VALUES (1, 'Vino'), (2, 'Aceite');"
            "INSERT INTO VORND_SUBPRODUCTOS_ENV VALUES (1, 1, 'Vino tinto'), (1, 2, 'Vino blanco');");
    }
    void TearDown() override {
        // Releases objects in the reverse of the SetUp order, before the base fixture tears down.
        gDataAnual.reset();
        cx.reset();
        BaseLookup::TearDown();
    }

    static void elegir(QComboBox* c, const QString& texto) {
        // findText needs an exact match. A failed ASSERT here returns only from elegir, not from
        // the calling test.
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, so it is emitted by hand for the form's
        // handlers on that signal.
        emit c->activated(i);
    }
    // Types into a box and leaves it, as a user does.
    static void teclear(QLineEdit* l, const QString& texto) {
        // setText alone emits neither textEdited nor editingFinished. Both are emitted, in
        // typing-then-leaving order.
        l->setText(texto);
        emit l->textEdited(texto);
        emit l->editingFinished();
    }

    // A declaration every check accepts; the packer number only when given.
    void rellenar(frmAnual& f, const QString& envasadora = {}) {
        Ui::frmAnual* u = f.formulario();
        elegir(u->cboEjercicio, "2009");
        teclear(u->fpText1, "Bodegas Ribera S.L.");
        teclear(u->fpText2, "12345678Z");
        teclear(u->fpText10, "14");
        teclear(u->fpText21, "123");
        elegir(u->cboTipoVia, "Calle");
        teclear(u->TX_NVIAC, "Real");
        teclear(u->TX_NUMER, "5");
        teclear(u->TX_PUER, "B");
        elegir(u->Combo2, "Córvega");
        // Takes item 0 whatever its text, so the test does not depend on that list's contents.
        elegir(u->Combo3, u->Combo3->itemText(0));
        teclear(u->fpText4, "14001");
        teclear(u->fpText5, "957000000");
        teclear(u->fpText7, "info@ribera.es");
        elegir(u->Combo4, u->Combo4->itemText(0));
        teclear(u->fpText8, "La Ribera");
        teclear(u->fpText9, "3");
        // With the default the box is still edited, to empty, so no earlier packer number remains.
        teclear(u->fpRE1, envasadora);
        elegir(u->cboTipoViaNot, "Calle");
        teclear(u->TX_NVIAC_NOT, "Mayor");
        elegir(u->Combo5, "Córvega");
        elegir(u->Combo8, u->Combo8->itemText(0));
        teclear(u->fpText30, "14002");
        teclear(u->fpText25, "957111111");
        teclear(u->fpText18, "Ana Ruiz");
        teclear(u->fpText17, "12345678Z");
        teclear(u->fpText11, "Gerente");
    }
    bool guardarNueva(frmAnual& f, const QString& envasadora = {}) {
        // The order is insert-new, then fill, then save. Success is judged only by ci_expediente
        // being nonzero after saving.
        f.Herramienta("ID_InsertarNuevo")->trigger();
        rellenar(f, envasadora);
        f.Herramienta("ID_Guardar")->trigger();
        return f.ci_expediente != 0;
    }

    // Adds a row to a materials grid through frmConsumo, the quantity typed with keys.
    static void anadirConsumo(QPushButton* boton, const QString& materia, const QString& cantidad) {
        ModalDriver driver;
        // The expectation is registered before the click, because the click opens the modal
        // dialog. The lambda calls the global ::teclear, which types with keys, not this class's
        // teclear, which only sets text.
        driver.expect(ModalDriver::sequence({ModalDriver::setText("Combo1", materia),
                                             [cantidad](QWidget* d) {
                                                 ::teclear(ModalDriver::find<QLineEdit>(d, "fpText1"), cantidad);
                                             },
                                             ModalDriver::click("btnAceptar")}),
                      ModalDriver::Finish::Leave);
        boton->click();
        // Reports the driver's own failure text if the scripted steps did not match the dialog.
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }
    // Adds a packed product through frmDetalle.
    static void anadirEnvase(frmAnual& f, const QString& producto, const QString& sub, const QString& marca) {
        ModalDriver driver;
        std::vector<ModalDriver::Action> pasos = {ModalDriver::setText("Combo1", producto)};
        // Combo2 is only set when a subproduct is given.
        if (!sub.isEmpty()) pasos.push_back(ModalDriver::setText("Combo2", sub));
        // Every envase gets the same container, size "0,75" with a comma decimal, unit "l" and
        // production "120,5"; only product, subproduct and brand vary.
        for (auto p : {ModalDriver::setText("fpText3", marca), ModalDriver::setText("fpText4", "Botella"),
                       ModalDriver::setText("fpText1", "0,75"), ModalDriver::setText("fpText2", "l"),
                       ModalDriver::setText("txtProduccion", "120,5"), ModalDriver::click("btnAceptar")})
            pasos.push_back(p);
        driver.expect(ModalDriver::sequence(pasos), ModalDriver::Finish::Leave);
        f.formulario()->btnAnadirProdEnv->click();
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }

    // Returns the first column of the first row as an int, suited to COUNT queries.
    int cuenta(const QString& sql) { return cx->query(sql).value(0).toInt32(); }
    // Every stored row of a declaration, to compare before and after.
    QString volcado(int n) {
        QString r;
        for (const char* t : {"VORN_INDUSTRIAS", "VORN_SOLICITUDES", "VORN_ACTIVIDADES_INDUSTRIA", "VORN_MATERIAS_PRODUCTO",
                              "VORND_PROD_MARCA_ENV"}) {
            // ORDER BY Id keeps the row order stable, so two dumps of unchanged data compare
            // equal.
            db::Recordset rs = cx->query(QStringLiteral("SELECT * FROM %1 WHERE CI_EXPEDIENTE = %2 ORDER BY Id").arg(t).arg(n));
            for (; !rs.isEOF(); rs.MoveNext())
                for (int i = 0; i < rs.fieldCount(); ++i) r += rs.value(i).str() + "|";
            r += "\n";
        }
        return r;
    }
    static QStringList columna(const cRejillaEditable& r, int col) {
        QStringList l;
        // Rows 1 to FilasDatos inclusive; unlike BaseDetalle::columna, the row after the data is
        // not read.
        for (int fila = 1; fila <= r.FilasDatos(); ++fila) l << r.TextMatrix(fila, col);
        return l;
    }

    std::shared_ptr<db::Connection> cx;
    ui::ScopedFakeInteraction fake;
};
