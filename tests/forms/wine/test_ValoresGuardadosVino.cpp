// Stored wine-sector values come back exactly: an entry opened and saved again after an edit of
// another field keeps every other column as it was; Nulls and odd shapes older versions stored
// neither block reading, deleting nor saving.
#include "BaseFormVino.h"

#include "forms/register/cRejillaEditable.h"
#include "forms/wine/cDomicilioVino.h"
#include "forms/wine/frmBodega.h"
#include "forms/wine/frmDeclaracionExistencias.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"
#include "forms/wine/frmJustificantes.h"
#include "forms/wine/frmPropietario.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ui::Answer;

namespace {

class ValoresGuardadosTest : public FormVinoTest {
protected:
    // Every row of a table, each column as its storage class and SQL literal, in key order.
    QStringList volcado(const QString& tabla) {
        QStringList columnas;
        for (const db::ColumnInfo& c : cx->tableSchema(tabla))
            columnas << "typeof(\"" + c.name + "\") || ':' || quote(\"" + c.name + "\")";
        QStringList filas;
        const db::Recordset r = cx->queryNative(
            ("SELECT " + columnas.join(" || '|' || ") + " FROM " + tabla + " ORDER BY rowid").toStdString());
        for (int i = 0; i < r.RecordCount(); ++i) filas << r.at(i, 0).str();
        return filas;
    }
    // Types a character at the end of the box and takes it back, as a user who changes their mind.
    static void tocarYDeshacer(QLineEdit* l) {
        l->setFocus();
        l->end(false);
        QTest::keyClicks(l, "x");
        QTest::keyClick(l, Qt::Key_Backspace);
    }
    static QTabWidget* pestanas(QWidget* f) { return f->findChild<QTabWidget*>("vsIndexTab1"); }
};

// Both values are made of non-ASCII letters and fit the 255-character limit checked below: 116
// characters for the name and 180 for the street.
TEST_F(ValoresGuardadosTest, WineryBoxesHoldWhatTheirColumnsHold) {
    const QString nombre = QString(110, QChar(u'ñ')) + "Bodega";
    const QString via = QString(180, QChar(u'á'));
    sql("UPDATE VORND_DECL_EXIST_BODEGAS SET TX_NOMBRE_RS = '" + nombre + "', TX_NVIAC = '" + via +
        "', TX_CNUMER = 'BIS', TX_BLOQ = 'Bloque 12', TX_PUER = 'Izquierda', TX_NUMER = '12345678901', "
        "TX_TELEFONO = '0034987654321012' WHERE ID_NIDPB = 2");
    // The snapshot is taken after the update and before the form opens, so it holds exactly what
    // the form is about to read.
    const QStringList antes = volcado("VORND_DECL_EXIST_BODEGAS");
    frmBodega f;
    f.show();
    irA(f.ListaEntradas(), "codigo", "2");
    usuario::PulsarPestana(pestanas(&f), 1);
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), nombre);
    EXPECT_EQ(f.domicilio->TX_NVIAC->text(), via);
    EXPECT_EQ(f.domicilio->TX_CNUMER->text(), "BIS");
    // Only the sign box is touched, and its text ends as it began; the save that follows must
    // write nothing that differs in any column.
    tocarYDeshacer(f.TX_ROTULO);
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // The dump compares storage classes as well as literals, so a column written back as text
    // where it was an integer would fail here.
    EXPECT_EQ(volcado("VORND_DECL_EXIST_BODEGAS"), antes);

    // The limit is the column's: 255 characters of TEXT(255), not a shorter cap.
    EXPECT_EQ(f.TX_NOMBRE_RS->maxLength(), 255);
    EXPECT_EQ(f.domicilio->TX_PUER->maxLength(), 255);
}

// A paste longer than the box is cut to 255 characters and reported once, in a message that names
// the box's label and the limit; a paste that fits is silent.
TEST_F(ValoresGuardadosTest, APasteCutByTheLimitIsToldNamingTheBox) {
    frmPropietario f(0);
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    QLineEdit* via = f.domicilio->TX_NVIAC;
    // The clipboard is filled from code: no keystroke of the test's own can put text there.
    QApplication::clipboard()->setText(QString(300, QChar(u'é')));
    via->setFocus();
    // 300 characters go in by Ctrl+V, and the box keeps 255 of them.
    QTest::keyClick(via, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(via->text().size(), 255);
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].contains("Domicilio")) << mensajes()[0].toStdString();
    EXPECT_TRUE(mensajes()[0].contains("255")) << mensajes()[0].toStdString();

    // A paste that fits says nothing.
    fake->clearRecords();
    QApplication::clipboard()->setText("Mayor");
    QTest::keyClick(f.domicilio->TX_PUER, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.domicilio->TX_PUER->text(), "Mayor");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // The entry is new and unsaved, so closing asks; answering No stores nothing.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.close();
}

