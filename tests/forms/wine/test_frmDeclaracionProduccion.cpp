/*
 * Tests the production declaration form (Anexos II and III) against the seeded declarations 1 and
 * 2 and the 2030 products. The cifrasProduccion formulas are checked alone first. The fixture's
 * helpers then start new declarations (campaign, winery, producer, each confirmed by a queued
 * question), add, edit and delete Anexo III lines through the frmDetalleCuadroB dialog, and read
 * stored rows back as counts per table. Lines feed the master row of their type, which feeds
 * Cuadro C, so each change is checked in all three grids. The receipt choice goes through an
 * ElegirJustificante callback given to the form: either a test double or frmJustificantes::Elegir
 * itself.
 */
#include "BaseFormVino.h"
#include "../../support/Usuario.h"
#include "LineaCuadroB.h"

#include "app/ComandosMenu.h"
#include "app/shell/ComandosPrograma.h"
#include "forms/lookup/frmLookUp.h"
#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDeclaracionProduccion.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"
#include "forms/wine/frmDetalleCuadroB.h"
#include "forms/wine/frmDetalleCuadroE.h"
#include "forms/wine/frmJustificantes.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace rejillasProduccion;
using ui::Answer;
using ui::ModalDriver;

namespace {

class ProduccionTest : public FormVinoTest {
protected:
    static QTabWidget* tabs(frmDeclaracionProduccion& f) { return f.findChild<QTabWidget*>("vsIndexTab1"); }
    // Line 12 of product 913 in declaration 1 lacks its designation, which stops any save of it.
    void completarLineas() { sql("UPDATE VORND_DECL_PROD_3A_DETALLE SET ID_CODPROD = 2 WHERE ID_CODPROD IS NULL"); }
    static cRejillaEditable* grid(frmDeclaracionProduccion& f, const QString& nombre) {
        return f.RejillaDetalle(nombre);
    }
    // Column `col` of every data row.
    static QStringList columna(cRejillaEditable* g, int col) {
        QStringList r;
        for (int f = 1; f <= g->FilasDatos(); ++f) r << g->TextMatrix(f, col);
        return r;
    }
    // The Cuadro C row of a type: quantity, area, yield.
    static QStringList cuadroC(frmDeclaracionProduccion& f, const QString& tipo) {
        // Returns an empty list when no row has the type, so a missing type fails the comparison
        // instead of reading past the grid.
        cRejillaEditable* c = grid(f, "grdProdCuadroC");
        for (int r = 1; r <= c->FilasDatos(); ++r)
            if (c->TextMatrix(r, colC::Tipo) == tipo)
                return {c->TextMatrix(r, colC::Cantidad), c->TextMatrix(r, colC::Superficie),
                        c->TextMatrix(r, colC::Rendimiento)};
        return {};
    }
    static QStringList maestro(frmDeclaracionProduccion& f, const QString& tipo) {
        cRejillaEditable* m = grid(f, "grdProdMaestroIIIA");
        for (int r = 1; r <= m->FilasDatos(); ++r)
            if (m->TextMatrix(r, colM::Tipo) == tipo)
                return {m->TextMatrix(r, colM::Tinto), m->TextMatrix(r, colM::Rosado), m->TextMatrix(r, colM::Blanco),
                        m->TextMatrix(r, colM::Rendimiento), m->TextMatrix(r, colM::Superficie)};
        return {};
    }
    static void elegirDato(QComboBox* c, const QVariant& dato) {
        // findData gives -1 for an absent key, which fails the test here instead of choosing
        // nothing.
        const int i = c->findData(dato);
        ASSERT_GE(i, 0) << dato.toString().toStdString();
        c->setCurrentIndex(i);
        // activated is emitted by hand because setCurrentIndex from code does not emit it, and
        // that signal is the one used for the user's choice.
        emit c->activated(i);
    }
    static void campana(frmDeclaracionProduccion& f, const QString& anio) { teclearAgno(f.cboNU_CAMP, anio); }
    // A new declaration of 2030 for the winery and producer, confirmed.
    void nueva(frmDeclaracionProduccion& f, int bodega, const QString& nif) {
        herramienta(&f, "ID_InsertarNuevo");
        // Two questions are queued in order: loading the campaign, then creating the declaration,
        // which is asked once both winery and producer are chosen.
        fake->expectQuestion("cargar los productos correspondientes a la campaña 2030", Answer::Yes);
        campana(f, "2030");
        elegirDato(f.cboBodega, bodega);
        fake->expectQuestion("crear una Declaración de Producción", Answer::Yes);
        elegirDato(f.cboPropietario, nif);
    }
    static ModalDriver::Action linea(const QString& tinto, const QString& rosado, const QString& blanco,
                                     const QString& rendimiento, const QString& nif = "B12345674") {
        // With the default NIF B12345674 the line belongs to another supplier. Passing the
        // producer's own NIF makes a declarant line, as NewDeclarationRoundTrip stores.
        return lineaDeSocio(tinto, rosado, blanco, rendimiento, nif);
    }
    // Counts of the declaration's rows: header, Cuadro E, Anexo III master, lines.
    QList<int> filas(int id) {
        // Counts for the header, Cuadro E products, master rows and lines; declaration 1 starts at
        // {1, 4, 3, 23}.
        const QString d = QString::number(id);
        return {valor("SELECT COUNT(*) FROM VORND_DECL_PRODUCCION WHERE ID_SECPRODUCCION = " + d).toInt32(),
                valor("SELECT COUNT(*) FROM VORNR_DECL_PROD_PRODUCTOS WHERE ID_SECPRODUCCION = " + d).toInt32(),
                valor("SELECT COUNT(*) FROM VORND_DECL_PROD_3A WHERE ID_SECPRODUCCION = " + d).toInt32(),
                valor("SELECT COUNT(*) FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECPRODUCCION = " + d).toInt32()};
    }
    static int visibles(frmDeclaracionProduccion& f) {
        int n = 0;
        // Grid rows are 1-based and the view's 0-based. Rows of other types and deleted rows are
        // hidden.
        for (int r = 1; r <= grid(f, kCuadroB)->FilasDatos(); ++r) n += f.grdProdCuadroB->isRowHidden(r - 1) ? 0 : 1;
        return n;
    }
    // Returns the first row whose column holds the text, or 0 when none does.
    static int filaDe(frmDeclaracionProduccion& f, int col, const QString& texto) {
        cRejillaEditable* b = grid(f, kCuadroB);
        for (int r = 1; r <= b->FilasDatos(); ++r)
            if (b->TextMatrix(r, col) == texto) return r;
        return 0;
    }
};

// Area is total hectolitres over yield, with two decimals: 200 / 80 = 2,50, 6 / 12 = 0,50, 10 / 3
// = 3,33. A yield of 0 or less gives 0,00 instead of a division.
TEST_F(ProduccionTest, AreaAndTotalFormulas) {
    const struct {
        double t, r, b, rendimiento;
        const char* superficie;
    } casos[] = {
        {100, 50, 50, 80, "2,50"}, {1, 2, 3, 12, "0,50"}, {100, 0, 0, 0, "0,00"}, {100, 0, 0, -5, "0,00"},
        {10, 0, 0, 3, "3,33"},     {0, 0, 0, 80, "0,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cifrasProduccion::Superficie(c.t, c.r, c.b, c.rendimiento), c.superficie)
            << c.t << " " << c.rendimiento;
    // Cifra takes a comma or a dot as decimal mark and gives 0 for text that is no number.
    EXPECT_DOUBLE_EQ(cifrasProduccion::Cifra("1234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(cifrasProduccion::Cifra("1234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(cifrasProduccion::Cifra("abc"), 0);

    // The stored declaration 1: 11 lines of 912 and 12 of 913, each 1 + 2 + 3 hl on 0,5 ha, yield 12.
    frmDeclaracionProduccion f;
    f.show();
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secproduccion"), (QStringList{"1", "2"}));
    // Master columns are tinto, rosado, blanco, yield and area. For 912, eleven lines of 1 + 2 + 3
    // give 11, 22 and 33; the yield column adds up the lines' 12s to 132 and the area their 0,5 ha
    // to 5,50. Type 911 has no lines and shows zeros.
    EXPECT_EQ(maestro(f, "911"), (QStringList{"0,00", "0,00", "0,00", "0,0", "0,00"}));
    EXPECT_EQ(maestro(f, "912"), (QStringList{"11,00", "22,00", "33,00", "132,0", "5,50"}));
    EXPECT_EQ(maestro(f, "913"), (QStringList{"12,00", "24,00", "36,00", "144,0", "6,00"}));
    // Quantity over area; a type without area yields 0.
    EXPECT_EQ(cuadroC(f, "911"), (QStringList{"0,00", "0,00", "0,0"}));
    EXPECT_EQ(cuadroC(f, "912"), (QStringList{"66,00", "5,50", "12,0"}));
    EXPECT_EQ(cuadroC(f, "914"), (QStringList{"0,00", "0,00", "0,0"}));
    // Cuadro E: totals of must and wine, the other products apart.
    cRejillaEditable* e = grid(f, kCuadroE);
    // Cuadro E holds the two types stored for declaration 1, 901 and 905, with 150,00 as 901's
    // total; the other products have their own grid.
    EXPECT_EQ(columna(e, colE::Tipo), (QStringList{"901", "905"}));
    EXPECT_EQ(e->TextMatrix(1, colE::VTotal), "150,00");
    EXPECT_EQ(columna(grid(f, kOtrosProductos), colO::Hectolitros), (QStringList{"1234,50", "7,25"}));
}

TEST_F(ProduccionTest, CuadroCFollowsAddedEditedAndDeletedLines) {
    completarLineas();
    frmDeclaracionProduccion f;
    f.show();
    // Tab 4 holds the Anexo III lines. Choosing 912 in the master combo shows its 11 lines and
    // hides the 12 of 913.
    tabs(f)->setCurrentIndex(4);
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(912));
    EXPECT_EQ(visibles(f), 11);
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));

    // Added: 100 + 50 + 50 hl at 80 hl/ha is 2,5 ha.
    {
        ModalDriver d;
        d.expect(linea("100", "50", "50", "80"), ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(visibles(f), 12);
    const int nueva = filaDe(f, colB::Tinto, "100,00");
    ASSERT_GT(nueva, 0);
    EXPECT_EQ(grid(f, kCuadroB)->TextMatrix(nueva, colB::Superficie), "2,50");
    EXPECT_EQ(grid(f, kCuadroB)->TextMatrix(nueva, colB::Tipo), "912");
    // With the new line, 912 rises to 111, 72 and 83; yield 132 + 80 = 212, area 5,50 + 2,50 =
    // 8,00.
    EXPECT_EQ(maestro(f, "912"), (QStringList{"111,00", "72,00", "83,00", "212,0", "8,00"}));
    // Cuadro C: 266 hl over 8,00 ha is 33,25, shown as 33,3.
    EXPECT_EQ(cuadroC(f, "912"), (QStringList{"266,00", "8,00", "33,3"}));
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    // Moving between the data tabs keeps the unsaved line; only leaving the list reloads.
    tabs(f)->setCurrentIndex(1);
    tabs(f)->setCurrentIndex(4);
    // The 11 + 12 stored lines plus the new one make 24 rows.
    EXPECT_EQ(grid(f, kCuadroB)->FilasDatos(), 24);
    EXPECT_EQ(cuadroC(f, "912"), (QStringList{"266,00", "8,00", "33,3"}));

    // Edited: the same line with half the red.
    {
        ModalDriver d;
        d.expect(
            [](QWidget* w) {
                auto* dlg = qobject_cast<frmDetalleCuadroB*>(w);
                EXPECT_EQ(dlg->NU_HLTINTO->text(), "100,00");
                EXPECT_TRUE(dlg->opSocioProveedor->isChecked());
                dlg->NU_HLTINTO->setText("50");
                // With tinto 50, (50 + 50 + 50) / 80 = 1,875 is shown as 1,88, and the master area
                // becomes 5,50 + 1,88 = 7,38.
                EXPECT_EQ(dlg->NU_SUPERFICIE->text(), "1,88");
                dlg->btnAceptar->click();
            },
            ModalDriver::Finish::Leave);
        f.EditarLinea(nueva);
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    EXPECT_EQ(maestro(f, "912"), (QStringList{"61,00", "72,00", "83,00", "212,0", "7,38"}));
    // 216 / 7,38 is about 29,27, shown as 29,3.
    EXPECT_EQ(cuadroC(f, "912"), (QStringList{"216,00", "7,38", "29,3"}));

    // Deleted: only marked, hidden and left out of the totals.
    f.grdProdCuadroB->setFilaActual(nueva);
    f.btnBorrarProd->click();
    // The row stays in the grid, marked "Eliminada" and hidden, while the totals drop back to the
    // 11 stored lines.
    EXPECT_EQ(grid(f, kCuadroB)->TextMatrix(nueva, colB::Estado), "Eliminada");
    EXPECT_TRUE(f.grdProdCuadroB->isRowHidden(nueva - 1));
    EXPECT_EQ(maestro(f, "912"), (QStringList{"11,00", "22,00", "33,00", "132,0", "5,50"}));
    EXPECT_EQ(cuadroC(f, "912"), (QStringList{"66,00", "5,50", "12,0"}));

    // Another type shows only its lines; the others stay in the grid.
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(913));
    // Switching the type only changes which rows are visible; all 24 rows remain in the grid.
    EXPECT_EQ(visibles(f), 12);
    EXPECT_EQ(grid(f, kCuadroB)->FilasDatos(), 24);

    // A line added and deleted before saving never reaches the table; the stored ones stay.
    fake->expectQuestion("¿Desea guardar los cambios?", Answer::Yes);
    // Leaving for the list asks to save, and Yes saves. The line added and then deleted is never
    // inserted, so the counts match the seed.
    tabs(f)->setCurrentIndex(0);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(filas(1), (QList<int>{1, 4, 3, 23}));
}

TEST_F(ProduccionTest, ReceiptsUsedOnTheDeclarationAreKeptOutOfTheChooser) {
    // Receipt 4: 2030, not linked to any line.
    sql("INSERT INTO VORND_DECL_PROD_3B VALUES (4, 2030, 5004, 'B12345674', 2, '30', 6, 921, 70, "
        "'2030-10-05 00:00:00', 'Llano', 9);");
    struct Llamada {
        int32_t campana;
        std::vector<int32_t> excluidos;
    };
    std::vector<Llamada> llamadas;
    // The receipts list's double: hands receipt 4 to the dialog, as choosing it there does.
    ElegirJustificante elegir = [&](cDestinoJustificante& destino, int32_t c, const std::vector<int32_t>& ex,
                                    QWidget*) {
        // Each call records the campaign and the excluded receipts. The double then fills the line
        // through the destination interface and refreshes its Cuadro B data without any list
        // dialog.
        llamadas.push_back({c, ex});
        destino.limpiarDatosJustificante();
        destino.setJustificante(4, 5004);
        destino.setProvincia(6, "Almérida");
        destino.setRendimiento(70);
        destino.setDenominacionComunitaria(2);
        destino.setPropietarios("B12345674", "Viticultores Unidos");
        destino.actualizarDatosCuadroB();
    };
    frmDeclaracionProduccion f(nullptr, elegir);
    f.show();
    // Receipt 1 backs two lines, receipt 2 one.
    EXPECT_EQ(f.getJustificantesSesion(), (std::vector<int32_t>{1, 1, 2}));
    tabs(f)->setCurrentIndex(4);
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(913));

    const auto conJustificante = [&](bool aceptar) {
        return [=](QWidget* w) {
            auto* d = qobject_cast<frmDetalleCuadroB*>(w);
            // The vineyard type is set and its signal emitted by hand. The receipt option is then
            // chosen and 35 hl of red typed before asking for receipts.
            d->cboTipoVinedo->setCurrentIndex(d->cboTipoVinedo->findData(921));
            emit d->cboTipoVinedo->activated(d->cboTipoVinedo->currentIndex());
            d->opJustificante->click();
            d->NU_HLTINTO->setText("35");
            d->btnJustificantes->click();
            if (aceptar) d->btnAceptar->click();
            else d->btnSalir->click();
        };
    };
    {
        ModalDriver d;
        d.expect(conJustificante(true), ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].campana, 2030);
    // The chooser is told the campaign and every receipt already in use.
    EXPECT_EQ(llamadas[0].excluidos, (std::vector<int32_t>{1, 1, 2}));
    const int fila = filaDe(f, colB::Referencia, "5004");
    ASSERT_GT(fila, 0);
    EXPECT_EQ(grid(f, kCuadroB)->TextMatrix(fila, colB::IdSecReferencia), "4");
    // The area comes from the receipt's yield: 35 / 70 = 0,50.
    EXPECT_EQ(grid(f, kCuadroB)->TextMatrix(fila, colB::Superficie), "0,50");
    // The unsaved line's receipt joins the session list.
    EXPECT_EQ(f.getJustificantesSesion(), (std::vector<int32_t>{1, 1, 2, 4}));

    // Receipt 4 is taken by the unsaved line: nothing is left for another one.
    {
        ModalDriver d;
        d.expect(conJustificante(false), ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    // With 4 taken as well, the form reports that none is available and does not call the chooser.
    EXPECT_EQ(mensajes(), QStringList{"No hay justificantes disponibles para la campaña 2030"});
    EXPECT_EQ(llamadas.size(), 1u);

    // Deleting that line offers it again.
    f.grdProdCuadroB->setFilaActual(fila);
    f.btnBorrarProd->click();
    // Deleting the line drops 4 from the list, so the next try reaches the chooser again.
    EXPECT_EQ(f.getJustificantesSesion(), (std::vector<int32_t>{1, 1, 2}));
    {
        ModalDriver d;
        d.expect(conJustificante(false), ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    EXPECT_EQ(llamadas.size(), 2u);
    // Clears the unsaved state so that the form is left without a save question.
    f.LimpiarModificado();
}

// The whole road with the real receipts list: a new Anexo III line chooses an available receipt
// there, the declaration is saved, and the receipt is then listed as used and offered no more.
TEST_F(ProduccionTest, ALineChoosesAReceiptFromTheReceiptsListAndItIsThenUsed) {
    sql("INSERT INTO VORND_DECL_PROD_3B VALUES (4, 2030, 5004, 'B12345674', 2, '30', 6, 921, 70, "
        "'2030-10-05 00:00:00', 'Llano', 9);");
    // Lists the receipts shown in mode 1; the test reads them as the used ones.
    const auto usados = [&] {
        frmJustificantes j;
        j.setTipoJustificanteMostrar(1);
        j.show();
        return claves(j.ListaEntradas(), "id_secreferencia");
    };
    ASSERT_FALSE(usados().contains("4"));
    completarLineas();

    // The real receipts list serves as chooser and opens as a second modal from inside the line
    // dialog.
    frmDeclaracionProduccion f(nullptr, &frmJustificantes::Elegir);
    f.show();
    tabs(f)->setCurrentIndex(4);
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(913));
    QStringList ofrecidos;
    {
        ModalDriver d;
        // Expectations run in order: first the line dialog, then the receipts list its button
        // opens while the line dialog is still up.
        d.expect(
             [](QWidget* w) {
                 auto* l = qobject_cast<frmDetalleCuadroB*>(w);
                 if (!l) throw std::runtime_error("not the line dialog");
                 l->cboTipoVinedo->setCurrentIndex(l->cboTipoVinedo->findData(921));
                 emit l->cboTipoVinedo->activated(l->cboTipoVinedo->currentIndex());
                 l->opJustificante->click();
                 l->NU_HLTINTO->setText("35");
                 l->btnJustificantes->click(); // the receipts list, below
                 l->btnAceptar->click();
             },
             ModalDriver::Finish::Leave)
            .expect(
                [&](QWidget* w) {
                    auto* j = qobject_cast<frmJustificantes*>(w);
                    if (!j) throw std::runtime_error("not the receipts list");
                    // Records what the list offers before choosing 4 by double click.
                    ofrecidos = claves(j->ListaEntradas(), "id_secreferencia");
                    irA(j->ListaEntradas(), "id_secreferencia", "4");
                    emit j->ListaEntradas()->doubleClicked(j->ListaEntradas()->currentIndex());
                },
                ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    // Receipts 1 and 2 are in use, so only 4 is offered.
    EXPECT_EQ(ofrecidos, QStringList{"4"});
    const int fila = filaDe(f, colB::Referencia, "5004");
    ASSERT_GT(fila, 0) << mensajes().join("\n").toStdString();
    EXPECT_EQ(grid(f, kCuadroB)->TextMatrix(fila, colB::IdSecReferencia), "4");
    herramienta(&f, "ID_Guardar");
    // Guardar turning off after the save shows it succeeded; any messages are printed on failure.
    EXPECT_FALSE(habilitada(&f, "ID_Guardar")) << mensajes().join("\n").toStdString();

    // Once saved, receipt 4 is listed as used.
    EXPECT_TRUE(usados().contains("4"));
    // Nothing of 2030 is left to offer to the next line.
    fake->clearRecords();
    {
        ModalDriver d;
        d.expect(
            [](QWidget* w) {
                auto* l = qobject_cast<frmDetalleCuadroB*>(w);
                l->opJustificante->click();
                l->btnJustificantes->click();
                l->btnSalir->click();
            },
            ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    // Nothing of 2030 is left, so the same message as with the double appears.
    EXPECT_EQ(mensajes(), QStringList{"No hay justificantes disponibles para la campaña 2030"});
}

TEST_F(ProduccionTest, NewDeclarationRoundTrip) {
    frmDeclaracionProduccion f;
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    // The number 3 is offered read-only, unlike in the stock form.
    EXPECT_EQ(f.ID_SECPRODUCCION->text(), "3");
    EXPECT_TRUE(f.ID_SECPRODUCCION->isReadOnly());
    // Winery and producer wait for a campaign.
    EXPECT_FALSE(f.cboBodega->isEnabled());
    EXPECT_FALSE(f.btnBuscarPropietario->isEnabled());
    EXPECT_FALSE(f.TX_LUGAR->isEnabled());

    const struct {
        const char* anio;
        const char* mensaje;
    } malas[] = {
        // Letters cannot be typed into the campaign: the box takes digits only.
        {"203", "El valor intrucido no es válido. Debe introducir año de campaña."},
        {"2099", "No hay productos asociados a la campaña 2099. Introduzca otro año de campaña."},
    };
    for (const auto& m : malas) {
        // Each refused year is asked first and refused after Yes, leaving the campaign open and
        // the winery closed.
        fake->expectQuestion(QString(" Se va a proceder a cargar los productos correspondientes a la campaña ") + m.anio,
                             Answer::Yes);
        campana(f, m.anio);
        EXPECT_EQ(mensajes(), QStringList{m.mensaje});
        fake->clearRecords();
        EXPECT_TRUE(f.cboNU_CAMP->isEnabled());
        EXPECT_FALSE(f.cboBodega->isEnabled());
    }
    fake->expectQuestion("campaña 2030", Answer::Yes);
    campana(f, "2030");
    EXPECT_FALSE(f.cboNU_CAMP->isEnabled());
    EXPECT_TRUE(f.cboBodega->isEnabled());
    // Loading 2030 fills Cuadro E, the other products and the master types from the campaign's
    // products.
    EXPECT_EQ(columna(grid(f, kCuadroE), colE::Tipo), (QStringList{"901", "905", "914", "923"}));
    EXPECT_EQ(columna(grid(f, kOtrosProductos), colO::Tipo), (QStringList{"902", "903", "904"}));
    EXPECT_EQ(columna(grid(f, "grdProdMaestroIIIA"), colM::Tipo), (QStringList{"911", "912", "913", "914", "915"}));

    // The same winery, producer and campaign as declaration 1 is refused.
    elegirDato(f.cboBodega, 1);
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "38/00012");
    // Choosing the producer after the winery asks to create the declaration; after Yes the
    // duplicate of declaration 1 is refused.
    fake->expectQuestion(" Se va a proceder a crear una Declaración de Producción para la Bodega 38/00012 y el "
                         "Productor 12345678Z ¿Desea continuar?",
                         Answer::Yes);
    elegirDato(f.cboPropietario, "12345678Z");
    EXPECT_EQ(mensajes(), QStringList{"Ya existe declaración de existencia con bodega 38/00012 productor 12345678Z "
                                      "para la campaña 2030. Seleccione otra bodega o productor"});
    // Refused: the winery stays enabled for another choice, and nothing is marked for saving.
    EXPECT_TRUE(f.cboBodega->isEnabled());
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));
    fake->clearRecords();

    // With the producer still chosen, changing the winery asks again. Once accepted, the winery
    // locks and the place opens.
    fake->expectQuestion("Bodega 06/00034 y el Productor 12345678Z", Answer::Yes);
    elegirDato(f.cboBodega, 2);
    EXPECT_FALSE(f.cboBodega->isEnabled());
    EXPECT_TRUE(f.TX_LUGAR->isEnabled());
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    // The place is required, and what is refused stays on screen to be put right.
    escribir(f.TX_REGISTRO, "R-1");
    herramienta(&f, "ID_Guardar");
    // Refused with the place empty: there are still two declarations and Guardar stays on.
    EXPECT_EQ(mensajes(),
              QStringList{"El campo Lugar de la Firma debe estar relleno. Debe introducir Lugar de Firma.\r\n"});
    EXPECT_EQ(contar("VORND_DECL_PRODUCCION"), 2);
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    fake->clearRecords();
    escribir(f.TX_LUGAR, "Llano");
    EXPECT_EQ(f.TX_LUGAR->maxLength(), 50);
    f.FH_FIRMA->setDate(QDate(2031, 2, 3));

    // Cuadro E through its dialog, and one line of 912 from the declarant.
    {
        ModalDriver d;
        d.expect(
            [](QWidget* w) {
                auto* e = qobject_cast<frmDetalleCuadroE*>(w);
                e->txtVinoTinto->setText("10,5");
                e->txtVinoBlanco->setText("2");
                // The total follows the typing: 10,5 + 2 = 12,50.
                EXPECT_EQ(e->txtVinoTotal->text(), "12,50");
                e->btnAceptar->click();
            },
            ModalDriver::Finish::Leave);
        f.EditarCuadroE(false, 1);
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(912));
    {
        ModalDriver d;
        d.expect(linea("100", "50", "50", "80", "12345678Z"), ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_FALSE(habilitada(&f, "ID_Guardar"));
    // One header, 4 Cuadro E plus 3 other product rows, 5 master types and the single line.
    EXPECT_EQ(filas(3), (QList<int>{1, 7, 5, 1}));
    EXPECT_EQ(valor("SELECT ID_NIDPB || ' ' || TX_CIFNIF || ' ' || NU_CAMP || ' ' || TX_LUGAR || ' ' || TX_REGISTRO "
                    "FROM VORND_DECL_PRODUCCION WHERE ID_SECPRODUCCION = 3")
                  .str(),
              "2 12345678Z 2030 Llano R-1");
    // The declarant's line: its NIF, "DECLARANTE" and the producer's province.
    EXPECT_EQ(valor("SELECT TX_CIFNIF || ' ' || TX_PROVEEDOR || ' ' || CD_PROVINCIA || ' ' || NU_SUPERFICIE || ' ' || "
                    "IFNULL(ID_SECREFERENCIA, 'nulo') FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECPRODUCCION = 3")
                  .str(),
              "12345678Z DECLARANTE 38 2.5 nulo");
    EXPECT_EQ(valor("SELECT NU_VHLTINTO FROM VORNR_DECL_PROD_PRODUCTOS WHERE ID_SECPRODUCCION = 3 AND "
                    "ID_TIPO_PRODUCTO = 901")
                  .toDouble(),
              10.5);

    // Displayed again from the table, it reads as it was typed.
    irA(f.ListaEntradas(), "id_secproduccion", "1");
    // Moving away and back reloads 3 from the tables.
    irA(f.ListaEntradas(), "id_secproduccion", "3");
    EXPECT_EQ(f.TX_CIFNIF->text(), "12345678Z");
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "06/00034");
    EXPECT_EQ(f.FH_FIRMA->date(), QDate(2031, 2, 3));
    EXPECT_EQ(grid(f, kCuadroE)->TextMatrix(1, colE::VTotal), "12,50");
    // The yield column equals the line's 80, and Cuadro C gives 200 / 2,50 = 80,0.
    EXPECT_EQ(maestro(f, "912"), (QStringList{"100,00", "50,00", "50,00", "80,0", "2,50"}));
    EXPECT_EQ(cuadroC(f, "912"), (QStringList{"200,00", "2,50", "80,0"}));
    EXPECT_FALSE(f.cboNU_CAMP->isEnabled());
    EXPECT_FALSE(f.cboBodega->isEnabled());

    // Saved again with a changed line: updated in place, no second copy.
    tabs(f)->setCurrentIndex(4);
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(912));
    {
        ModalDriver d;
        d.expect(
            [](QWidget* w) {
                auto* dlg = qobject_cast<frmDetalleCuadroB*>(w);
                dlg->NU_HLBLANCO->setText("130");
                dlg->btnAceptar->click();
            },
            ModalDriver::Finish::Leave);
        // Grid row 1 is the declaration's only line.
        f.EditarLinea(1);
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    herramienta(&f, "ID_Guardar");
    // Same counts, so the line was updated in place; its area is (100 + 50 + 130) / 80 = 3,5.
    EXPECT_EQ(filas(3), (QList<int>{1, 7, 5, 1}));
    EXPECT_EQ(valor("SELECT NU_SUPERFICIE FROM VORND_DECL_PROD_3A_DETALLE WHERE ID_SECPRODUCCION = 3").toDouble(), 3.5);
}

TEST_F(ProduccionTest, SaveFailingHalfWayStoresNothingAndStaysDirty) {
    frmDeclaracionProduccion f;
    f.show();
    nueva(f, 2, "12345678Z");
    escribir(f.TX_LUGAR, "Llano");
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(912));
    {
        ModalDriver d;
        d.expect(linea("1", "0", "0", "1"), ModalDriver::Finish::Leave);
        f.btnNuevoProd->click();
        ASSERT_FALSE(d.failed()) << d.failureText();
    }
    // The lines are the last step: header, Cuadro E and master go before them.
    sql("CREATE TRIGGER falla BEFORE INSERT ON VORND_DECL_PROD_3A_DETALLE BEGIN SELECT RAISE(ABORT, 'disco lleno'); "
        "END;");
    // Counts taken before the save, to compare after the failure.
    const QList<int> antes{contar("VORND_DECL_PRODUCCION"), contar("VORNR_DECL_PROD_PRODUCTOS"),
                           contar("VORND_DECL_PROD_3A"), contar("VORND_DECL_PROD_3A_DETALLE")};
    herramienta(&f, "ID_Guardar");
    ASSERT_EQ(mensajes().size(), 1);
    // The message names the procedure, and the database's reason follows.
    EXPECT_TRUE(mensajes()[0].startsWith("Error al guardar. Procedimento: guardarDatos")) << mensajes()[0].toStdString();
    EXPECT_TRUE(mensajes()[0].contains("disco lleno"));
    // The header, Cuadro E and master writes made before the failing lines are undone too.
    EXPECT_EQ((QList<int>{contar("VORND_DECL_PRODUCCION"), contar("VORNR_DECL_PROD_PRODUCTOS"),
                          contar("VORND_DECL_PROD_3A"), contar("VORND_DECL_PROD_3A_DETALLE")}),
              antes);
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    // The entry stays new, so the retry inserts everything again.
    EXPECT_TRUE(f.Nuevo());
    EXPECT_EQ(f.TX_LUGAR->text(), "Llano");

    // Once the fault is gone the same entry saves whole.
    sql("DROP TRIGGER falla");
    fake->clearRecords();
    herramienta(&f, "ID_Guardar");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    EXPECT_EQ(filas(3), (QList<int>{1, 7, 5, 1}));

    // A stored declaration whose save fails keeps its stored rows as they were.
    completarLineas();
    irA(f.ListaEntradas(), "id_secproduccion", "1");
    tabs(f)->setCurrentIndex(4);
    f.cboMaestroIIIA->setCurrentIndex(f.cboMaestroIIIA->findData(912));
    f.grdProdCuadroB->setFilaActual(1);
    f.btnBorrarProd->click();
    sql("CREATE TRIGGER falla BEFORE DELETE ON VORND_DECL_PROD_3A_DETALLE BEGIN SELECT RAISE(ABORT, 'bloqueo'); "
        "END;");
    fake->clearRecords();
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes().size(), 1);
    // Declaration 1 keeps all four counts as seeded.
    EXPECT_EQ(filas(1), (QList<int>{1, 4, 3, 23}));
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    sql("DROP TRIGGER falla");
    f.LimpiarModificado();
}

TEST_F(ProduccionTest, PrintingShowsTheThreePrintedFormsInTurn) {
    frmDeclaracionProduccion f;
    f.show();
    // imprimir returns each printed form's title and sheet count; all three forms must show at
    // least one sheet.
    const auto vistos = imprimir(&f, 3);
    ASSERT_EQ(vistos.size(), 3u);
    for (const auto& [titulo, hojas] : vistos) EXPECT_GE(hojas, 1) << titulo.toStdString();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
}

TEST_F(ProduccionTest, DeleteRemovesTheDeclarationWithAllItsRows) {
    frmDeclaracionProduccion f;
    f.show();
    EXPECT_TRUE(habilitada(&f, "ID_Imprimir"));
    // No leaves every row in place.
    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::No);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(filas(1), (QList<int>{1, 4, 3, 23}));

    fake->expectQuestion("¿Está seguro que quiere eliminar la entrada?", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(filas(1), (QList<int>{0, 0, 0, 0}));
    // Declaration 2's rows are untouched, and the form moves to entry 2.
    EXPECT_EQ(filas(2), (QList<int>{1, 2, 2, 3}));
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secproduccion"), QStringList{"2"});
    EXPECT_EQ(f.ID_SECPRODUCCION->text(), "2");

    fake->expectQuestion("¿Está seguro", Answer::Yes);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(contar("VORND_DECL_PROD_3A_DETALLE") + contar("VORND_DECL_PROD_3A") + contar("VORNR_DECL_PROD_PRODUCTOS"),
              0);
    // Nothing left: no delete, search or print, and no detail to show.
    EXPECT_FALSE(habilitada(&f, "ID_Borrar"));
    EXPECT_FALSE(habilitada(&f, "ID_Buscar"));
    EXPECT_FALSE(habilitada(&f, "ID_Imprimir"));
    EXPECT_TRUE(f.findChild<QGroupBox*>("fraDetalle")->isHidden());
    // Borrar is forced on to reach the form's own check for an empty list.
    f.findChild<QAction*>("ID_Borrar")->setEnabled(true);
    herramienta(&f, "ID_Borrar");
    EXPECT_EQ(mensajes(), QStringList{"No existen entradas para borrar"});
}

TEST_F(ProduccionTest, IncompleteLinesStopTheSave) {
    frmDeclaracionProduccion f;
    f.show();
    // Line 12 of 913 has no designation.
    tabs(f)->setCurrentIndex(3);
    f.TX_LUGAR->setText("Malvera");
    f.MarcarModificado();
    herramienta(&f, "ID_Guardar");
    EXPECT_EQ(mensajes(), QStringList{"Hay datos incompletos para el detalle del tipo de producto Mosto comprado. \n"
                                      "Debe introducir Denominación Comunitaria.\n"});
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    f.LimpiarModificado();
}

TEST_F(ProduccionTest, LookUpsChooseWineryAndProducerByKey) {
    frmDeclaracionProduccion f;
    f.show();
    herramienta(&f, "ID_InsertarNuevo");
    fake->expectQuestion("campaña 2030", Answer::Yes);
    campana(f, "2030");
    // Picks the look-up row whose column holds the key, as a double click does.
    const auto fila = [](const QString& columna, const QString& clave) {
        return [=](QWidget* w) {
            auto* g = w->findChild<ui::ListGrid*>("grdLook");
            for (int r : g->rowsModel()->sourceRowsInOrder())
                if (g->value(r, columna).str() == clave) g->setCurrentRow(r);
            qobject_cast<frmLookUp*>(w)->SetDatos(g);
        };
    };
    ModalDriver d;
    d.expect(fila("Código", "2"), ModalDriver::Finish::Leave);
    f.btnBuscarBodegas->click();
    EXPECT_EQ(f.cboBodega->currentData().toInt(), 2);
    EXPECT_EQ(f.ID_NIDPB->text(), "2");
    EXPECT_EQ(f.CD_NUMERO_KEV->text(), "06/00034");
    // A key with an apostrophe.
    fake->expectQuestion("Bodega 06/00034 y el Productor O'Neill ¿Desea continuar?", Answer::Yes);
    d.expect(fila("CIFNIF", "O'Neill"), ModalDriver::Finish::Leave);
    f.btnBuscarPropietario->click();
    ASSERT_FALSE(d.failed()) << d.failureText();
    EXPECT_EQ(f.TX_CIFNIF->text(), "O'Neill");
    EXPECT_EQ(f.cboPropietario->currentData().toString(), "O'Neill");
    EXPECT_TRUE(habilitada(&f, "ID_Guardar"));
    // With winery and producer both chosen, the winery look-up locks.
    EXPECT_FALSE(f.btnBuscarBodegas->isEnabled());
    f.LimpiarModificado();
}

TEST_F(ProduccionTest, CampaignFilterOfTheSearchDialogReloadsTheList) {
    sql("UPDATE VORND_DECL_PRODUCCION SET NU_CAMP = 2029 WHERE ID_SECPRODUCCION = 2");
    frmDeclaracionProduccion f;
    f.show();
    // The filter fields are set directly and the list reloaded without the search dialog.
    f.bFiltrar = true;
    f.nFiltroNuCamp = 2029;
    f.cargaJgrDeclaraciones();
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secproduccion"), QStringList{"2"});
    EXPECT_EQ(f.ID_SECPRODUCCION->text(), "2");
    f.nFiltroNuCamp = 2028;
    f.cargaJgrDeclaraciones();
    // 2028 lists nothing, yet search stays enabled so the filter can be removed.
    EXPECT_TRUE(claves(f.ListaEntradas(), "id_secproduccion").isEmpty());
    // A filter that lists nothing can still be taken off.
    EXPECT_TRUE(habilitada(&f, "ID_Buscar"));
    EXPECT_FALSE(habilitada(&f, "ID_Imprimir"));
    f.bFiltrar = false;
    f.cargaJgrDeclaraciones();
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secproduccion"), (QStringList{"1", "2"}));
    // With the filter off, both entries return and the detail, delete and print come back.
    EXPECT_FALSE(f.findChild<QGroupBox*>("fraDetalle")->isHidden());
    EXPECT_TRUE(habilitada(&f, "ID_Borrar"));
    EXPECT_TRUE(habilitada(&f, "ID_Imprimir"));
}

TEST_F(ProduccionTest, CommandOpensTheFormAndPrintChecksTheList) {
    RegistrarComandosPrograma();
    {
        ModalDriver driver;
        // The menu command opens the form as the one modal the driver sees.
        driver.expect({}, ModalDriver::Finish::Reject);
        EXPECT_TRUE(ComandosMenu::Ejecutar("ID_Declaracion_Pro"));
        ASSERT_FALSE(driver.failed()) << driver.failureText();
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].objectName, "frmDeclaracionProduccion");
        EXPECT_EQ(driver.seen()[0].windowTitle, "Declaración de Producción (Anexos II y III)");
    }
    // All declarations removed, so print starts disabled; forcing it on reaches the form's own
    // message.
    sql("DELETE FROM VORND_DECL_PROD_3A_DETALLE; DELETE FROM VORND_DECL_PROD_3A; DELETE FROM VORNR_DECL_PROD_PRODUCTOS; "
        "DELETE FROM VORND_DECL_PRODUCCION");
    frmDeclaracionProduccion f;
    f.show();
    EXPECT_FALSE(habilitada(&f, "ID_Imprimir"));
    f.findChild<QAction*>("ID_Imprimir")->setEnabled(true);
    herramienta(&f, "ID_Imprimir");
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar alguna solicitud para imprimir"});
}

// The first declaration saved is the entry on screen and its list row: it prints at once.
TEST_F(ProduccionTest, TheFirstDeclarationSavedPrintsWithoutATabChange) {
    sql("DELETE FROM VORND_DECL_PROD_3A_DETALLE; DELETE FROM VORND_DECL_PROD_3A; DELETE FROM VORNR_DECL_PROD_PRODUCTOS; "
        "DELETE FROM VORND_DECL_PRODUCCION");
    frmDeclaracionProduccion f;
    f.show();
    EXPECT_FALSE(usuario::BotonHerramienta(&f, "ID_Imprimir")->isEnabled());
    nueva(f, 2, "12345678Z");
    usuario::Teclear(f.TX_LUGAR, "Llano");
    ASSERT_TRUE(usuario::PulsarHerramienta(&f, "ID_Guardar"));
    ASSERT_TRUE(mensajes().isEmpty()) << mensajes().join("\n").toStdString();
    ASSERT_EQ(contar("VORND_DECL_PRODUCCION"), 1);
    // The new entry is the only list row and matches the number shown, so print, delete and search
    // enable without a tab change.
    EXPECT_EQ(claves(f.ListaEntradas(), "id_secproduccion"), QStringList{f.ID_SECPRODUCCION->text()});
    for (const char* k : {"ID_Imprimir", "ID_Borrar", "ID_Buscar"})
        EXPECT_TRUE(usuario::BotonHerramienta(&f, k)->isEnabled()) << k;
}

} // namespace
