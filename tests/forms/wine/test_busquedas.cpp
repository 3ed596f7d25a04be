/*
 * These tests drive the declaration and receipt search and filter dialogs against small list
 * subclasses that fill a fixed grid and count reload calls instead of querying. A search reads the
 * text box, a criterion radio and a direction radio, and on Buscar it moves the list's current row
 * and sets its iRow, or reports the outcome as a program message recorded by the fake interaction.
 * The filter dialogs read the list's filter state when built, write the campaign and kind back
 * when their button is clicked, and then call the reload hook.
 */
#include "forms/wine/ListaVino.h"
#include "forms/wine/cBusquedaVino.h"
#include "forms/wine/frmBusquedaDeclaraciones.h"
#include "forms/wine/frmBusquedaJustificantes.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The least a list form gives the search dialogs: a grid of declarations (number, register
// number, hidden code, tax number) and the filter members, counting its reloads.
class ListaMinima : public ListaVinoDeclaraciones {
public:
    // Five rows in which the tax numbers differ in case, so the searches below show that matching
    // ignores case.
    ListaMinima() {
        grid.setColumns({{.key = "n"}, {.key = "kev"}, {.key = "oculta", .width = 0}, {.key = "nif"}});
        const QStringList nifs{"A1111", "b1222", "B1333", "C1444", "b1555"};
        // Four columns by five rows; set takes the column first and then the row.
        ui::ValueArray v(4, static_cast<int>(nifs.size()));
        for (int r = 0; r < nifs.size(); ++r) {
            v.set(0, r, Valor::largo(r + 1));
            v.set(1, r, Valor(QStringLiteral("38/0000%1").arg(r + 1)));
            v.set(2, r, Valor(QString()));
            v.set(3, r, Valor(nifs[r]));
        }
        grid.setValues(v);
        // Refetching makes the grid show the values just set.
        grid.refetch();
    }
    ui::ListGrid* ListaEntradas() override { return &grid; }
    void cargaJgrDeclaraciones() override { ++recargas; }
    // Gives the current row's position in display order, counted from 1, or 0 when no row is
    // current.
    int fila() const {
        const std::vector<int> f = grid.rowsModel()->sourceRowsInOrder();
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i] == grid.currentRow()) return static_cast<int>(i) + 1;
        return 0;
    }

    ui::ListGrid grid;
    int recargas = 0;
};

class ListaJustificantesMinima : public ListaVinoJustificantes {
public:
    ui::ListGrid* ListaEntradas() override { return &grid; }
    void setCampana(int32_t c) override { campana = c; }
    int32_t getCampana() const override { return campana; }
    void cargaJgrJustificante() override { ++recargas; }

    ui::ListGrid grid;
    int32_t campana = 0;
    int recargas = 0;
};

class BusquedaTest : public ::testing::Test {
protected:
    // Fills the dialog as a user would: search text, criterion column, direction, then Buscar.
    void buscar(QDialog& d, const QString& texto, const char* criterio, const char* direccion) {
        d.findChild<QComboBox*>("cmbBusqueda")->setEditText(texto);
        d.findChild<QRadioButton*>(criterio)->setChecked(true);
        d.findChild<QRadioButton*>(direccion)->setChecked(true);
        d.findChild<QPushButton*>("sscBuscar")->click();
    }
    QStringList mensajes() { return fake->programMessages(); }

    ui::ScopedFakeInteraction fake;
};

TEST_F(BusquedaTest, FindsForwardsAndBackwardsAndReportsBothEnds) {
    ListaMinima lista;
    frmBusquedaDeclExistencias d(lista);
    EXPECT_EQ(d.windowTitle(), "Busqueda de Entradas y Filtrado");
    // Column 4 is the tax number, counted with the hidden column.
    const struct {
        int desde;
        const char* texto;
        const char* direccion;
        int hallada; // row from 1; 0 none
        int queda;   // current row afterwards
        const char* mensaje;
    } casos[] = {
        {1, " b1 ", "ssoAbajo", 2, 2, nullptr},
        {2, "b1", "ssoAbajo", 3, 3, nullptr},
        {3, "B15", "ssoAbajo", 5, 5, nullptr},
        {5, "b1", "ssoArriba", 3, 3, nullptr},
        {5, "b1", "ssoAbajo", 0, 5, "Se encuentra en la última fila"},
        {1, "b1", "ssoArriba", 0, 1, "Se encuentra en la primera fila"},
        {2, "Z", "ssoAbajo", 0, 1, "No se ha encontrado ninguna existencia"},
    };
    // Trace: from row 2, "b1" downwards skips the current row and stops at row 3 (B1333); from row
    // 5, "b1" upwards passes C1444 and stops at row 3. A miss for "Z" leaves iRow at 0 and moves
    // the list to row 1.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        fake->clearRecords();
        lista.grid.setCurrentRow(c.desde - 1);
        // iRow is reset, so a value left by the previous case cannot pass for a result of this
        // one.
        lista.iRow = 0;
        buscar(d, c.texto, "ssoCriterio4", c.direccion);
        EXPECT_EQ(lista.fila(), c.queda);
        EXPECT_EQ(lista.iRow, c.hallada);
        EXPECT_EQ(mensajes(), c.mensaje ? QStringList{c.mensaje} : QStringList{});
    }
    // The searched texts stay in the list, trimmed and in capitals in the box.
    EXPECT_EQ(d.findChild<QComboBox*>("cmbBusqueda")->count(), 7);
    EXPECT_EQ(d.findChild<QComboBox*>("cmbBusqueda")->currentText(), "Z");
    // Another criterion: the register number.
    lista.grid.setCurrentRow(0);
    buscar(d, "38/00004", "ssoCriterio2", "ssoAbajo");
    // The search starts at row 1 and finds "38/00004" in row 4 of the register-number column.
    EXPECT_EQ(lista.iRow, 4);
}