// Nulls in five columns of winery 2 must neither block reading nor be saved as values; the save
// instead lists every missing value in one message.
TEST_F(ValoresGuardadosTest, AWineryWithNullsOpensAndItsSaveAsksForWhatIsMissing) {
    sql("UPDATE VORND_DECL_EXIST_BODEGAS SET CD_PROVINCIA = NULL, CD_NUMERO_KEV = NULL, CD_MUNICIPIO = NULL, "
        "LG_BODEGA = NULL, NU_INDUSTRIAS = NULL WHERE ID_NIDPB = 2");
    frmBodega f;
    f.show();
    irA(f.ListaEntradas(), "codigo", "2");
    usuario::PulsarPestana(pestanas(&f), 1);
    // Reading the winery with its Nulls raises no message, and each Null shows as an empty box or
    // an unchecked option.
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(f.TX_NOMBRE_RS->text(), "Bodega Llano");
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "");
    EXPECT_EQ(f.NU_INDUSTRIAS->text(), "");
    EXPECT_FALSE(f.opLG_BODEGA->isChecked());
    EXPECT_FALSE(f.opLG_ALMACEN->isChecked());

    // Saving it asks for each missing value by name and writes nothing.
    const QStringList antes = volcado("VORND_DECL_EXIST_BODEGAS");
    QTest::keyClicks(f.CD_NUMERO_KEV, "77");
    herramienta(&f, "ID_Guardar");
    // Typing a number leaves four values missing, and all four are named in a single message.
    ASSERT_EQ(mensajes().size(), 1);
    for (const char* falta : {"provincia", "municipio", "nº de industrias", "Tipo de Bodega"})
        EXPECT_TRUE(mensajes()[0].contains(QString::fromUtf8(falta))) << falta;
    EXPECT_EQ(volcado("VORND_DECL_EXIST_BODEGAS"), antes);

    // Another winery is read and saved beside it (the register-number check reads every winery).
    fake->clearRecords();
    // Leaving winery 2 with its typed number pending asks to save; the answer No drops it.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    usuario::PulsarPestana(pestanas(&f), 0);
    irA(f.ListaEntradas(), "codigo", "1");
    usuario::PulsarPestana(pestanas(&f), 1);
    QTest::keyClicks(f.TX_ROTULO, " Alto");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    // Winery 1's sign was "Ribera", so the typed " Alto" is appended to it.
    EXPECT_EQ(valor("SELECT TX_ROTULO FROM VORND_DECL_EXIST_BODEGAS WHERE ID_NIDPB = 1").str(), "Ribera Alto");
}

// Two concepts of campaign 2031 are inserted, and the second has NULL in its fifth column; loading
// must still give two rows, with the second shown as a total line.
TEST_F(ValoresGuardadosTest, AStockConceptWithoutItsKindIsATotalLine) {
    sql("INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (961, '1.1 Vino DOP', 2031, 1, 1, '962');"
        "INSERT INTO VORNP_DECL_EXIST_PRODUCTOS VALUES (962, 'TOTAL', 2031, 2, NULL, '');");
    frmDeclaracionExistencias f;
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    // Typing the campaign of a new declaration asks before loading its products; the answer Yes
    // loads them.
    fake->expectQuestion(" Se va a proceder a cargar los productos correspondientes a la campaña 2031 ¿Desea continuar?",
                         Answer::Yes);
    teclearAgno(f.cboNU_CAMP, "2031");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    const cRejillaEditable& g = *f.RejillaDetalle("grdProdExt");
    ASSERT_EQ(g.FilasDatos(), 2);
    // Grid rows are counted from 1, so row 2 is the TOTAL concept inserted second, and column 7
    // shows "NO" for it.
    EXPECT_EQ(g.TextMatrix(2, 0), "TOTAL");
    EXPECT_EQ(g.TextMatrix(2, 7), "NO");
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::No);
    f.close();
}

