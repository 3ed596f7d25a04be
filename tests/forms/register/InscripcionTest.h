#pragma once

// The request form on a fresh copy of the installation database, with the helpers that fill a
// request the checks accept; shared by the request form's test files.

#include "forms/register/frmInscripcion.h"

#include "ui_frmInscripcion.h"

#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "../../support/OficinaLugarFecha.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using ui::Answer;
using ui::ModalDriver;
using Kind = ui::FakeUserInteraction::Kind;

class InscripcionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
    }
    void TearDown() override {
        gDataComunicaciones.reset();
        gDataDeclaracion.reset();
        gDataComun.reset();
        gDatos.reset();
    }

    static void elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static QCheckBox* seccion(frmInscripcion& f, const QString& codigo) {
        for (QCheckBox* c : f.findChildren<QCheckBox*>())
            if (c->objectName().startsWith("chkSeccion_") && c->property("tag").toString() == codigo) return c;
        return nullptr;
    }

    // The identity, address and representative fields of a request that passes every check.
    void rellenarDatos(frmInscripcion& f) {
        Ui::frmInscripcion* u = f.formulario();
        elegir(u->Combo1, "INDUSTRIA AGROALIMENTARIA");
        u->fpText1->setText("Conservas Ribera S.L.");
        u->fpText2->setText("12345678Z");
        elegir(u->cboSector, u->cboSector->itemText(1));
        elegir(u->cboTipoVia, "Calle");
        u->TX_NVIAC->setText("Real");
        u->TX_NUMER->setText("5");
        elegir(u->Combo2, "Córvega");
        elegir(u->Combo3, u->Combo3->itemText(0));
        u->fpText4->setText("14001");
        u->fpText5->setText("957000000");
        elegir(u->Combo4, u->Combo4->itemText(0));
        u->fpText8->setText("La Ribera");
        u->fpText9->setText("9.999");
        u->fpText18->setText("Ana Ruiz");
        u->fpText17->setText("12345678Z");
        u->fpText11->setText("Gerente");
        u->TX_NVIAC_REP->setText("Mayor");
        elegir(u->Combo7, "Córvega");
        elegir(u->Combo6, u->Combo6->itemText(0));
        u->fpText15->setText("14002");
    }
    // A request that passes every check: the section ticked (03 unless told), declaratives loaded.
    // Section 01 comes with "Modificado por:" chosen, which asks for a modification and the KEV.
    void rellenar(frmInscripcion& f, const QString& codigoSeccion = QStringLiteral("03")) {
        rellenarDatos(f);
        Ui::frmInscripcion* u = f.formulario();
        QCheckBox* s = seccion(f, codigoSeccion);
        ASSERT_TRUE(s);
        s->setChecked(true);
        fake->expectQuestion("cargar declarativas", Answer::Yes);
        u->btnCargarDeclarativas->click();
        if (codigoSeccion == QLatin1String("01")) {
            u->SSCheck3->click();
            u->fpText10->setText("14");
            u->fpText21->setText("00123");
        }
    }
    // A packer (sector 10) request modifying a registered industry: KEV and bottler number asked for.
    void rellenarEnvasador(frmInscripcion& f) {
        rellenar(f, QStringLiteral("01"));
        elegir(f.formulario()->cboSector, kEnvasador);
        f.formulario()->fpRE1->setText("0012");
    }
    static inline const QString kEnvasador = QStringLiteral("Envasadores de vinos y bebidas alcohólicas");
    int cuenta(const QString& sql) { return cx->query(sql).value(0).toInt32(); }
    // Every stored row of a request, to compare before and after.
    QString volcado(int n) {
        QString r;
        for (const char* t : {"VORN_INDUSTRIAS", "VORN_SOLICITUDES", "VORN_SOLICITUDES_TIPO", "VORN_ACTIVIDADES_INDUSTRIA",
                              "VORN_DOCUMENTOS_SOLICITUD"}) {
            db::Recordset rs = cx->query(QStringLiteral("SELECT * FROM %1 WHERE CI_EXPEDIENTE = %2").arg(t).arg(n));
            for (; !rs.isEOF(); rs.MoveNext())
                for (int i = 0; i < rs.fieldCount(); ++i) r += rs.value(i).str() + "|";
        }
        db::Recordset reg = cx->query(QStringLiteral("SELECT * FROM VORN_REGISTROS WHERE CI_REGISTRO = %1").arg(n));
        for (; !reg.isEOF(); reg.MoveNext())
            for (int i = 0; i < reg.fieldCount(); ++i) r += reg.value(i).str() + "|";
        return r;
    }
    bool guardarNueva(frmInscripcion& f, const QString& nombre = {}) {
        f.Herramienta("ID_InsertarNuevo")->trigger();
        rellenar(f);
        if (!nombre.isEmpty()) f.formulario()->fpText1->setText(nombre);
        f.Herramienta("ID_Guardar")->trigger();
        return f.ci_expediente != 0;
    }
    // Two saved requests: 1 "Conservas Ribera S.L." and 2 "Bodegas del Llano", the second on screen.
    bool guardarDos(frmInscripcion& f) { return guardarNueva(f) && guardarNueva(f, "Bodegas del Llano"); }
    // The run-time control of the array `prefijo` whose tag is `tag`.
    template <typename T> static T* porTag(frmInscripcion& f, const QString& prefijo, const QString& tag) {
        for (T* c : f.findChildren<T*>())
            if (c->objectName().startsWith(prefijo) && !c->objectName().endsWith("_0") && c->property("tag").toString() == tag)
                return c;
        return nullptr;
    }
    // Tags of the ticked boxes of a run-time array.
    static QStringList marcadas(frmInscripcion& f, const QString& prefijo) {
        QStringList r;
        for (QCheckBox* c : f.findChildren<QCheckBox*>())
            if (c->objectName().startsWith(prefijo) && c->isChecked()) r << c->property("tag").toString();
        r.sort();
        return r;
    }
    QStringList columna(const QString& sql) {
        QStringList r;
        for (db::Recordset rs = cx->query(sql); !rs.isEOF(); rs.MoveNext()) r << rs.value(0).str();
        r.sort();
        return r;
    }

    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
    ui::ScopedFakeInteraction fake;
};
