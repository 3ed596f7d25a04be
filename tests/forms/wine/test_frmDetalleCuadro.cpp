/*
 * Tests two detail dialogs of the wine production declaration against a small host that hands out
 * three editable grids by name and a declarant NIF. frmDetalleCuadroE edits one row of either the
 * E grid or the other-products grid, chosen by the flag given to Editar, and writes it back only
 * on Aceptar. frmDetalleCuadroB fills or edits a line of the B grid, runs its field checks on
 * Aceptar, and can take a receipt through an injected callback. The fixture's fake answers
 * questions and collects the messages shown, and sql runs statements on the test database.
 */
#include "BaseFormVino.h"

#include "forms/register/cRejillaEditable.h"
#include "forms/wine/frmDeclaracionProduccionRejillas.h"
#include "forms/wine/frmDetalleCuadroB.h"
#include "forms/wine/frmDetalleCuadroE.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace rejillasProduccion;
using ui::Answer;

namespace {

// The least a form gives the two dialogs: the grids by name and the declaring producer.
class Anfitrion : public LlamadorCuadroB {
public:
    // Each grid gets as many blank columns as its column enum declares, so rows added here and by
    // the dialogs have the width the dialogs index into.
    Anfitrion() {
        QList<ColumnaRejilla> e, o, b;
        for (int c = 0; c < colE::Columnas; ++c) e << ColumnaRejilla{};
        for (int c = 0; c < colO::Columnas; ++c) o << ColumnaRejilla{};
        for (int c = 0; c < colB::Columnas; ++c) b << ColumnaRejilla{};
        cuadroE.setColumnas(e);
        otros.setColumnas(o);
        lineas.setColumnas(b);
    }
    // Returns the grid for each name the dialogs ask for; any other name gives nullptr.
    cRejillaEditable* RejillaDetalle(const QString& nombre) override {
        if (nombre == kCuadroE) return &cuadroE;
        if (nombre == kOtrosProductos) return &otros;
        if (nombre == kCuadroB) return &lineas;
        return nullptr;
    }
    // The fixed NIF is what a line takes when the user accepts the declarant's data.
    QString NifDeclarante() const override { return nif; }

