/*
 * Drives the stock declaration form and its product detail dialog the way a clerk would, then
 * checks what ends up in the grid and in the tables. A pure test first runs the static total
 * calculation over a bare ten-column grid built by fila. The fixture adds the campaign 2031
 * products and helpers that press toolbar tools, type the campaign, pick combos and open the
 * detail dialog through ModalDriver. Each question the form asks must be queued on the fake before
 * the action that raises it. A new declaration must load its campaign before a winery and an owner
 * can be chosen, and stored results are read back by SQL through lineas and cabecera.
 */
#include "BaseFormVino.h"

#include "app/ComandosMenu.h"
#include "app/shell/ComandosPrograma.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDetalleProducto.h"
#include "platform/ui/FormattedLineEdit.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using ui::Answer;
using ui::ModalDriver;
using F = frmDeclaracionExistencias;

namespace {

// One grid row: description, tinto, rosado, blanco, concept, "SI"/"NO", parent concept.
QStringList fila(const QString& d, const QString& t, const QString& r, const QString& b, const QString& concepto,
                 const QString& editable, const QString& padre) {
    // The description goes in cell 0 and the three colours in cells 2 to 4. The total in cell 1
    // and the remarks in cell 5 start empty. The concept, the "SI"/"NO" flag and the parent
    // concept fill cells 6 to 8, and the last cell stays empty.
    return {d, QString(), t, r, b, QString(), concepto, editable, padre, QString()};
}

// Columns 1 to 4 (total, tinto, rosado, blanco) of every data row, joined by "|".
QStringList importes(const cRejillaEditable& r) {
    QStringList out;
    // Data rows are numbered from 1 up to FilasDatos inclusive, so the loop starts at 1. A grid
    // with no rows gives an empty list.
    for (int f = 1; f <= r.FilasDatos(); ++f)
        out << QStringList{r.TextMatrix(f, F::colTotal), r.TextMatrix(f, F::colTinto), r.TextMatrix(f, F::colRosado),
                           r.TextMatrix(f, F::colBlanco)}
                   .join('|');
    return out;
}

cRejillaEditable rejillaProductos() {
    // Ten default columns, one for each cell that fila produces, so AgregarFila fills every column
    // of the row.
    return cRejillaEditable(QList<ColumnaRejilla>(10));
}

TEST(CalcularTotalesExistencias, SubtotalsAndTotalsFollowTheirProductLines) {
    const struct {
        const char* nombre;
        QList<QStringList> filas;
        QStringList esperado;
    } casos[] = {
        {"two lines under one subtotal, under the total",
         {fila("   1.1", "10,0", "0,0", "1,5", "1", "SI", "3"), fila("   1.2", "5,0", "2,0", "0,0", "2", "SI", "3"),
          fila("1. Total vinos", "", "", "", "3", "NO", "9"), fila("   2.1", "0,0", "0,0", "4,0", "4", "SI", "5"),
          fila("2. Total mostos", "", "", "", "5", "NO", "9"), fila("TOTAL", "", "", "", "9", "NO", "")},
         {"11,5|10,0|0,0|1,5", "7,0|5,0|2,0|0,0", "18,5|15,0|2,0|1,5", "4,0|0,0|0,0|4,0", "4,0|0,0|0,0|4,0",
          "22,5|15,0|2,0|5,5"}},
        {"a subtotal whose lines do not precede it shows 0,0",
         {fila("1. Total vinos", "7,0", "7,0", "7,0", "3", "NO", "9"), fila("   1.1", "10,0", "0,0", "0,0", "1", "SI", "3")},
         {"|0,0|0,0|0,0", "10,0|10,0|0,0|0,0"}},
        {"a total no group precedes is emptied",
         {fila("TOTAL", "1,0", "1,0", "1,0", "9", "NO", "")},
         {"|||"}},
        {"a line's parent is compared as a number",
         {fila("   1.1", "2,5", "", "", "1", "SI", "03"), fila("1. Total", "", "", "", "3", "NO", "9")},
         {"2,5|2,5||", "2,5|2,5|0,0|0,0"}},
    };
    // Order matters: a subtotal placed before its line gets 0,0 in each colour and an empty total,
    // and a TOTAL with no subtotal before it is emptied. Parent "03" still matches concept "3". A
    // line's blank colours stay blank, while its total and the subtotal count them as 0,0.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new grid for each case, so rows from one case never feed another case's totals.
        cRejillaEditable r = rejillaProductos();
        for (const QStringList& f : c.filas) r.AgregarFila(f);
        // CalcularTotales is static and needs only the grid, so no form and no database take part
        // here.
        F::CalcularTotales(r);
        EXPECT_EQ(importes(r), c.esperado);
    }
}

