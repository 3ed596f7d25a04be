/*
 * Tests the entry-search dialog against a small owner widget whose list holds four fixed entries.
 * Each case picks a search column and a direction, types a text and presses search. It then checks
 * four things: the row the owner's list ends on, the message recorded by the fake interaction, the
 * owner's iRow, and which rows the owner reacted to as loads. Other tests check that the dialog
 * keeps every searched text in its combo history and that each named dialog variant carries its
 * own object name and the shared title.
 */
#include "forms/lookup/PropietarioBusquedaEntradas.h"
#include "forms/lookup/frmBusquedaEntradas.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The dialog's messages are compared as whole strings, so these must match its texts character for
// character.
const QString kUltima = QStringLiteral("Se encuentra en la última fila");
const QString kPrimera = QStringLiteral("Se encuentra en la primera fila");
const QString kNoEncontrada = QStringLiteral("No se ha encontrado ninguna solicitud");

// Stands in for a register form: an entry list whose row change "loads" the entry. iRow starts
// at -1 so that only the dialog sets it.
class Propietario : public QWidget, public PropietarioBusquedaEntradas {
public:
    Propietario() {
        lista->setColumns({{.key = "expediente", .caption = "Nº Entrada"},
                           {.key = "cif", .caption = "C.I.F. Industria"},
                           {.key = "industria", .caption = "Nombre Industria"}});
        const struct {
            int numero;
            const char* cif;
            const char* nombre;
        } filas[] = {{101, "B12345674", "Almazara Norte"},
                     {102, "A11111111", "Bodegas Ribera"},
                     {1003, "B22222222", "Conservas Sur"},
                     {104, "C33333333", "bodegas llano"}};
        // Indexed column first, then row, as the set calls below use it: three columns by four
        // rows.
        ui::ValueArray a(3, 4);
        for (int r = 0; r < 4; ++r) {
            a.set(0, r, Valor(filas[r].numero));
            a.set(1, r, Valor(filas[r].cif));
            a.set(2, r, Valor(filas[r].nombre));
        }
        lista->setValues(a);
        lista->refetch();
        iRow = -1;
        // Each change of current row counts as one load, recorded 1-based. It is connected after
        // the list is filled so that filling records nothing.
        QObject::connect(lista->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this] { cargas.push_back(lista->currentRow() + 1); });
    }
    ui::ListGrid* ListaEntradas() override { return lista; }

    ui::ListGrid* lista = new ui::ListGrid(this);
    std::vector<int> cargas; // rows loaded, from 1
};

class BusquedaTest : public ::testing::Test {
protected:
    ui::ScopedFakeInteraction fake;
};

// Looks up a child by object name. A missing child is reported as a non-fatal failure that names
// it, and null is returned.
template <typename T> T* hijo(QWidget* w, const char* nombre) {
    T* h = w->findChild<T*>(nombre);
    if (!h)
        ADD_FAILURE() << "no " << nombre;
    return h;
}

