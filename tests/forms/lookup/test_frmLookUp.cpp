/*
 * Exercises the shared look-up dialog, which is reached through Compartido(). It is loaded from
 * the stored query named in sTabla, with its parameters taken from sWhere. It shows an alphabetic
 * grid (grdLook), narrowed by letter buttons, and a search grid (grdBuscar), filled by a literal
 * text search. Choosing a row by double click or Enter writes it into the oControl targets and
 * closes the dialog, which then unloads unless the keep box is checked. The fixture flushes
 * deferred deletions and deletes any instance still loaded, so each test starts without one.
 */
#include "BaseLookup.h"

#include "common/RegistroError.h"
#include "forms/lookup/frmLookUp.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/FakeUserInteraction.h"
#include "platform/ui/testing/GTestPrinters.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <stdexcept>

using ui::ModalDriver;

namespace {

// The placeholder text shown as the only row of an empty list. The error prefix ends in CR LF, and
// each case's detail follows it.
const QString kNoHayFilas = QStringLiteral("«No hay filas»");
const QString kErrorSetDatos =
    QStringLiteral("Error al asignar valor al elemento. Procedimento: SetDatos\r\n");

// A list of group L with names for every filter, one row of group X, and two wineries.
// "Consulta Prueba" takes the group, "Consulta Prueba Dos" two groups; "Consulta Prueba Cuatro"
// has four fields.
class LookUpTest : public BaseLookup {
protected:
    void SetUp() override {
        BaseLookup::SetUp();
        // Group L mixes ñ and Ñ, accents, leading digits, a quote, asterisks and a bracket to
        // probe the filters; group X holds only xilófono. ?1 and ?2 are filled from sWhere. Bodega
        // Llano's row gives the matrícula 06/00034 that a later test double-clicks.
        sql("CREATE TABLE PRUEBA_LISTA (NOMBRE TEXT, CODIGO TEXT, GRUPO TEXT);"
            "INSERT INTO PRUEBA_LISTA VALUES ('manzana', 'M1', 'L'), ('Naranja', 'N1', 'L'), ('ñame', 'Ñ1', "
            "'L'),"
            " ('Ñandú', 'Ñ2', 'L'), ('limón', 'L1', 'L'), ('0 cero', 'D0', 'L'), ('1 uno', 'D1', 'L'),"
            " ('2 dos', 'D2', 'L'), ('3 tres', 'D3', 'L'), ('4 cuatro', 'D4', 'L'), ('9 nueve', 'D9', 'L'),"
            " ('O''Brien * estrella', 'Q1', 'L'), ('OBrien x estrella', 'Q2', 'L'), ('precio*2', 'P1', 'L'),"
            " ('precio 12', 'P2', 'L'), ('[A] nota', 'C1', 'L'), ('A nota', 'C2', 'L'), ('xilófono', 'X1', "
            "'X');"
            "INSERT INTO SYS_CONSULTAS VALUES ('Consulta Prueba',"
            " 'SELECT NOMBRE AS Nombre, CODIGO AS Codigo FROM PRUEBA_LISTA WHERE GRUPO = ?1 ORDER BY "
            "NOMBRE');"
            "INSERT INTO SYS_CONSULTAS VALUES ('Consulta Prueba Dos',"
            " 'SELECT NOMBRE AS Nombre, CODIGO AS Codigo FROM PRUEBA_LISTA WHERE GRUPO IN (?1, ?2)');"
            "INSERT INTO SYS_CONSULTAS VALUES ('Consulta Prueba Cuatro',"
            " 'SELECT NOMBRE AS A, CODIGO AS B, GRUPO AS C, 1 AS D FROM PRUEBA_LISTA');"
            "INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (1, 38, 12, 'Bodega Ribera', 'Ribera', 'CL', "
            "'Real', '5',"
            " '', '', '', '', '', '', '', 1, 38001, '922000001', 1, 2);"
            "INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (2, 6, 34, 'Bodega Llano', '', '', 'Llano', '', '', "
            "'',"
            " '', '', '', '', '', 1, 6001, '', 0, 0);");
    }
    void TearDown() override {
        // The shared instance never outlives a test.
        procesarBorrados();
        if (frmLookUp::Cargado())
            delete &frmLookUp::Compartido();
        BaseLookup::TearDown();
    }