// Fixture for the form tests: it builds on the FormVinoTest data, which already lists declaration
// 1, and adds the 2031 products.
class ExistenciasFormTest : public FormVinoTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so its tables and rows exist before the products go in.
        // Concepts 961, 962 and 964 carry 1 in the fifth value and become the editable lines; 963
        // and 965 are subtotals pointing to 966, the TOTAL, whose parent is empty.
        FormVinoTest::SetUp();
        // Campaign 2031: two wine lines under their subtotal, one must line under its own, and the total.
        sql("INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (961, '1.1 Vino DOP', 2031, 1, 1, '963');"
            "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (962, '1.2 Vino IGP', 2031, 2, 1, '963');"
            "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (963, '1. Total vinos', 2031, 3, 0, '966');"
            "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (964, '2.1 Mosto', 2031, 4, 1, '965');"
            "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (965, '2. Total mostos', 2031, 5, 0, '966');"
            "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (966, 'TOTAL', 2031, 6, 0, '');");
    }

    // Tab 0 is the list, 1 the header and 2 the products, as the tests switch between them.
    static QTabWidget* pestanas(F& f) { return f.findChild<QTabWidget*>("vsIndexTab1"); }

    // Types a year into the campaign and presses Enter, answering the question.
    void campana(F& f, const QString& agno, Answer respuesta = Answer::Yes) {
        // The question must be queued before typing, because Enter in the campaign box raises it
        // at once. A No answer leaves the products unloaded.
        fake->expectQuestion(" Se va a proceder a cargar los productos correspondientes a la campaña " + agno +
                                 " ¿Desea continuar?",
                             respuesta);
        teclearAgno(f.cboNU_CAMP, agno);
    }

    // A new declaration of campaign 2031 for winery 2 and owner 12345678Z, not yet saved.
    void nueva(F& f, const QString& agno = "2031") {
        // Order matters: the winery and owner combos stay disabled until the campaign's products
        // are loaded.
        herramienta(&f, "ID_InsertarNuevo");
        campana(f, agno);
        elegir(f.cboBodega, "Bodega Llano");
        elegir(f.cboPropietario, "Bodegas Ribera SA");
        escribir(f.TX_LUGAR, "Llano");
    }

    // Opens the product dialog on the grid row, as a double click does, and runs `accion` in it.
    void editar(F& f, int filaRejilla, ModalDriver::Action accion) {
        // The driver expects one modal dialog and runs accion inside it. With Finish::Leave,
        // closing the dialog is left to the action's own button, Aceptar or Salir.
        ModalDriver driver;
        driver.expect(std::move(accion), ModalDriver::Finish::Leave);
        // The grid row is 1-based and the model index 0-based, so grid row 1 is model row 0.
        emit f.grdProdExt->doubleClicked(f.grdProdExt->model()->index(filaRejilla - 1, 0));
        // An ASSERT in a helper only leaves the helper; the calling test goes on and reports the
        // failure.
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        // Exactly one dialog, titled "Productos", must have appeared.
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].windowTitle, "Productos");
    }
    static ModalDriver::Action cantidades(const QString& t, const QString& r, const QString& b) {
        // Sets the three colours and accepts. An empty string leaves that colour blank; the grid
        // then shows 0,0 and the table stores 0, as row 962 shows with "5 2 0".
        return ModalDriver::sequence({ModalDriver::setText("txtTinto", t), ModalDriver::setText("txtRosado", r),
                                      ModalDriver::setText("txtBlanco", b), ModalDriver::click("btnAceptar")});
    }

    // Stored lines of a declaration: "concept tinto rosado blanco remarks" in concept order.
    QStringList lineas(int declaracion) {
        // Each row is joined with spaces and trimmed, so an empty remark leaves no trailing space.
        QStringList r;
        for (db::Recordset rs = cx->query(QStringLiteral("SELECT ID_TIPO_PRODUCTO, NU_HLTINTO, NU_HLROSADO, "
                                                         "NU_HLBLANCO, TX_OBSERVACIONES FROM "
                                                         "VORNR_DECL_EXIST_PRODUCTOS WHERE ID_SECEXISTENCIAS = %1 "
                                                         "ORDER BY ID_TIPO_PRODUCTO")
                                              .arg(declaracion));
             !rs.isEOF(); rs.MoveNext())
            r << QStringList{rs.value(0).str(), rs.value(1).str(), rs.value(2).str(), rs.value(3).str(),
                             rs.value(4).str()}
                     .join(' ')
                     .trimmed();
        return r;
    }
    QString cabecera(int declaracion) {
        db::Recordset rs = cx->query(QStringLiteral("SELECT ID_NIDPB, TX_CIFNIF, NU_CAMP, TX_LUGAR FROM "
                                                    "VORND_DECL_EXISTENCIAS WHERE ID_SECEXISTENCIAS = %1")
                                         .arg(declaracion));
        // "<ninguna>" stands for a missing header row, which sets a deleted or never saved
        // declaration apart from an empty one.
        if (rs.isEOF()) return "<ninguna>";
        return QStringList{rs.value(0).str(), rs.value(1).str(), rs.value(2).str(), rs.value(3).str()}.join(' ');
    }
    // Reads the products grid through the form's own accessor for detail grids.
    static const cRejillaEditable& grid(F& f) { return *f.RejillaDetalle("grdProdExt"); }
    static void cerrarSinGuardar(F& f, ui::ScopedFakeInteraction& fake) {
        // The form asks to save only while it holds changes, which an enabled Guardar shows. The
        // No answer is queued first, so closing discards those changes.
        if (habilitada(&f, "ID_Guardar")) fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
        f.close();
    }
};

