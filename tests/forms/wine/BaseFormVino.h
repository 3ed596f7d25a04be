#pragma once

#include "../../data/wine/FixtureVino.h"
#include "../../support/Teclado.h"
#include "../../support/VistaPreviaLeida.h"

#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"
#include "app/frmVistaPrevia.h"
#include "platform/report/Page.h"
#include "platform/report/PreviewWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

// The wine-sector world of the data tests, with the interaction double installed.
class FormVinoTest : public VinoTest {
protected:
    // Chooses the item as a user does: the combo's activated signal runs.
    static void elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Types into a field and leaves it.
    static void escribir(QLineEdit* l, const QString& texto) {
        l->setText(texto);
        emit l->textEdited(texto);
        emit l->editingFinished();
    }
    // The first column of every row, in display order.
    static QStringList claves(ui::ListGrid* g, const QString& clave) {
        QStringList r;
        for (int f : g->rowsModel()->sourceRowsInOrder()) r << g->value(f, clave).str();
        return r;
    }
    static void herramienta(QWidget* f, const char* clave) { f->findChild<QAction*>(clave)->trigger(); }
    static bool habilitada(QWidget* f, const char* clave) { return f->findChild<QAction*>(clave)->isEnabled(); }
    // "Imprimir" through to the previews it shows, `vistas` of them, each closed after looking:
    // their captions, and how many pages each printed form has.
    static std::vector<std::pair<QString, int>> imprimir(QWidget* f, int vistas) {
        std::vector<VistaPreviaLeida> leidas(static_cast<size_t>(vistas));
        ui::ModalDriver driver;
        for (VistaPreviaLeida& v : leidas) driver.expect(v.Leer({}), ui::ModalDriver::Finish::Reject);
        herramienta(f, "ID_Imprimir");
        EXPECT_FALSE(driver.failed()) << driver.failureText();
        std::vector<std::pair<QString, int>> vistos;
        for (const VistaPreviaLeida& v : leidas)
            if (!v.titulo.isEmpty()) vistos.emplace_back(v.titulo, v.hojas);
        return vistos;
    }
    // Moves the list to the row of the key, as a click does.
    static void irA(ui::ListGrid* g, const QString& columna, const QString& clave) {
        for (int f : g->rowsModel()->sourceRowsInOrder())
            if (g->value(f, columna).str() == clave) {
                g->setCurrentRow(f);
                return;
            }
        ADD_FAILURE() << "no row " << clave.toStdString();
    }
    QStringList mensajes() { return fake.fake().programMessages(); }

    ui::ScopedFakeInteraction fake;
};