// Worked case "entry number": starting on row 1 (entry 101) and going down with "100", entry 102
// does not begin with it but 1003 does, so the list stops on row 3.
TEST_F(BusquedaTest, MovesTheOwnersListToTheNextMatchingEntryWithoutWrappingAround) {
    const struct {
        const char* caso;
        int desde;
        const char* opcion; // nullptr: none chosen
        const char* direccion;
        QString texto;
        int hasta;
        QString mensaje;
    } casos[] = {
        {"trimmed, upper-cased name prefix", 1, "ssoNombre", "ssoAbajo", "  bodegas ", 2, {}},
        {"the next match after the current row", 2, "ssoNombre", "ssoAbajo", "Bodegas", 4, {}},
        {"upwards", 4, "ssoNombre", "ssoArriba", "alm", 1, {}},
        {"CIF / NIF", 1, "ssoCIFNIF", "ssoAbajo", "c333", 4, {}},
        {"entry number", 1, "ssoNumero", "ssoAbajo", "100", 3, {}},
        {"no wrap-around: failure lands on row 1", 3, "ssoNombre", "ssoAbajo", "almazara", 1, kNoEncontrada},
        {"last row downwards", 4, "ssoNombre", "ssoAbajo", "alm", 4, kUltima},
        {"first row upwards", 1, "ssoNombre", "ssoArriba", "bod", 1, kPrimera},
        {"no column chosen", 2, nullptr, "ssoAbajo", "conservas", 1, kNoEncontrada},
        {"no direction chosen", 2, "ssoNombre", nullptr, "conservas", 1, kNoEncontrada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        fake->clearRecords();
        // A fresh owner and dialog per case, so no current row or search history carries over
        // between cases.
        Propietario propietario;
        frmBusquedaI dialogo(propietario);
        // setCurrentRow is 0-based while the cases count rows from 1. The load record is cleared
        // afterwards so that only the search's own move is counted.
        propietario.lista->setCurrentRow(c.desde - 1);
        propietario.cargas.clear();
        if (c.opcion)
            hijo<QRadioButton>(&dialogo, c.opcion)->setChecked(true);
        if (c.direccion)
            hijo<QRadioButton>(&dialogo, c.direccion)->setChecked(true);
        hijo<QComboBox>(&dialogo, "cmbBusqueda")->setEditText(c.texto);
        hijo<QPushButton>(&dialogo, "sscBuscar")->click();

        EXPECT_EQ(propietario.lista->currentRow() + 1, c.hasta);
        // A found entry records no message, so the expected list is empty whenever the case has no
        // message text.
        EXPECT_EQ(fake->programMessages(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        const bool encontrada = c.mensaje.isEmpty();
        // iRow takes the 1-based row only when the search succeeds; otherwise it keeps the -1 the
        // owner set.
        EXPECT_EQ(propietario.iRow, encontrada ? c.hasta : -1);
        // The owner loads the row it ends on, and only that one; a stop at either end loads nothing.
        const bool movida = c.hasta != c.desde;
        // In the no-wrap case the search fails yet moves from row 3 to row 1, so a load of row 1
        // is still expected.
        EXPECT_EQ(propietario.cargas, movida ? std::vector<int>{c.hasta} : std::vector<int>{});
    }
}

// Clicks the search handler directly three times with the same text. The history keeps repeated
// entries, and the edit box ends on the trimmed, upper-cased form.
TEST_F(BusquedaTest, KeepsEverySearchedTextInItsHistory) {
    Propietario propietario;
    frmBusquedaA dialogo(propietario);
    hijo<QRadioButton>(&dialogo, "ssoNombre")->setChecked(true);
    hijo<QRadioButton>(&dialogo, "ssoAbajo")->setChecked(true);
    auto* combo = hijo<QComboBox>(&dialogo, "cmbBusqueda");
    combo->setEditText("  bodegas ");
    for (int i = 0; i < 3; ++i)
        dialogo.sscBuscar_Click();
    QStringList historia;
    for (int i = 0; i < combo->count(); ++i)
        historia << combo->itemText(i);
    EXPECT_EQ(historia, QStringList({"  bodegas ", "BODEGAS", "BODEGAS"}));
    EXPECT_EQ(combo->currentText(), "BODEGAS");
    // Rows 2 and 4, then the end of the list.
    EXPECT_EQ(propietario.cargas, std::vector<int>({2, 4}));
    EXPECT_EQ(fake->programMessages(), QStringList{kUltima});
}

// Each factory builds a dialog over the same owner. The object name must equal the class name,
// while the window title is the same for all four.
TEST_F(BusquedaTest, EachRegisterFormHasItsOwnNamedDialog) {
    Propietario propietario;
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QDialog>()>>> dialogos = {
        {"frmBusquedaA", [&] { return std::make_unique<frmBusquedaA>(propietario); }},
        {"frmBusquedaC", [&] { return std::make_unique<frmBusquedaC>(propietario); }},
        {"frmBusquedaD", [&] { return std::make_unique<frmBusquedaD>(propietario); }},
        {"frmBusquedaI", [&] { return std::make_unique<frmBusquedaI>(propietario); }},
    };
    for (const auto& [nombre, crear] : dialogos) {
        const auto d = crear();
        EXPECT_EQ(d->objectName(), nombre);
        EXPECT_EQ(d->windowTitle(), "Busqueda de Entradas");
    }
}

} // namespace