TEST_F(ExistenciasFormTest, NewDeclarationRoundTrip) {
    F f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Declaración de Existencias");
    // At start only the base data's declaration 1 is listed, and nothing is marked for saving.
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secexistencias"), QStringList{"1"});
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));

    herramienta(&f, "ID_InsertarNuevo");
    EXPECT_EQ(pestanas(f)->currentIndex(), 1);
    // A new entry offers the next number, 2, and leaves it editable; a stored entry shows it
    // read-only.
    EXPECT_EQ(f.ID_SECEXISTENCIAS->text(), "2");
    EXPECT_FALSE(f.ID_SECEXISTENCIAS->isReadOnly());
    EXPECT_EQ(f.FH_FIRMA->date(), QDate::currentDate());
    // Only the campaign is usable until its products are loaded.
    EXPECT_FALSE(f.cboBodega->isEnabled());
    EXPECT_FALSE(f.grdProdExt->isEnabled());
    campana(f, "2031");
    // Once the products load, the campaign locks and the winery opens. The grid then holds all six
    // rows, with the subtotals marked "NO".
    EXPECT_FALSE(f.cboNU_CAMP->isEnabled());
    EXPECT_TRUE(f.cboBodega->isEnabled());
    ASSERT_EQ(grid(f).FilasDatos(), 6);
    EXPECT_EQ(grid(f).TextMatrix(1, F::colDescripcion), "   1.1 Vino DOP");
    EXPECT_EQ(grid(f).TextMatrix(3, F::colDescripcion), "1. Total vinos");
    EXPECT_EQ(grid(f).TextMatrix(3, F::colEditable), "NO");

    elegir(f.cboBodega, "Bodega Llano");
    // Choosing the winery fills its KEV code and its key; choosing the owner fills the tax number.
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "06/00034");
    EXPECT_EQ(f.ID_NIDPB->text(), "2");
    elegir(f.cboPropietario, "Bodegas Ribera SA");
    EXPECT_EQ(f.TX_CIFNIF->text(), "12345678Z");
    escribir(f.TX_LUGAR, "Llano");
    pestanas(f)->setCurrentIndex(2);
    // These dialogs type the same amounts as the first pure case, so the grid must show the same
    // totals.
    editar(f, 1, cantidades("10", "0", "1,5"));
    editar(f, 2, cantidades("5", "2", ""));
    editar(f, 4, ModalDriver::sequence({ModalDriver::setText("txtBlanco", "4"),
                                        ModalDriver::setText("txtObservaciones", "  en depósito  "),
                                        ModalDriver::click("btnAceptar")}));
    EXPECT_EQ(importes(grid(f)), (QStringList{"11,5|10,0|0,0|1,5", "7,0|5,0|2,0|0,0", "18,5|15,0|2,0|1,5",
                                              "4,0|0,0|0,0|4,0", "4,0|0,0|0,0|4,0", "22,5|15,0|2,0|5,5"}));
    // Moving between the header and the products keeps what was typed.
    pestanas(f)->setCurrentIndex(1);
    EXPECT_EQ(f.TX_LUGAR->text(), "Llano");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));

    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(cabecera(2), "2 12345678Z 2031 Llano");
    // Totals and subtotals are stored with their computed amounts; remarks are stored trimmed.
    EXPECT_EQ(lineas(2), (QStringList{"961 10 0 1,5", "962 5 2 0", "963 15 2 1,5", "964 0 0 4 en depósito",
                                      "965 0 0 4", "966 15 2 5,5"}));
    // A successful save goes back to the list, which now holds both entries.
    EXPECT_EQ(pestanas(f)->currentIndex(), 0);
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secexistencias"), (QStringList{"1", "2"}));

    // Stored: shown again as saved, number and campaign locked, and an edit updates the same rows.
    irA(f.ListaEntradas(), "id_secexistencias", "1");
    irA(f.ListaEntradas(), "id_secexistencias", "2");
    pestanas(f)->setCurrentIndex(1);
    EXPECT_TRUE(f.ID_SECEXISTENCIAS->isReadOnly());
    EXPECT_FALSE(f.cboNU_CAMP->isEnabled());
    EXPECT_EQ(f.cboNU_CAMP->currentText(), "2031");
    EXPECT_EQ(f.cboBodega->currentText(), "Bodega Llano");
    EXPECT_EQ(f.cboPropietario->currentText(), "Bodegas Ribera SA");
    EXPECT_FALSE(habilitada(&f, "ID_Guardar")) << "displaying marks nothing";
    // The ids of the six stored rows, kept to show that the later save updates these rows instead
    // of inserting new ones.
    const QString ids = valor("SELECT GROUP_CONCAT(ID_PRODS) FROM VORNR_DECL_EXIST_PRODUCTOS WHERE "
                              "ID_SECEXISTENCIAS = 2").str();
    pestanas(f)->setCurrentIndex(2);
    // Row 2's tinto goes from 5 to 7, which raises subtotal 963 and TOTAL 966 from 15 to 17.
    editar(f, 2, cantidades("7", "2", "0"));
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(lineas(2), (QStringList{"961 10 0 1,5", "962 7 2 0", "963 17 2 1,5", "964 0 0 4 en depósito",
                                      "965 0 0 4", "966 17 2 5,5"}));
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(ID_PRODS) FROM VORNR_DECL_EXIST_PRODUCTOS WHERE ID_SECEXISTENCIAS = 2").str(),
              ids);
}