// The filter dialog starts from the list's filter state. An empty campaign is refused with no
// reload and the old value kept; a valid one is stored and reloads the list, and unchecking the
// box turns the button into clearing the filter.
TEST_F(BusquedaTest, DeclarationFilterNeedsACampaignAndCanBeCleared) {
    ListaMinima lista;
    lista.bFiltrar = true;
    lista.nFiltroNuCamp = 2030;
    frmBusquedaDeclProduccion d(lista);
    d.show();
    auto* campo = d.findChild<QLineEdit*>("NU_CAMP");
    auto* activa = d.findChild<QCheckBox*>("chkActivaFiltro");
    auto* boton = d.findChild<QPushButton*>("SSCommand1");
    EXPECT_EQ(campo->text(), "2030");
    EXPECT_TRUE(activa->isChecked());
    EXPECT_EQ(boton->text(), "Filtrar");

    campo->clear();
    boton->click();
    // The refusal comes before anything is written to the list: nFiltroNuCamp stays 2030 and no
    // reload happens.
    EXPECT_EQ(mensajes(), QStringList{"Debe introducir un valor en el campo campaña. "});
    EXPECT_EQ(lista.recargas, 0);
    EXPECT_EQ(lista.nFiltroNuCamp, 2030);

    campo->setText("2031");
    boton->click();
    EXPECT_TRUE(lista.bFiltrar);
    EXPECT_EQ(lista.nFiltroNuCamp, 2031);
    EXPECT_EQ(lista.recargas, 1);

    // Unchecking the filter changes the button's caption; the click that follows clears the
    // filter, sets the campaign to 0, empties the box and reloads.
    activa->click();
    EXPECT_EQ(boton->text(), "Anular filtro");
    boton->click();
    EXPECT_FALSE(lista.bFiltrar);
    EXPECT_EQ(lista.nFiltroNuCamp, 0);
    EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_EQ(lista.recargas, 2);
}

// The receipt filter opens on the list's campaign and kind, and each click writes both back and
// reloads; an empty campaign is written as 0.
TEST_F(BusquedaTest, ReceiptsFilterSetsCampaignAndKind) {
    ListaJustificantesMinima lista;
    lista.campana = 2030;
    lista.TipoJustificanteMostrado = ListaVinoJustificantes::Utilizados;
    frmBusquedaJustificantes d(lista);
    d.show();
    auto* campo = d.findChild<QLineEdit*>("NU_CAMP");
    EXPECT_EQ(campo->text(), "2030");
    EXPECT_TRUE(d.findChild<QRadioButton*>("OpUtil")->isChecked());
    const struct {
        const char* campana;
        const char* opcion;
        int32_t esperada;
        int tipo;
    } casos[] = {
        {"", "OpTodos", 0, ListaVinoJustificantes::Todos},
        {"2029", "OpDisp", 2029, ListaVinoJustificantes::Disponibles},
        {"2031", "OpUtil", 2031, ListaVinoJustificantes::Utilizados},
    };
    for (const auto& c : casos) {
        campo->setText(c.campana);
        d.findChild<QRadioButton*>(c.opcion)->setChecked(true);
        d.findChild<QPushButton*>("SSCommand2")->click();
        EXPECT_EQ(lista.campana, c.esperada);
        EXPECT_EQ(lista.TipoJustificanteMostrado, c.tipo);
    }
    // Each of the three clicks reloaded the list once.
    EXPECT_EQ(lista.recargas, 3);
    // The campaign takes digits only.
    campo->clear();
    // Characters go in one by one through the box's input checks, so the letter is dropped and
    // "203" stays.
    for (QChar ch : QStringLiteral("20a3")) campo->insert(QString(ch));
    EXPECT_EQ(campo->text(), "203");
}

} // namespace
