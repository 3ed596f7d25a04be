/*
 * Runs each communications test on the shared database connection taken from BaseLookup, with a
 * fresh communications query service that TearDown drops before the base fixture closes. The
 * helpers drive the form as a user would. c finds a named control, and elegir and escribir set a
 * value and then emit the signal a user's own edit would send. rellenar fills a communication and
 * guardarNueva saves one. cuenta and volcado read the tables back, so a test can compare the
 * stored rows before and after an action.
 */
#pragma once

// The communications form over the program's database, with the helpers that fill, add rows to,
// save and compare communications; shared by the communications test files.

#include "../lookup/BaseLookup.h"

#include "data/cDataComunicaciones.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/register/frmComunicaciones.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

// The program's database with the communications' query service beside the others.
class ComunicacionesTest : public BaseLookup {
protected:
    void SetUp() override {
        BaseLookup::SetUp();
        cx = gBD;
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
    }
    void TearDown() override {
        gDataComunicaciones.reset();
        cx.reset();
        BaseLookup::TearDown();
    }

    // EXPECT_TRUE only records the failure, so when no control has that name the failure is
    // reported and null is returned to the caller.
    template <typename T = QLineEdit> static T* c(frmComunicaciones& f, const char* nombre) {
        T* w = f.findChild<T*>(QString::fromUtf8(nombre));
        EXPECT_TRUE(w) << nombre;
        return w;
    }
    // setCurrentIndex alone never emits activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand. If the text is not listed, ASSERT_GE returns from this helper
    // before the combo is changed.
    static void elegir(QComboBox* combo, const QString& texto) {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // setText does not emit textEdited, so the form's handlers for typed input run only because of
    // the explicit emit that follows.
    static void escribir(frmComunicaciones& f, const char* nombre, const QString& texto) {
        QLineEdit* l = c(f, nombre);
        l->setText(texto);
        emit l->textEdited(texto);
    }
    static QList<QCheckBox*> declarativas(frmComunicaciones& f) {
        QList<QCheckBox*> r;
        for (QCheckBox* b : f.findChildren<QCheckBox*>())
            if (b->objectName().startsWith("chkDeclarativas_")) r << b;
        return r;
    }
    static cRejillaEditable* rejilla(frmComunicaciones& f, const char* nombre) { return f.RejillaDetalle(nombre); }

    // A communication every check accepts: a temporary end of activity in Córvega.
    void rellenar(frmComunicaciones& f) {
        elegir(c<QComboBox>(f, "CD_TIPO_INDUSTRIA"), "INDUSTRIA AGROALIMENTARIA");
        c<QCheckBox>(f, "LG_CESE")->click();
        c<QRadioButton>(f, "optTemporal")->click();
        escribir(f, "TX_NOMBRE", "Conservas Ribera S.L.");
        escribir(f, "TX_CIFNIF", "12345678Z");
        elegir(c<QComboBox>(f, "cboTipoVia"), "Calle");
        escribir(f, "TX_NVIAC", "Real");
        escribir(f, "TX_NUMER", "5");
        escribir(f, "TX_PUER", "B");
        elegir(c<QComboBox>(f, "CD_PROVINCIA"), "Córvega");
        elegir(c<QComboBox>(f, "CD_MUNICIPIO"), "Lucenilla");
        escribir(f, "NU_POSTAL", "14001");
        escribir(f, "TX_TELEFONO", "957000000");
        escribir(f, "TX_ROTULO", "La Ribera");
        escribir(f, "NU_ESTABLECIMIENTO", "9.999");
        escribir(f, "TX_NOMBRE_REP", "Ana Ruiz");
        escribir(f, "TX_CIFNIF_REP", "12345678Z");
        escribir(f, "TX_CARGO_REP", "Gerente");
        // Takes the first listed activity, whatever its text.
        elegir(c<QComboBox>(f, "CD_ACTIVIDAD"), c<QComboBox>(f, "CD_ACTIVIDAD")->itemText(0));
        c<QCheckBox>(f, "chkFacturacionMayor")->click();
    }
    // Adds a row to a materials grid through the row editor.
    void anadir(frmComunicaciones& f, const char* boton, const QString& materia, const QString& cantidad) {
        // The expectation is registered before the click because the click opens the row editor
        // modally and returns only after it closes. Finish::Leave lets btnAceptar close the
        // editor.
        ui::ModalDriver d;
        d.expect(
            [&](QWidget* w) {
                elegir(ui::ModalDriver::find<QComboBox>(w, "Combo1"), materia);
                ui::ModalDriver::setText("fpText1", cantidad)(w);
                ui::ModalDriver::click("btnAceptar")(w);
            },
            ui::ModalDriver::Finish::Leave);
        c<QPushButton>(f, boton)->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    bool guardarNueva(frmComunicaciones& f, const QString& nombre = {}) {
        f.Herramienta("ID_InsertarNuevo")->trigger();
        rellenar(f);
        if (!nombre.isEmpty()) escribir(f, "TX_NOMBRE", nombre);
        f.Herramienta("ID_Guardar")->trigger();
        // A save counts as done only when the form now holds a nonzero Id_Comunicacion.
        return f.Id_Comunicacion != 0;
    }
    // Reads the first column of the first row, so the query is expected to return a single count.
    int cuenta(const QString& sql) { return cx->query(sql).value(0).toInt32(); }
    // Every stored row of the communications tables, to compare before and after.
    QString volcado() {
        QString r;
        for (const char* t : {"VORND_COMUNICACIONES", "VORND_MAT_PROD_COMUNICADO", "VORNR_DECLARATIVAS_ANEXO"}) {
            // Ordering by Id makes two dumps of the same rows equal. Values are joined with '|',
            // and each table's rows end with one newline.
            for (db::Recordset rs = cx->query(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(t)); !rs.isEOF(); rs.MoveNext())
                for (int i = 0; i < rs.fieldCount(); ++i) r += rs.value(i).str() + "|";
            r += "\n";
        }
        return r;
    }

    std::shared_ptr<db::Connection> cx;
    ui::ScopedFakeInteraction fake;
};