// The trigger aborts the insert of concept 964 only, the fourth product row.
TEST_F(ExistenciasFormTest, ASaveFailingOnAProductRowLeavesNothingStored) {
    // The fourth row of a new declaration cannot be inserted.
    sql("CREATE TRIGGER falla BEFORE INSERT ON VORNR_DECL_EXIST_PRODUCTOS WHEN NEW.ID_TIPO_PRODUCTO = 964 "
        "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
    // Count taken before the save, to show that the failed save adds no line at all, not just that
    // it misses the fourth.
    const int lineasAntes = contar("VORNR_DECL_EXIST_PRODUCTOS");
    F f;
    f.show();
    nueva(f);
    herramienta(&f, "ID_Guardar");
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].startsWith("Error al guardar datos de productos. Procedimento: GuardarDatosProductos\n"))
        << mensajes()[0].toStdString();
    // The header insert is undone along with the lines, so header and lines are stored together or
    // not at all.
    EXPECT_EQ(cabecera(2), "<ninguna>");
    EXPECT_EQ(contar("VORNR_DECL_EXIST_PRODUCTOS"), lineasAntes);
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    EXPECT_EQ(f.cboBodega->currentText(), "Bodega Llano");
    // After the failure the id cells stay empty, so the next save inserts all six rows again
    // instead of updating ids that were never kept.
    for (int r = 1; r <= grid(f).FilasDatos(); ++r) EXPECT_EQ(grid(f).TextMatrix(r, F::colIdProds), "");

    // Once the fault is gone the same entry saves whole.
    sql("DROP TRIGGER falla");
    // Clears the recorded messages so that mensajes() shows only those of the retry.
    fake->clearRecords();
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(lineas(2).size(), 6);

    // An update whose line is gone behind the form's back is an error, and the header stays as stored.
    pestanas(f)->setCurrentIndex(1);
    // The line of concept 965 is deleted by SQL while the form still holds its id, so the next
    // save's update finds no row.
    sql("DELETE FROM VORNR_DECL_EXIST_PRODUCTOS WHERE ID_SECEXISTENCIAS = 2 AND ID_TIPO_PRODUCTO = 965");
    fake->clearRecords();
    escribir(f.TX_LUGAR, "Otro sitio");
    herramienta(&f, "ID_Guardar");
    ASSERT_EQ(mensajes().size(), 1);
    // The error names the missing row by its description.
    EXPECT_TRUE(mensajes()[0].contains("2. Total mostos ya no existe")) << mensajes()[0].toStdString();
    // The header still reads "Llano", so the changed place was undone together with the failed
    // line update.
    EXPECT_EQ(cabecera(2), "2 12345678Z 2031 Llano");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    cerrarSinGuardar(f, fake);
}