TEST_F(ValoresGuardadosTest, AnnexLinesKeepTheirYieldAndOnlyEditedOrDeletedLinesAreWritten) {
    // Every line gets a product code, rowid 1 gets values with decimals, and rowid 99 is inserted
    // with only its keys.
    sql("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_CODPROD = 2 WHERE ID_CODPROD IS NULL;"
        "UPDATE VORND_DECL_PROD_3A_DETALLE SET NU_RENDIMIENTO = 80.55, NU_HLBLANCO = 3.125 WHERE ROWID = 1;"
        // A line older versions left half empty.
        "INSERT INTO VORND_DECL_PROD_3A_DETALLE (ROWID, ID_SECPRODUCCION, ID_TIPO_PRODUCTO, NU_SECUENCIAL, ID_CODPROD, "
        "ID_TIPO_PRODUCTO_B) VALUES (99, 1, 912, 99, 1, 921)");
    const QStringList antes = volcado("VORND_DECL_PROD_3A_DETALLE");
    frmDeclaracionProduccion f;
    f.show();
    irA(f.ListaEntradas(), "id_secproduccion", "1");
    usuario::PulsarPestana(pestanas(&f), 1);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    cRejillaEditable* lineas = f.RejillaDetalle(rejillasProduccion::kCuadroB);
    int fila99 = 0, fila1 = 0;
    // Lines are found by the hidden rowid column rather than by position; grid rows start at 1.
    for (int r = 1; r <= lineas->FilasDatos(); ++r) {
        if (lineas->TextMatrix(r, rejillasProduccion::colB::RowIdDetalle) == "99") fila99 = r;
        if (lineas->TextMatrix(r, rejillasProduccion::colB::RowIdDetalle) == "1") fila1 = r;
    }
    ASSERT_GT(fila99, 0);
    ASSERT_GT(fila1, 0);
    // The stored 80.55 is shown with a decimal comma.
    EXPECT_EQ(lineas->TextMatrix(fila1, rejillasProduccion::colB::Rendimiento), "80,55");

    // Only "Lugar" changes: every line stays byte for byte.
    QTest::keyClicks(f.TX_LUGAR, "x");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(volcado("VORND_DECL_PROD_3A_DETALLE"), antes);

    // The half-empty line is deleted with the next save.
    usuario::PulsarPestana(pestanas(&f), 4);
    // 912 is the product of the half-empty line, so choosing it in the combo shows that line in
    // the grid.
    const int producto = f.cboMaestroIIIA->findData(912);
    elegirConTeclas(f.cboMaestroIIIA, producto);
    ASSERT_EQ(f.cboMaestroIIIA->currentIndex(), producto);
    // The view counts rows from 0 while the grid's own rows start at 1, hence fila99 - 1.
    ASSERT_FALSE(f.grdProdCuadroB->isRowHidden(fila99 - 1));
    // The half-empty line sorts first among the product's lines: Ctrl+Home reaches it.
    ASSERT_EQ(fila99, 1);
    f.grdProdCuadroB->setFocus();
    QTest::keyClick(f.grdProdCuadroB, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(f.grdProdCuadroB->FilaActual(), fila99);
    f.btnBorrarProd->click();
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(contar("VORND_DECL_PROD_3A_DETALLE WHERE ROWID = 99"), 0);
    // Exactly one line fewer: the delete touches no other line.
    EXPECT_EQ(volcado("VORND_DECL_PROD_3A_DETALLE").size(), antes.size() - 1);
}

// Quantities stored as text with a dot or a comma are shown as stored and, after a no-change save,
// left with the same text and storage class.
TEST_F(ValoresGuardadosTest, ReceiptQuantitiesInOlderShapesAreShownAndKept) {
    for (const char* guardada : {"1.500", "12,345", "7.125", "100,5"}) {
        SCOPED_TRACE(guardada);
        fake->clearRecords();
        // The quantity is written as a quoted literal, so it is stored as text.
        sql(QStringLiteral("UPDATE VORND_DECL_PROD_3B SET NU_CANTIDAD = '%1' WHERE ID_SECREFERENCIA = 1")
                .arg(QString::fromUtf8(guardada)));
        const QStringList antes = volcado("VORND_DECL_PROD_3B");
        frmJustificantes f;
        f.show();
        irA(f.ListaEntradas(), "id_secreferencia", "1");
        usuario::PulsarPestana(pestanas(&f), 1);
        // The box shows the stored text unchanged, with no reformatting of its separator.
        EXPECT_EQ(f.NU_CANTIDAD->text(), QString::fromUtf8(guardada));
        tocarYDeshacer(f.TX_LUGAR);
        herramienta(&f, "ID_Guardar");
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
        EXPECT_EQ(volcado("VORND_DECL_PROD_3B"), antes);
    }

    // A quantity typed with a separator and nothing after it is stored without it.
    frmJustificantes f;
    f.show();
    irA(f.ListaEntradas(), "id_secreferencia", "1");
    usuario::PulsarPestana(pestanas(&f), 1);
    // Selecting everything first makes the typed "12," replace the quantity instead of adding to
    // it.
    f.NU_CANTIDAD->selectAll();
    QTest::keyClicks(f.NU_CANTIDAD, "12,");
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(valor("SELECT NU_CANTIDAD FROM VORND_DECL_PROD_3B WHERE ID_SECREFERENCIA = 1").str(), "12");
}

} // namespace
