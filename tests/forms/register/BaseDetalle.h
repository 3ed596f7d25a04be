/*
 * Fixture for the detail dialogs, with LlamadorPrueba standing in for the form that opens them.
 * Tests register grids by name with agregar, and the dialogs find them through RejillaDetalle.
 * Each refrescaTotales call is counted in totales. SetUp replaces five master tables with a few
 * known rows. The helpers find dialog children by object name, set text without emitting signals,
 * and press btnAceptar.
 */
#pragma once

#include "../lookup/BaseLookup.h"

#include "forms/register/LlamadorDetalle.h"
#include "forms/register/cRejillaEditable.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// The smallest form that hosts the detail dialogs: its grids by name, and a count of the totals
// it was asked to recompute.
class LlamadorPrueba : public LlamadorDetalle {
public:
    cRejillaEditable& agregar(const QString& nombre, const QList<ColumnaRejilla>& columnas) {
        // operator[] creates the entry or replaces an existing one, destroying the grid previously
        // under that name.
        auto& r = rejillas[nombre];
        r = std::make_unique<cRejillaEditable>(columnas);
        return *r;
    }
    cRejillaEditable* RejillaDetalle(const QString& nombre) override {
        // An unregistered name gives nullptr.
        auto it = rejillas.find(nombre);
        return it == rejillas.end() ? nullptr : it->second.get();
    }
    void refrescaTotales() override { ++totales; }

    std::map<QString, std::unique_ptr<cRejillaEditable>> rejillas;
    int totales = 0;
};

// The program's database with small master lists of its own.
class BaseDetalle : public BaseLookup {
protected:
    void SetUp() override {
        BaseLookup::SetUp();
        // Each table is emptied before insertion, so lookups see only these rows, whatever the
        // installed database holds.
        sql("DELETE FROM LOVA_ACTIVIDADES; DELETE FROM VORN_MATERIAS; DELETE FROM VORN_TIPOS_CAMARA;"
            "DELETE FROM VORND_PRODUCTOS_ENV; DELETE FROM VORND_SUBPRODUCTOS_ENV;"
            "INSERT INTO LOVA_ACTIVIDADES VALUES ('010101', 'Sacrificio de ganado', 'Tm/año', '0101'),"
            " ('010201', 'Quesería', 'DESCONOCIDO', '0102');"
            "INSERT INTO VORN_MATERIAS VALUES (1010100, 'Ganado bovino', 'Tm'), (123456, 'Leche', 'DESCONOCIDA'),"
            " (2020200, 'Sal', 'Kg');"
            "INSERT INTO VORN_TIPOS_CAMARA VALUES (1, 'Cámara de refrigeración', 'm3'), (2, 'Silo', 'Tm');"
            "INSERT INTO VORND_PRODUCTOS_ENV VALUES (1, 'Vino'), (2, 'Aceite');"
            "INSERT INTO VORND_SUBPRODUCTOS_ENV VALUES (1, 1, 'Vino tinto'), (1, 2, 'Vino blanco');");
    }
    void TearDown() override {
        // Processes pending deleteLater requests, so dialogs are actually destroyed before the
        // base fixture tears down; without an event loop they would stay pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BaseLookup::TearDown();
    }

    static void elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    template <typename T> static T* hijo(QWidget* w, const char* nombre) {
        T* h = w->findChild<T*>(QString::fromUtf8(nombre));
        // A non-fatal failure naming the child; the function then returns null.
        EXPECT_NE(h, nullptr) << nombre;
        return h;
    }
    static void escribir(QWidget* w, const char* nombre, const QString& texto) {
        // Sets the text only, emitting neither textEdited nor editingFinished.
        hijo<QLineEdit>(w, nombre)->setText(texto);
    }
    static void aceptar(QWidget* w) { hijo<QAbstractButton>(w, "btnAceptar")->click(); }
    // The column texts of the data rows and the empty row.
    static QStringList columna(const cRejillaEditable& r, int col) {
        QStringList l;
        // Stops at Rows()-1, so the list covers the data rows plus the empty row.
        for (int f = 1; f < r.Rows(); ++f) l << r.TextMatrix(f, col);
        return l;
    }

    ui::ScopedFakeInteraction fake;
    LlamadorPrueba llamador;
};