TEST_F(ExistenciasFormTest, DeletingTakesTheLinesAlongAndAReusedNumberStartsClean) {
    F f;
    f.show();
    nueva(f);
    herramienta(&f, "ID_Guardar");
    ASSERT_EQ(lineas(2).size(), 6);
    irA(f.ListaEntradas(), "id_secexistencias", "2");
    // Deleting asks for confirmation first; Yes removes the header and its lines.
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(cabecera(2), "<ninguna>");
    EXPECT_TRUE(lineas(2).isEmpty());
    // Declaration 1's two lines are untouched by deleting 2.
    EXPECT_EQ(lineas(1).size(), 2) << "the other declaration keeps its lines";

    // Lines an older version left behind under the number do not join the new declaration.
    sql("INSERT INTO VORNR_DECL_EXIST_PRODUCTOS VALUES (500, 2, 951, 99, 0, 0, 'huérfana')");
    nueva(f);
    // With 2 deleted, the number offered is 2 again.
    EXPECT_EQ(f.ID_SECEXISTENCIAS->text(), "2");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // Only the six new rows remain, all at 0, and the orphan of concept 951 is not among them.
    EXPECT_EQ(lineas(2), (QStringList{"961 0 0 0", "962 0 0 0", "963 0 0 0", "964 0 0 0", "965 0 0 0",
                                      "966 0 0 0"}));

    // Nothing listed: nothing to delete or print.
    fake->expectQuestion("¿Está seguro", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    fake->expectQuestion("¿Está seguro", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(contar("VORND_DECL_EXISTENCIAS"), 0);
    // With no entries left, delete and print are disabled and the declaration frame is hidden.
    EXPECT_FALSE(habilitada(&f, "ID_Borrar"));
    EXPECT_FALSE(habilitada(&f, "ID_Imprimir"));
    EXPECT_FALSE(f.findChild<QGroupBox*>("fraDeclaracion")->isVisibleTo(&f));
}

TEST_F(ExistenciasFormTest, WineryOwnerAndCampaignAreUniqueOnUpdateToo) {
    // Declaration 2 is seeded for winery 2, owner X1234567L and campaign 2030, with two lines.
    sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 2, 'X1234567L', 2030, '2031-07-31 00:00:00', 'Llano');"
        "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS VALUES (3, 2, 951, 1, 0, 0, '');"
        "INSERT INTO VORNR_DECL_EXIST_PRODUCTOS VALUES (4, 2, 952, 0, 0, 2, '');");
    F f;
    f.show();
    irA(f.ListaEntradas(), "id_secexistencias", "2");
    pestanas(f)->setCurrentIndex(1);
    // Saving it unchanged but for the place is no duplicate of itself.
    escribir(f.TX_LUGAR, "Llano Alto");
    // The uniqueness check must leave out the entry's own row; otherwise saving it with only the
    // place changed would be refused.
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(cabecera(2), "2 X1234567L 2030 Llano Alto");

    // Moving it onto declaration 1's winery is refused, on update as on insert.
    pestanas(f)->setCurrentIndex(1);
    // Bodega Ribera is declaration 1's winery, so with this owner and campaign the entry collides
    // with declaration 1.
    elegir(f.cboBodega, "Bodega Ribera");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"Ya existe declaración de existencia con bodega 38/00012 propietario X1234567L "
                                      "para la campaña 2030"});
    // The refusal comes before any write: the stored header keeps "Llano Alto" and Guardar stays
    // on.
    EXPECT_EQ(cabecera(2), "2 X1234567L 2030 Llano Alto");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));

    // And a new one for the same three is refused by the insert.
    fake->clearRecords();
    // The form still holds the refused change, so starting a new entry asks to save it; No
    // discards the change.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    herramienta(&f, "ID_InsertarNuevo");
    campana(f, "2030");
    elegir(f.cboBodega, "Bodega Ribera");
    elegir(f.cboPropietario, "Almacenes Norte");
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"Ya existe declaración de existencia con bodega 38/00012 propietario X1234567L "
                                      "para la campaña 2030"});
    // Still two declarations, so the refused insert wrote nothing.
    EXPECT_EQ(contar("VORND_DECL_EXISTENCIAS"), 2);
    cerrarSinGuardar(f, fake);
}

TEST_F(ExistenciasFormTest, WineriesAndOwnersWithOneNameAreToldApartByTheirKey) {
    // A third winery, key 3 and KEV 06/00099, shares the name "Bodega Ribera" with winery 1, and
    // declaration 2 is moved to it.
    sql("INSERT INTO VORND_DECL_EXIST_BODEGAS VALUES (3, 6, 99, 'Bodega Ribera', '', '', '', '', '', '', '', '', "
        "'', '', '', 1, 6001, '', 1, 0);"
        "INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 3, '12345678Z', 2030, '2031-07-31 00:00:00', 'Llano');");
    F f;
    f.show();
    irA(f.ListaEntradas(), "id_secexistencias", "2");
    pestanas(f)->setCurrentIndex(1);
    // The combo is set by key, so the second of two like-named items is chosen.
    EXPECT_EQ(f.cboBodega->currentData().toInt(), 3);
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "06/00099");
    EXPECT_FALSE(habilitada(&f, "ID_Guardar")) << "setting the combos from code marks nothing";

    // Declaration 1 is winery 1, whose name is the same.
    pestanas(f)->setCurrentIndex(0);
    irA(f.ListaEntradas(), "id_secexistencias", "1");
    EXPECT_EQ(f.cboBodega->currentData().toInt(), 1);
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "38/00012");

    // The look-up hands over the code, and the combo follows it.
    pestanas(f)->setCurrentIndex(1);
    {
        ModalDriver driver;
        driver.expect(
            [](QWidget* d) {
                // Column 2 of the look-up holds the winery key. The row with key 3 is made current
                // and SetDatos hands it back, as a double click would.
                auto* lookup = qobject_cast<frmLookUp*>(d);
                auto* rejilla = ModalDriver::find<ui::ListGrid>(d, "grdLook");
                for (int r = 0; r < rejilla->rowCount(); ++r)
                    if (rejilla->tableModel()->value(r, 2).str() == "3") rejilla->setCurrentRow(r);
                lookup->SetDatos(rejilla);
            },
            ModalDriver::Finish::Leave);
        f.btnBuscarBodegas->click();
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }
    // The combo follows the key handed over. A look-up choice, unlike combos set from code, marks
    // the form for saving.
    EXPECT_EQ(f.cboBodega->currentData().toInt(), 3);
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "06/00099");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));

    // Owners too: the look-up hands over the tax number of the row chosen, not its name.
    sql("INSERT INTO VORND_DECL_EXIST_PROPIETARIOS VALUES ('Y2345678Z', 'Almacenes Norte', '', '', '', '', '', "
        "'', '', '', '', '', 38, 1, 38001, '', '1', 0, 1, 0);");
    {
        ModalDriver driver;
        driver.expect(
            [](QWidget* d) {
                auto* rejilla = ModalDriver::find<ui::ListGrid>(d, "grdLook");
                for (int r = 0; r < rejilla->rowCount(); ++r)
                    if (rejilla->tableModel()->value(r, 1).str() == "Y2345678Z") rejilla->setCurrentRow(r);
                qobject_cast<frmLookUp*>(d)->SetDatos(rejilla);
            },
            ModalDriver::Finish::Leave);
        f.btnBuscarPropietario->click();
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }
    EXPECT_EQ(f.TX_CIFNIF->text(), "Y2345678Z");
    EXPECT_EQ(f.cboPropietario->currentData().toString(), "Y2345678Z");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // Declaration 1 is the entry shown, so the save moves it to winery 3 and owner Y2345678Z.
    EXPECT_EQ(cabecera(1), "3 Y2345678Z 2030 Malvera");
}