    // The shared dialog loaded with a list and shown.
    frmLookUp& abrir(const QString& tabla, const QString& donde = {}) {
        // sTabla and sWhere are set before Cargar, which loads from them. show() rather than a
        // modal run lets the test drive the dialog directly.
        frmLookUp& f = frmLookUp::Compartido();
        f.sTabla = tabla;
        f.sWhere = donde;
        f.Cargar();
        f.show();
        return f;
    }
    static ui::ListGrid* rejilla(const QString& nombre) {
        return frmLookUp::Compartido().findChild<ui::ListGrid*>(nombre);
    }
    static QPushButton* boton(const QString& nombre) {
        return frmLookUp::Compartido().findChild<QPushButton*>(nombre);
    }
    // The texts of one column in display order.
    static QStringList columna(const ui::ListGrid* g, int c = 0) {
        QStringList out;
        // Walks source rows in the rows model's display order, so a filtered or sorted grid is
        // read as the user sees it.
        for (int r : g->rowsModel()->sourceRowsInOrder())
            out << g->tableModel()->text(r, c);
        return out;
    }
    // Sorting both sides lets the tests compare contents without depending on the grid's row
    // order.
    static QStringList ordenada(QStringList l) {
        l.sort();
        return l;
    }
    // Double-clicks the row that shows `texto` in its first column.
    static void dobleClic(ui::ListGrid* g, const QString& texto) {
        const int fila = columna(g).indexOf(texto);
        ASSERT_GE(fila, 0) << texto.toStdString();
        const QModelIndex i = g->rowsModel()->indexOfSourceRow(g->rowsModel()->sourceRowsInOrder()[fila]);
        // Scrolling first keeps visualRect inside the viewport, so the clicks land on the row.
        g->scrollTo(i);
        // As the window system delivers it: a click, then the double click.
        const QPoint punto = g->visualRect(i).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
    }
    // Makes the row that shows `texto` current and presses Enter on the grid.
    static void enter(ui::ListGrid* g, const QString& texto) {
        const int fila = columna(g).indexOf(texto);
        ASSERT_GE(fila, 0) << texto.toStdString();
        // Here the row is chosen by its source index, taken from the display position.
        g->setCurrentRow(g->rowsModel()->sourceRowsInOrder()[fila]);
        QTest::keyClick(g, Qt::Key_Return);
    }
    static void procesarBorrados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ui::ScopedFakeInteraction fake;
};

const QStringList kGrupoL = {"manzana",
                             "Naranja",
                             "ñame",
                             "Ñandú",
                             "limón",
                             "0 cero",
                             "1 uno",
                             "2 dos",
                             "3 tres",
                             "4 cuatro",
                             "9 nueve",
                             "O'Brien * estrella",
                             "OBrien x estrella",
                             "precio*2",
                             "precio 12",
                             "[A] nota",
                             "A nota"};

TEST_F(LookUpTest, LetterButtonsFilterByInitialsAndTodosClearsTheFilter) {
    frmLookUp& f = abrir("Consulta Prueba", "L");
    EXPECT_EQ(f.windowTitle(), "Consulta Prueba");
    QStringList captions;
    // The eleven letter buttons are looked up by their numbered object names.
    for (int i = 0; i < 11; ++i)
        captions << boton(QStringLiteral("cmdBuscar_%1").arg(i))->text();
    EXPECT_EQ(captions,
              QStringList({"Todos", "123", "abc", "def", "ghi", "jkl", "mnñ", "opq", "rst", "uvw", "xyz"}));
    ui::ListGrid* look = rejilla("grdLook");
    EXPECT_EQ(ordenada(columna(look)), ordenada(kGrupoL));
    EXPECT_FALSE(boton("cmdBuscar_0")->isEnabled());

    const struct {
        int boton;
        QStringList filas;
    } casos[] = {
        {6, {"manzana", "Naranja", "ñame", "Ñandú"}}, // case and ñ ignored
        {1, {"1 uno", "2 dos", "3 tres"}},            // not 0, 4 or 9
        {2, {"A nota"}},                              // "[" is under Todos only
        {10, {}},                                     // nothing begins with x, y, z
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        boton(QStringLiteral("cmdBuscar_%1").arg(c.boton))->click();
        // A filter that leaves no rows shows the placeholder row, not an empty grid.
        EXPECT_EQ(ordenada(columna(look)), ordenada(c.filas.isEmpty() ? QStringList{kNoHayFilas} : c.filas));
        EXPECT_TRUE(boton("cmdBuscar_0")->isEnabled());
    }
    boton("cmdBuscar_0")->click();
    EXPECT_EQ(look->rowCount(), kGrupoL.size());
    EXPECT_FALSE(boton("cmdBuscar_0")->isEnabled());
}

// The search is a case-insensitive substring match in which quotes, *, ? and brackets count as
// plain characters. For example, "BRIEN" finds both Brien rows, and "?" finds nothing because no
// name contains a question mark.
TEST_F(LookUpTest, AdvancedSearchFindsTheTextLiterally) {
    abrir("Consulta Prueba", "L");
    auto* texto = frmLookUp::Compartido().findChild<QLineEdit*>("txtBuscar");
    QPushButton* ahora = boton("cmdBuscarAhora");
    ui::ListGrid* buscar = rejilla("grdBuscar");
    EXPECT_FALSE(ahora->isEnabled());

    const struct {
        QString texto;
        QStringList filas;
    } casos[] = {
        {"'Brien *", {"O'Brien * estrella"}}, // a quote and a * are plain characters
        {"o*2", {"precio*2"}},                // not "precio 12"
        {"[a]", {"[A] nota"}},
        {"?", {kNoHayFilas}},
        {"zzz", {kNoHayFilas}},
        {"BRIEN", {"O'Brien * estrella", "OBrien x estrella"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        texto->setText(c.texto);
        EXPECT_TRUE(ahora->isEnabled());
        ahora->click();
        EXPECT_EQ(ordenada(columna(buscar)), ordenada(c.filas));
    }
    // Compared unsorted: the search grid keeps the second column, and the rows come in O'Brien,
    // OBrien order.
    EXPECT_EQ(columna(buscar, 1), QStringList({"Q1", "Q2"}));

    // Enter in the box searches too, and chooses nothing.
    texto->setText("limón");
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(columna(buscar), QStringList{"limón"});
    EXPECT_TRUE(frmLookUp::Compartido().isVisible());

    texto->clear();
    EXPECT_FALSE(ahora->isEnabled());
    // The alphabetic grid keeps the whole list.
    EXPECT_EQ(rejilla("grdLook")->rowCount(), kGrupoL.size());
}

// sWhere is split on '|' into ?1 and ?2. For example, "X|nada" selects group X or group nada,
// which gives only xilófono. With a single value for a two-parameter query, or with an unknown
// query name, the grid ends with no columns.
TEST_F(LookUpTest, StoredQueryParametersComeFromSWhere) {
    const struct {
        QString tabla, donde;
        QStringList filas;
        int columnas;
    } casos[] = {
        {"Consulta Prueba", "X", {"xilófono"}, 2},
        {"Consulta Prueba", "nada", {kNoHayFilas}, 2},
        {"Consulta Prueba Dos", "X|nada", {"xilófono"}, 2},
        // A query that cannot run leaves an empty grid.
        {"Consulta Prueba Dos", "X", {}, 0},
        {"Consulta Que No Existe", "", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.tabla + " " + c.donde).toStdString());
        abrir(c.tabla, c.donde);
        EXPECT_EQ(frmLookUp::Compartido().windowTitle(), c.tabla);
        EXPECT_EQ(rejilla("grdLook")->columnCount(), c.columnas);
        if (c.columnas > 0) {
            EXPECT_EQ(columna(rejilla("grdLook")), c.filas);
        }
        // Deleting the instance makes the next Compartido() build a fresh one for the next case.
        delete &frmLookUp::Compartido();
    }
    // Groups L and X together give all 18 names.
    EXPECT_EQ(ordenada(columna(abrir("Consulta Prueba Dos", "L|X").findChild<ui::ListGrid*>("grdLook"))),
              ordenada(kGrupoL + QStringList{"xilófono"}));
}

// Each stored query's field count decides the starting widths. The loop checks only lower bounds:
// the documented width, and the header's caption width.
TEST_F(LookUpTest, ColumnWidthsFollowTheNumberOfFields) {
    // Twips at 15 to the pixel.
    const struct {
        QString tabla;
        QStringList campos;
        std::vector<int> anchos;
    } casos[] = {
        {"Consulta Actividades", {"Actividad"}, {300}},
        {"Consulta Prueba", {"Nombre", "Codigo"}, {200, 80}},
        {"Consulta Bodegas", {"Matrícula", "Bodega", "Código"}, {173, 53, 57}},
        {"Consulta Prueba Cuatro", {"A", "B", "C", "D"}, {200, 80, 100, 100}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla.toStdString());
        abrir(c.tabla, "L");
        ui::ListGrid* look = rejilla("grdLook");
        QStringList cabeceras;
        std::vector<int> anchos;
        for (int i = 0; i < look->columnCount(); ++i) {
            cabeceras << look->model()->headerData(i, Qt::Horizontal).toString();
            anchos.push_back(look->header()->sectionSize(i));
        }
        EXPECT_EQ(cabeceras, c.campos);
        // The documented widths are where columns start; a column widens to show its caption
        // and rows whole, never narrower.
        ASSERT_EQ(anchos.size(), c.anchos.size());
        for (size_t i = 0; i < anchos.size(); ++i) {
            EXPECT_GE(anchos[i], c.anchos[i]) << i;
            const QString cabecera = look->model()->headerData(int(i), Qt::Horizontal).toString();
            EXPECT_GE(anchos[i], look->header()->fontMetrics().horizontalAdvance(cabecera)) << cabecera.toStdString();
        }
        delete &frmLookUp::Compartido();
    }
}

// The placeholder row cannot be chosen: double-clicking it leaves the target's old text and keeps
// the dialog open.
TEST_F(LookUpTest, AnEmptyListShowsOneRowThatCannotBeChosen) {
    QLineEdit destino;
    destino.setText("anterior");
    frmLookUp& f = frmLookUp::Compartido();
    f.oControl2 = &destino;
    abrir("Consulta Prueba", "nada");
    ui::ListGrid* look = rejilla("grdLook");
    EXPECT_EQ(look->rowCount(), 1);
    EXPECT_EQ(columna(look), QStringList{kNoHayFilas});

    dobleClic(look, kNoHayFilas);
    EXPECT_EQ(destino.text(), "anterior");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(LookUpTest, WineriesCannotBeFilteredAndHandTheirCodeThroughControl3) {
    QLineEdit nombre, matricula, codigo;
    frmLookUp& f = frmLookUp::Compartido();
    f.oControl1 = &nombre;
    f.oControl2 = &matricula;
    f.oControl3 = &codigo;
    abrir("Consulta Bodegas");
    ui::ListGrid* look = rejilla("grdLook");
    const QStringList bodegas = columna(look, 1);
    EXPECT_EQ(ordenada(bodegas), QStringList({"Bodega Llano", "Bodega Ribera"}));

    for (const char* b : {"cmdBuscar_2", "cmdBuscar_8", "cmdBuscar_0"}) {
        boton(b)->click();
        EXPECT_EQ(columna(look, 1), bodegas) << b;
        EXPECT_FALSE(boton("cmdBuscar_0")->isEnabled()) << b;
    }
    f.findChild<QLineEdit*>("txtBuscar")->setText("Llano");
    boton("cmdBuscarAhora")->click();
    EXPECT_EQ(rejilla("grdBuscar")->rowCount(), 0);

    dobleClic(look, "06/00034");
    EXPECT_EQ(codigo.text(), "2");
    EXPECT_EQ(matricula.text(), "06/00034");
    EXPECT_EQ(nombre.text(), "Bodega Llano");
    EXPECT_FALSE(f.isVisible());
    // Without "Mantener cargada la lista…" closing unloads it.
    EXPECT_FALSE(frmLookUp::Cargado());
    // A QPointer becomes null once the deferred deletion has run, which shows the unloaded dialog
    // was destroyed.
    QPointer<frmLookUp> viejo = &f;
    procesarBorrados();
    EXPECT_TRUE(viejo.isNull());
}

// Setting a combo target selects the item and emits activated with that item's index (1 for
// manzana), as if the user had picked it. Enter with no current row leaves the dialog open.
TEST_F(LookUpTest, AChosenComboItemActsAsTheUsersChoice) {
    QComboBox combo;
    combo.addItems({"limón", "manzana"});
    combo.setCurrentIndex(0);
    QSignalSpy activado(&combo, &QComboBox::activated);
    frmLookUp& f = frmLookUp::Compartido();
    f.oControl2 = &combo;
    abrir("Consulta Prueba", "L");
    ui::ListGrid* look = rejilla("grdLook");

    // Enter with no row chosen does nothing.
    QTest::keyClick(look, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());

    enter(look, "manzana");
    EXPECT_EQ(combo.currentText(), "manzana");
    ASSERT_EQ(activado.size(), 1);
    EXPECT_EQ(activado.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(frmLookUp::Cargado());
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

// Each kind of refusal is reported once, with the routine recorded as SetDatos. The dialog then
// stays visible and loaded, so the test deletes it before the next case. The combo target keeps
// its first item throughout.
TEST_F(LookUpTest, AControlThatRefusesItsValueKeepsTheDialogOpen) {
    QComboBox lista;
    lista.addItems({"limón", "manzana"});
    QSpinBox numero;
    QLineEdit texto;
    const struct {
        const char* caso;
        std::function<void(frmLookUp&)> controles;
        QString detalle;
    } casos[] = {
        {"item not in a drop-down list", [&](frmLookUp& f) { f.oControl2 = &lista; },
         "El valor 'Naranja' no está en la lista de"},
        {"text into a spin box", [&](frmLookUp& f) { f.oControl2 = &numero; }, "No coinciden los tipos"},
        {"column past the list", [&](frmLookUp& f) { f.oControl7 = &texto; },
         "Subíndice fuera del intervalo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        fake->clearRecords();
        frmLookUp& f = frmLookUp::Compartido();
        c.controles(f);
        abrir("Consulta Prueba", "L");
        dobleClic(rejilla("grdLook"), "Naranja");
        const QStringList mensajes = fake->programMessages();
        ASSERT_EQ(mensajes.size(), 1);
        EXPECT_TRUE(mensajes[0].startsWith(kErrorSetDatos + c.detalle)) << mensajes[0].toStdString();
        EXPECT_EQ(gRegistroError.rutina, "SetDatos");
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(frmLookUp::Cargado());
        delete &f;
    }
    EXPECT_EQ(lista.currentText(), "limón");
}

// ModalDriver runs the callback once the modal dialog is up, and Finish::Leave leaves the closing
// to the callback. Mostrar returns the dialog's result: Escape gives Rejected and leaves the
// target untouched. Because the keep box was checked, the second Mostrar reuses the same instance
// with its first list, its title and its mnñ filter, even though sTabla was changed.
TEST_F(LookUpTest, KeepingTheListLoadedReusesItOnTheNextShowing) {
    QLineEdit destino;
    QStringList vistoPrimero, vistoSegundo;
    QString tituloSegundo;
    frmLookUp& f = frmLookUp::Compartido();
    f.oControl2 = &destino;
    f.sTabla = "Consulta Prueba";
    f.sWhere = "L";
    {
        ModalDriver driver;
        driver.expect(
            [&](QWidget* d) {
                ModalDriver::find<QPushButton>(d, "cmdBuscar_6")->click();
                vistoPrimero = columna(ModalDriver::find<ui::ListGrid>(d, "grdLook"));
                // The visible box and the hidden one hold the same value.
                ModalDriver::find<QCheckBox>(d, "chkMantener_1")->setChecked(true);
                if (!ModalDriver::find<QCheckBox>(d, "chkMantener_0")->isChecked())
                    throw std::runtime_error("no sync");
                QTest::keyClick(d, Qt::Key_Escape);
            },
            ModalDriver::Finish::Leave);
        EXPECT_EQ(f.Mostrar(), QDialog::Rejected);
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }
    EXPECT_TRUE(frmLookUp::Cargado());
    EXPECT_EQ(destino.text(), "");

    // The next caller names another list; the kept one is shown, filter included.
    frmLookUp& otra = frmLookUp::Compartido();
    EXPECT_EQ(&otra, &f);
    otra.sTabla = "Consulta Actividades";
    {
        ModalDriver driver;
        driver.expect(
            [&](QWidget* d) {
                tituloSegundo = d->windowTitle();
                auto* look = ModalDriver::find<ui::ListGrid>(d, "grdLook");
                vistoSegundo = columna(look);
                // Unchecking the keep box before choosing lets the accepted dialog unload itself.
                ModalDriver::find<QCheckBox>(d, "chkMantener_0")->setChecked(false);
                enter(look, "ñame");
            },
            ModalDriver::Finish::Leave);
        EXPECT_EQ(otra.Mostrar(), QDialog::Accepted);
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }
    EXPECT_EQ(ordenada(vistoPrimero), ordenada({"manzana", "Naranja", "ñame", "Ñandú"}));
    EXPECT_EQ(vistoSegundo, vistoPrimero);
    EXPECT_EQ(tituloSegundo, "Consulta Prueba");
    EXPECT_EQ(destino.text(), "ñame");
    EXPECT_FALSE(frmLookUp::Cargado());
}

} // namespace