    cRejillaEditable cuadroE, otros, lineas;
    QString nif = "12345678Z";
};

class DetalleCuadroTest : public FormVinoTest {
protected:
    // Google Test builds a new fixture for each test, so every test starts with empty grids.
    Anfitrion anfitrion;
};

// Row 0 is the header, so the rows added here are row 1 of each grid.
TEST_F(DetalleCuadroTest, CuadroEWritesTheVolumesOfItsMode) {
    anfitrion.cuadroE.AgregarFila({"901", "Vino con DOP", "1,00", "", "", "", "", "", "", "", "", "7"});
    anfitrion.otros.AgregarFila({"902", "Mosto Concentrado", "3,00", "", "8"});
    {
        frmDetalleCuadroE d(anfitrion);
        // With false, Editar opens row 1 of the E grid and shows its product name.
        ASSERT_TRUE(d.Editar(false, 1));
        EXPECT_EQ(d.txtProducto->text(), "Vino con DOP");
        d.txtMostoRosado->setText("2,5");
        d.txtMostoBlanco->setText("0.25");
        // The total adds the two musts, 2,5 + 0.25 = 3,75, so a dot is also read as a decimal
        // separator.
        EXPECT_EQ(d.txtMostoTotal->text(), "3,75");
        // The stray letter is rejected by the field and only the digit stays.
        QTest::keyClicks(d.txtVinoTinto, "4x");
        EXPECT_EQ(d.txtVinoTinto->text(), "4");
        d.btnAceptar->click();
    }
    // Edited amounts come back with two decimals, and untouched wine columns come back as 0,00.
    // The wine total is 4,00 from red alone. The code, name, first amount and last column keep
    // their values.
    EXPECT_EQ(anfitrion.cuadroE.Fila(1), (QStringList{"901", "Vino con DOP", "1,00", "2,50", "0,25", "", "3,75", "4,00",
                                                      "0,00", "0,00", "4,00", "7"}));
    {
        frmDetalleCuadroE d(anfitrion);
        // With true, the other-products grid is edited: the must and wine fields are hidden, and
        // red must shows the row's hectolitres.
        ASSERT_TRUE(d.Editar(true, 1));
        EXPECT_FALSE(d.txtMostoRosado->isVisibleTo(&d));
        EXPECT_FALSE(d.txtVinoTinto->isVisibleTo(&d));
        EXPECT_EQ(d.txtMostoTinto->text(), "3,00");
        d.txtMostoTinto->setText("12,3");
        d.btnAceptar->click();
    }
    EXPECT_EQ(anfitrion.otros.Fila(1), (QStringList{"902", "Mosto Concentrado", "12,30", "", "8"}));
    // "Salir" leaves the row alone; the header row is no entry.
    {
        frmDetalleCuadroE d(anfitrion);
        ASSERT_TRUE(d.Editar(true, 1));
        d.txtMostoTinto->setText("99");
        d.btnSalir->click();
        // Asking for the header row fails.
        EXPECT_FALSE(d.Editar(false, 0));
    }
    EXPECT_EQ(anfitrion.otros.TextMatrix(1, colO::Hectolitros), "12,30");
}

// Across six Aceptar clicks the checks report five messages in this order. The dialog stays
// visible, and nothing reaches the lines grid until every check passes.
TEST_F(DetalleCuadroTest, ProductChecksComeInOrderAndKeepTheDialogOpen) {
    frmDetalleCuadroB d(anfitrion, {});
    d.setCampana(2030);
    d.NuevoRegistro(true);
    d.setIdSecProduccion(5);
    d.setIdTipoProducto(912);
    d.show();
    EXPECT_TRUE(d.opSocioProveedor->isChecked());
    // The last two vineyard types of the campaign are for receipts only.
    EXPECT_EQ(d.cboTipoVinedo->count(), 2);
    EXPECT_EQ(d.NU_SUPERFICIE->text(), "0,00");
    // Amounts take digits and two decimals only; a NIF only letters and digits.
    QTest::keyClicks(d.NU_HLTINTO, "1a2-,5x67");
    EXPECT_EQ(d.NU_HLTINTO->text(), "12,56");
    QTest::keyClicks(d.TX_CIFNIF, "B-12 'x");
    EXPECT_EQ(d.TX_CIFNIF->text(), "B12x");
    d.TX_CIFNIF->clear();
    d.NU_HLTINTO->setText("100");
    d.NU_HLROSADO->setText("50");
    d.NU_HLBLANCO->setText("50");
    d.NU_RENDIMIENTO->setText("80");
    // The surface is the sum of the hectolitres over the yield: (100 + 50 + 50) / 80 = 2,5.
    EXPECT_EQ(d.NU_SUPERFICIE->text(), "2,50");
    d.NU_RENDIMIENTO->setText("0");
    // A yield of zero gives a surface of zero instead of a division.
    EXPECT_EQ(d.NU_SUPERFICIE->text(), "0,00");

    d.btnAceptar->click();
    d.cboDenomComuni->setCurrentIndex(d.cboDenomComuni->findData(1));
    d.btnAceptar->click();
    d.cboTipoVinedo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which only user action sends, so the signal is
    // raised by hand.
    emit d.cboTipoVinedo->activated(1);
    d.TX_CIFNIF->setText("12345678A");
    d.btnAceptar->click();
    d.TX_CIFNIF->clear();
    // An empty NIF makes the dialog ask whether to copy the declarant's data. Answering No leaves
    // the line without a supplier.
    fake->expectQuestion("¿Desea volcar la información del declarante?", Answer::No);
    d.btnAceptar->click();
    d.TX_CIFNIF->setText("B12345674");
    // setText does not emit editingFinished, so the NIF's handler is triggered by hand.
    emit d.TX_CIFNIF->editingFinished();
    d.btnAceptar->click();
    d.TX_PROVEEDOR->setText("Socio");
    d.btnAceptar->click();
    EXPECT_EQ(mensajes(), (QStringList{
                              "El campo Denominación Comunitaria debe estar relleno. Debe introducir Denominación "
                              "Comunitaria.",
                              "El campo Tipo de Viñedo debe estar relleno. Debe introducir Tipo de Viñedo.",
                              "El campo N.I.F./C.I.F. no cumple el algoritmo.",
                              "El campo Proveedor debe estar relleno. Debe introducir Proveedor.",
                              "El campo Provincia debe estar relleno. Debe introducir Provincia.",
                          }));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(anfitrion.lineas.FilasDatos(), 0);

    // An empty NIF answered Yes takes the declarant's data.
    d.TX_CIFNIF->clear();
    // Answering Yes fills the NIF and supplier from the declarant, which passes the last checks
    // and closes the dialog.
    fake->expectQuestion("¿Desea volcar la información del declarante?", Answer::Yes);
    d.btnAceptar->click();
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(anfitrion.lineas.FilasDatos(), 1);
    const QStringList f = anfitrion.lineas.Fila(1);
    // Declaration and type come from setIdSecProduccion(5) and setIdTipoProducto(912).
    EXPECT_EQ(f[colB::Declaracion], "5");
    EXPECT_EQ(f[colB::Tipo], "912");
    EXPECT_EQ(f[colB::Nif], "12345678Z");
    EXPECT_EQ(f[colB::Proveedor], "DECLARANTE");
    EXPECT_EQ(f[colB::CodProvincia], "38");
    EXPECT_EQ(f[colB::CodProd], "1");
    EXPECT_EQ(f[colB::Vinedo], "921");
    EXPECT_EQ(f[colB::Superficie], "0,00");
    // No receipt was chosen, so the reference id stays empty.
    EXPECT_EQ(f[colB::IdSecReferencia], "");
}

TEST_F(DetalleCuadroTest, AFailingReceiptCountNamesTheButtonAndTheCheck) {
    // The callback must stay unused, because counting the available receipts fails first.
    frmDetalleCuadroB d(anfitrion, [](cDestinoJustificante&, int32_t, const std::vector<int32_t>&, QWidget*) {
        ADD_FAILURE() << "no list of receipts when they cannot be counted";
    });
    d.setCampana(2030);
    d.NuevoRegistro(false);
    d.show();
    d.opJustificante->click();
    // Hiding the detail table makes the count query fail. The table is restored before the message
    // is checked.
    sql("ALTER TABLE VORND_DECL_PROD_3A_DETALLE RENAME TO aparte");
    d.btnJustificantes->click();
    sql("ALTER TABLE aparte RENAME TO VORND_DECL_PROD_3A_DETALLE");
    ASSERT_EQ(mensajes().size(), 1);
    // The message starts with the click handler's procedure, then the failing check's.
    EXPECT_TRUE(mensajes()[0].startsWith("Error al seleccionar justificantes. Procedimento: btnJustificantes_Click\n"
                                         "Error al Comprobar justificantes disponibles. Procedimento: "
                                         "comprobarExistJustificantesDisponibles\n"))
        << mensajes()[0].toStdString();
}

TEST_F(DetalleCuadroTest, ReceiptModeAndEditingKeepTheLinesKeys) {
    anfitrion.lineas.AgregarFila({"1", "912", "Mosto de uva", "44", "", "2", "1,00", "2,00", "3,00", "12,0", "0,50",
                                  "921", "Proveedor", "B12345674", "", "Almérida", "6", "17", "2", "", ""});
    // vistos keeps the ids the dialog passes to the callback as its third argument.
    std::vector<int32_t> vistos;
    int llamadas = 0;
    frmDetalleCuadroB d(anfitrion, [&](cDestinoJustificante& destino, int32_t, const std::vector<int32_t>& ex,
                                       QWidget*) {
        ++llamadas;
        vistos = ex;
        destino.limpiarDatosJustificante();
        destino.setJustificante(4, 5004);
        destino.setRendimiento(70);
        destino.setPropietarios("B12345674", "Viticultores Unidos");
        destino.actualizarDatosCuadroB();
    });
    // Adds the receipt record that the callback's setJustificante(4, 5004) refers to.
    sql("INSERT INTO VORND_DECL_PROD_3B VALUES (4, 2030, 5004, 'B12345674', 2, '30', 6, 921, 70, "
        "'2030-10-05 00:00:00', 'Llano', 9);");
    d.setCampana(2030);
    d.NuevoRegistro(false);
    ASSERT_TRUE(d.editado(1));
    d.setValoresProducto("1,00", "2,00", "3,00", "0,50");
    d.setDenominacionComunitaria(2);
    d.setIdTipoProductoB(921);
    d.setFiltroJustificantes({7});
    d.show();
    // Without a receipt, a cooperative member's line.
    EXPECT_TRUE(d.opSocioProveedor->isChecked());
    EXPECT_FALSE(d.btnJustificantes->isVisibleTo(&d));

    d.opJustificante->click();
    EXPECT_TRUE(d.TX_CIFNIF->isReadOnly());
    EXPECT_EQ(d.lblNif->text(), "NIF Proveedor");
    d.btnAceptar->click();
    // In receipt mode Aceptar needs a receipt number first.
    EXPECT_EQ(mensajes(), QStringList{"El campo Nº Justificante debe estar relleno. Debe introducir Nº Justificante."});
    d.btnJustificantes->click();
    EXPECT_EQ(llamadas, 1);
    // The filter set before showing reaches the callback unchanged.
    EXPECT_EQ(vistos, std::vector<int32_t>{7});
    EXPECT_EQ(d.NU_REFERENCIA->text(), "5004");
    EXPECT_FALSE(d.cboDenomComuni->isEnabled()) << "the receipt gives the designation";
    // The receipt's yield of 70 gives (1 + 2 + 3) / 70 ≈ 0,086, shown as 0,09.
    EXPECT_EQ(d.NU_SUPERFICIE->text(), "0,09");
    d.btnAceptar->click();
    const QStringList f = anfitrion.lineas.Fila(1);
    EXPECT_EQ(f[colB::Referencia], "5004");
    EXPECT_EQ(f[colB::IdSecReferencia], "4");
    EXPECT_EQ(f[colB::Proveedor], "Viticultores Unidos");
    EXPECT_EQ(f[colB::Rendimiento], "70");
    // What the dialog does not edit stays: keys, sequence and declaration.
    EXPECT_EQ(f[colB::Secuencial], "44");
    EXPECT_EQ(f[colB::RowIdDetalle], "17");
    EXPECT_EQ(f[colB::RowId3A], "2");
    EXPECT_EQ(anfitrion.lineas.FilasDatos(), 1);

    // "Eliminar datos" drops the receipt and opens the designation again.
    frmDetalleCuadroB otro(anfitrion, {});
    otro.setCampana(2030);
    otro.setJustificante(4, 5004);
    otro.show();
    EXPECT_TRUE(otro.opJustificante->isChecked());
    otro.btnEliminarJustificantes->click();
    EXPECT_EQ(otro.NU_REFERENCIA->text(), "");
    EXPECT_EQ(otro.idSecReferencia(), 0);
    EXPECT_TRUE(otro.cboDenomComuni->isEnabled());
}

} // namespace