TEST_F(ExistenciasFormTest, WrongValuesAreRefusedBeforeAnyQuery) {
    F f;
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    // Campaign: not a year greater than 0 (asked first, refused only on Yes), then one without
    // products, then one declined.
    campana(f, "0", Answer::No);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    campana(f, "0");
    EXPECT_EQ(mensajes(), QStringList{"El valor intrucido no es válido. Debe introducir año de campaña."});
    fake->clearRecords();
    // A year with no products is refused, and the campaign stays open for another try.
    campana(f, "1999");
    EXPECT_EQ(mensajes(), QStringList{"No hay productos asociados a la campaña 1999. Introduzca otro año de campaña."});
    EXPECT_TRUE(f.cboNU_CAMP->isEnabled());
    // Declining a valid year loads nothing and keeps the winery disabled.
    campana(f, "2031", Answer::No);
    EXPECT_EQ(grid(f).FilasDatos(), 0);
    EXPECT_FALSE(f.cboBodega->isEnabled());
    // The campaign field takes four digits and nothing else.
    f.cboNU_CAMP->lineEdit()->clear();
    // Only digits get in, and only four of them: of 2, 0, 3, 1 and 9 the last is dropped, giving
    // "2031".
    QTest::keyClicks(f.cboNU_CAMP->lineEdit(), "2a03x1-9");
    EXPECT_EQ(f.cboNU_CAMP->currentText(), "2031");

    fake->clearRecords();
    // Saving before any products load repeats the no-products message for the typed year.
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"No hay productos asociados a la campaña 2031. Introduzca otro año de campaña."});

    campana(f, "2031");
    // Winery and owner are required (Validar).
    fake->clearRecords();
    herramienta(&f, "ID_Guardar");
    // Both missing fields are reported in one message, each part ending in CRLF.
    EXPECT_EQ(mensajes(), QStringList{"El campo Bodega debe estar relleno. Debe introducir el Bodega.\r\n"
                                      "El campo Propietario debe estar relleno. Debe introducir el Propietario.\r\n"});
    elegir(f.cboBodega, "Bodega Llano");
    elegir(f.cboPropietario, "Bodegas Ribera SA");

    const struct {
        const char* numero;
        const char* mensaje;
    } casos[] = {
        {"", "El campo NºDeclaración debe ser mayor que cero. Debe introducir NºDeclaración."},
        {"0", "El campo NºDeclaración debe ser mayor que cero. Debe introducir NºDeclaración."},
        {"1", "Ya existe una declaración de existencias con el NºDeclaración 1. Introduzca otro NºDeclaración."},
    };
    // Each case leaves the count at one, so every refusal comes before any write. Empty and 0 fail
    // the greater-than-zero rule; 1 is taken by the seeded declaration.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        fake->clearRecords();
        escribir(f.ID_SECEXISTENCIAS, c.numero);
        herramienta(&f, "ID_Guardar");
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(contar("VORND_DECL_EXISTENCIAS"), 1);
    }
    // Typed letters never reach the number.
    f.ID_SECEXISTENCIAS->clear();
    // Typing keeps digits only, so "7x'; DROP" becomes "7".
    QTest::keyClicks(f.ID_SECEXISTENCIAS, "7x'; DROP");
    EXPECT_EQ(f.ID_SECEXISTENCIAS->text(), "7");

    // The number offered is taken again when saving, in case another copy took it meanwhile.
    escribir(f.ID_SECEXISTENCIAS, "2");
    // Number 2 is taken by SQL after it was typed, as another copy of the form could take it.
    sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 2, 'X1234567L', 2029, NULL, '')");
    fake->clearRecords();
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // The save takes the next free number, 3, and leaves the other entry 2 as it was.
    EXPECT_EQ(cabecera(3), "2 12345678Z 2031 ");
    EXPECT_EQ(cabecera(2), "2 X1234567L 2029 ");
}

TEST_F(ExistenciasFormTest, TotalRowsOpenReadOnlyAndSalirWritesNothing) {
    F f;
    f.show();
    nueva(f);
    editar(f, 1, cantidades("3", "0", "0"));
    // Row 3 is the "1. Total vinos" subtotal. Its dialog must disable the colours and keep the
    // product read-only, while the remarks stay editable. A throw makes the driver fail, which
    // editar asserts.
    editar(f, 3, [](QWidget* d) {
        for (const char* n : {"txtTinto", "txtRosado", "txtBlanco"})
            if (ModalDriver::find<QLineEdit>(d, n)->isEnabled()) throw std::runtime_error(n);
        if (!ModalDriver::find<QLineEdit>(d, "txtProducto")->isReadOnly()) throw std::runtime_error("producto");
        ModalDriver::find<QPlainTextEdit>(d, "txtObservaciones")->setPlainText("nota");
        ModalDriver::click("btnAceptar")(d);
    });
    EXPECT_EQ(grid(f).TextMatrix(3, F::colObservaciones), "nota");
    EXPECT_EQ(grid(f).TextMatrix(3, F::colTinto), "3,0");

    herramienta(&f, "ID_Guardar");
    pestanas(f)->setCurrentIndex(2);
    // Salir closes without writing: the grid keeps 3,0 and the saved form is not marked for
    // saving.
    editar(f, 1, ModalDriver::sequence({ModalDriver::setText("txtTinto", "50"), ModalDriver::click("btnSalir")}));
    EXPECT_EQ(grid(f).TextMatrix(1, F::colTinto), "3,0");
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));
}

// A caller with only the products grid: the dialog needs no form.
class LlamadorMinimo : public LlamadorDetalle {
public:
    // Only the name "grdProdExt" is served; any other name gets nullptr.
    cRejillaEditable* RejillaDetalle(const QString& nombre) override { return nombre == "grdProdExt" ? &r : nullptr; }
    cRejillaEditable r = rejillaProductos();
};

TEST(DetalleProducto, AmountsAddUpAndRemarksKeepTheirLength) {
    ui::ScopedFakeInteraction fake;
    LlamadorMinimo llamador;
    llamador.r.AgregarFila(fila("   1.1 Vino DOP", "1,0", "0,0", "0,0", "961", "SI", "963"));
    frmDetalleProducto d(llamador);
    EXPECT_EQ(d.windowTitle(), "Detalle de productos");
    // Puts the dialog in edit mode on row 1 of the caller's grid, as an existing row and not a new
    // one, before values are assigned.
    d.Editar(true);
    d.Nuevo(false);
    ASSERT_TRUE(d.editado(1));
    // The values are description, total, tinto, rosado, blanco and remarks, in the order of the
    // grid's first six columns.
    d.asignarValores("   1.1 Vino DOP", "1,0", "1,0", "0,0", "0,0", "");
    d.show();
    // The description's leading indent is trimmed on screen.
    EXPECT_EQ(d.txtProducto->text(), "1.1 Vino DOP");
    EXPECT_TRUE(d.txtProducto->isReadOnly());
    d.txtRosado->clear();
    QTest::keyClicks(d.txtRosado, "2,2");
    // The total follows typing: 1,0 + 2,2 + 0,0 = 3,2.
    EXPECT_EQ(d.txtTotal->text(), "3,2");
    QTest::keyClicks(d.txtObservaciones, QString(150, 'a'));
    // Remarks hold 150 characters; the 151st keystroke is dropped.
    QTest::keyClicks(d.txtObservaciones, "b");
    EXPECT_EQ(d.txtObservaciones->toPlainText(), QString(150, 'a'));
    d.btnAceptar->click();
    // Aceptar writes the first six columns back to the caller's row.
    EXPECT_EQ(llamador.r.Fila(1).mid(0, 6),
              (QStringList{"   1.1 Vino DOP", "3,2", "1,0", "2,2", "0,0", QString(150, 'a')}));
    // The concept column is left as it was.
    EXPECT_EQ(llamador.r.TextMatrix(1, F::colTipoProducto), "961");
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

// Quantities typed as a Spanish clerk types them: "." groups thousands, "," before the one decimal
// the grid keeps; what cannot be read is named, never cut to another amount.
TEST(DetalleProducto, TypedQuantitiesAreReadTheSpanishWay) {
    ui::ScopedFakeInteraction fake;
    // "." groups thousands and "," marks the decimal, so "1.250,5" and "1250,5" read alike and
    // "2.500" is 2500,0. "12.5" is refused and named in the message. An empty enRejilla marks a
    // refused case.
    const struct {
        const char* teclas;
        QString enRejilla; // the Tinto cell after Aceptar; empty: refused
        QString mensaje;
    } casos[] = {
        {"1.250,5", "1250,5", {}},
        {"1250,5", "1250,5", {}},
        {"1,5", "1,5", {}},
        {"2.500", "2500,0", {}},
        {"12.5", {},
         "El campo \"Tinto (hectólitros)\" no contiene un número válido: \"12.5\". Escriba un número como 1.234,5, "
         "con el punto para los miles y la coma para los decimales (hasta 10 cifras enteras y 1 decimal)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        fake->clearRecords();
        LlamadorMinimo llamador;
        llamador.r.AgregarFila(fila("   1.1 Vino DOP", "0,0", "0,0", "0,0", "961", "SI", "963"));
        frmDetalleProducto d(llamador);
        d.Editar(true);
        d.Nuevo(false);
        ASSERT_TRUE(d.editado(1));
        d.asignarValores("   1.1 Vino DOP", "0,0", "0,0", "0,0", "0,0", "");
        d.show();
        teclear(d.txtTinto, QString::fromUtf8(c.teclas));
        QTest::mouseClick(d.btnAceptar, Qt::LeftButton);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(fake->programMessages().isEmpty()) << fake->programMessages().join("\n").toStdString();
            // Column 2 is the tinto cell.
            EXPECT_EQ(llamador.r.TextMatrix(1, 2), c.enRejilla);
        } else {
            // Told once on leaving the box and once more on Aceptar; the grid keeps its amount.
            EXPECT_EQ(fake->programMessages(), (QStringList{c.mensaje, c.mensaje}));
            // The grid keeps the 0,0 it had before the dialog.
            EXPECT_EQ(llamador.r.TextMatrix(1, 2), "0,0");
        }
    }
}

TEST_F(ExistenciasFormTest, SearchFilterAndPrintChecks) {
    // Declaration 2, campaign 2029, is added so that the filter can pick it alone.
    sql("INSERT INTO VORND_DECL_EXISTENCIAS VALUES (2, 2, '12345678Z', 2029, NULL, '')");
    F f;
    f.show();
    EXPECT_TRUE(habilitada(&f, "ID_Imprimir"));
    // imprimir returns each report shown with its sheet count; here there is one report with at
    // least one sheet.
    const auto vistos = imprimir(&f, 1);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_GE(vistos[0].second, 1);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    {
        ModalDriver driver;
        driver.expect(
            [](QWidget* d) {
                // Ticks the filter, types 2029 and presses SSCommand1 to run the search.
                ModalDriver::find<QCheckBox>(d, "chkActivaFiltro")->click();
                ModalDriver::setText("NU_CAMP", "2029")(d);
                ModalDriver::click("SSCommand1")(d);
            },
            ModalDriver::Finish::Reject);
        herramienta(&f, "ID_Buscar");
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].objectName, "frmBusquedaDeclExistencias");
    }
    // The dialog writes the filter into the form's fields, and both the list and the entry shown
    // follow it.
    EXPECT_TRUE(f.bFiltrar);
    EXPECT_EQ(f.nFiltroNuCamp, 2029);
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secexistencias"), QStringList{"2"});
    EXPECT_EQ(f.cboNU_CAMP->currentText(), "2029") << "the entry shown follows the list";
    // Campaign 0 is no filter, as in the production list.
    {
        ModalDriver driver;
        driver.expect(
            [](QWidget* d) {
                auto* campo = ModalDriver::find<QLineEdit>(d, "NU_CAMP");
                campo->clear();
                // A 0 typed into the cleared field leaves the filter on but restricts no campaign,
                // so both entries are listed.
                QTest::keyClicks(campo, "0");
                ModalDriver::click("SSCommand1")(d);
            },
            ModalDriver::Finish::Reject);
        herramienta(&f, "ID_Buscar");
        ASSERT_FALSE(driver.failed()) << driver.failureText();
    }
    EXPECT_TRUE(f.bFiltrar);
    EXPECT_EQ(f.nFiltroNuCamp, 0);
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secexistencias"), (QStringList{"1", "2"}));

    // A filter that leaves nothing keeps the search at hand to undo it.
    f.nFiltroNuCamp = 2040;
    f.cargaJgrDeclaraciones();
    EXPECT_TRUE(habilitada(&f, "ID_Buscar"));
    EXPECT_FALSE(habilitada(&f, "ID_Imprimir"));
    EXPECT_FALSE(f.findChild<QGroupBox*>("fraDeclaracion")->isVisibleTo(&f));
}

TEST_F(ExistenciasFormTest, MainWindowCommandOpensTheForm) {
    // Registers the program commands first, so that ID_Declaraciones resolves to the form, which
    // opens as the one modal the driver sees.
    RegistrarComandosPrograma();
    ModalDriver driver;
    driver.expect({}, ModalDriver::Finish::Reject);
    EXPECT_TRUE(ComandosMenu::Ejecutar("ID_Declaraciones"));
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].objectName, "frmDeclaracionExistencias");
    EXPECT_EQ(driver.seen()[0].windowTitle, "Declaración de Existencias");
}

} // namespace
