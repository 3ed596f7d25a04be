/*
 * Exercises frmDetalle, the dialog that adds a row to one of five caller grids, or edits one in
 * place. The grid is chosen by tipoGrid: 1 activities (VSFlexGrid3), 2 raw materials
 * (VSFlexGrid4), 3 products (VSFlexGrid5), 4 deposits (VSFlexGrid6) and 5 product, brand and
 * packaging (grdProdEnv). The fixture registers those grids and their column formats on the
 * BaseDetalle caller, then opens the dialog as the caller would. Tests fill the generated form and
 * read the results back from the grid cells and from the messages the fake user interaction
 * records. A new row fills the trailing empty row and appends another; a duplicate or invalid
 * entry leaves the dialog open with one message.
 */
#include "BaseDetalle.h"

#include "forms/lookup/frmLookUp.h"
#include "forms/register/frmDetalle.h"
#include "platform/ui/ListGrid.h"
#include "platform/ui/testing/ModalDriver.h"

#include "ui_frmDetalle.h"

namespace {

using Kind = ui::FakeUserInteraction::Kind;

// Every grid starts with a header and one trailing empty row. That is why an untouched grid
// reports Rows() of 2 and each added row raises it by one.
class DetalleTest : public BaseDetalle {
protected:
    void SetUp() override {
        BaseDetalle::SetUp();
        // Importe writes 1234,5 as 1.234,50 while ValorCelda keeps the number. CodigoPuntos writes
        // 123456 as 00.12.34.56.
        llamador.agregar("VSFlexGrid3", {{"Actividad"}, {"Código"}, {"Cantidad", FormatoCelda::Importe}, {"Unidad de medida"}});
        llamador.agregar("VSFlexGrid4", {{"Materia"}, {"Código", FormatoCelda::CodigoPuntos}, {"Cantidad", FormatoCelda::Importe}, {"Unidad de medida"}});
        llamador.agregar("VSFlexGrid5", {{"Productos"}, {"Código", FormatoCelda::CodigoPuntos}, {"Cantidad", FormatoCelda::Importe}, {"Unidad de medida"}});
        llamador.agregar("VSFlexGrid6", {{"Clase"}, {"Volumen o Capacidad", FormatoCelda::Importe}, {"Unidad"}});
        llamador.agregar("grdProdEnv", {{"Producto"}, {"Subproducto"}, {"Marca"}, {"Envase"},
                                        {"Capacidad", FormatoCelda::DecimalComa}, {"Medida"}, {"Producción hl", FormatoCelda::DecimalComa}});
    }
    void TearDown() override {
        // frmLookUp keeps one shared instance once a search has opened it. Deleting it here keeps
        // one test's lookup out of the next.
        if (frmLookUp::Cargado()) delete &frmLookUp::Compartido();
        BaseDetalle::TearDown();
    }

    // The dialog as the caller opens it: mode and caption set, shown.
    std::unique_ptr<frmDetalle> abrir(int tipo, const QString& titulo, int fila = 0) {
        auto f = std::make_unique<frmDetalle>(llamador);
        f->tipoGrid = static_cast<int16_t>(tipo);
        f->setWindowTitle(titulo);
        if (fila > 0) {
            EXPECT_TRUE(f->Editar(fila));
        }
        f->show();
        return f;
    }
    // A new row through the dialog: item, quantity, Aceptar.
    void nueva(int tipo, const QString& titulo, const QString& item, const QString& cantidad) {
        auto f = abrir(tipo, titulo);
        elegir(f->formulario()->Combo1, item);
        f->formulario()->fpText1->setText(cantidad);
        aceptar(f.get());
    }
    // The name must be one of the grids added in SetUp.
    cRejillaEditable& rejilla(const char* n) { return *llamador.RejillaDetalle(n); }
};

TEST_F(DetalleTest, ActividadNuevaLlenaLaFilaVaciaYAnadeOtra) {
    auto f = abrir(1, "Actividades de la Industria");
    Ui::frmDetalle* u = f->formulario();
    EXPECT_EQ(u->Label1->text(), "Actividad");
    // A new entry opens with nothing chosen, the second combo hidden and the unit box read-only,
    // so only the chosen item fills the unit.
    EXPECT_EQ(u->Combo1->currentIndex(), -1);
    EXPECT_FALSE(u->Combo2->isVisible());
    EXPECT_TRUE(u->fpText2->isReadOnly());
    elegir(u->Combo1, "Sacrificio de ganado");
    EXPECT_EQ(u->fpText2->text(), "Tm/año");
    u->fpText1->setText("1234,5");
    aceptar(f.get());
    EXPECT_FALSE(f->isVisible());
    // The empty row 1 is filled and a new empty row 2 appended, so Rows goes from 2 to 3.
    EXPECT_EQ(rejilla("VSFlexGrid3").Fila(1), QStringList({"Sacrificio de ganado", "010101", "1.234,50", "Tm/año"}));
    EXPECT_EQ(rejilla("VSFlexGrid3").Rows(), 3);
    EXPECT_EQ(rejilla("VSFlexGrid3").Fila(2), QStringList({"", "", "", ""}));

    // "DESCONOCIDO" shows as no unit.
    nueva(1, "Actividades de la Industria", "Quesería", "1500");
    EXPECT_EQ(rejilla("VSFlexGrid3").Fila(2), QStringList({"Quesería", "010201", "1.500,00", ""}));
    // ValorCelda returns the number behind the formatted cell: 1500 for 1.500,00.
    EXPECT_EQ(rejilla("VSFlexGrid3").ValorCelda(2, 2).toDouble(), 1500);
    EXPECT_TRUE(fake->programMessages().isEmpty());
}

TEST_F(DetalleTest, EditarEscribeEnSuFilaYElDuplicadoSeRechaza) {
    nueva(1, "Actividades de la Industria", "Sacrificio de ganado", "10");
    nueva(1, "Actividades de la Industria", "Quesería", "20");

    // Editing keeps its own item: not a duplicate, written in place, no row added.
    auto f = abrir(1, "Actividades de la Industria", 1);
    // The cell 10,00 comes back into the box as 10.
    EXPECT_EQ(f->formulario()->fpText1->text(), "10");
    EXPECT_EQ(f->FilaEditada(), 1);
    f->formulario()->fpText1->setText("1234,56");
    aceptar(f.get());
    // Row 1 takes the new quantity and row 2 keeps 20,00. The column still ends in the empty row,
    // so no row was added.
    EXPECT_EQ(columna(rejilla("VSFlexGrid3"), 2), QStringList({"1.234,56", "20,00", ""}));
    // Accepting ends the edit.
    EXPECT_FALSE(f->Editando());

    // Taking the item of another row is refused, and the dialog stays open.
    auto g = abrir(1, "Actividades de la Industria", 2);
    elegir(g->formulario()->Combo1, "Sacrificio de ganado");
    aceptar(g.get());
    // The refused duplicate leaves the dialog visible with exactly one message, and column 0 is
    // unchanged.
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(fake->programMessages(), QStringList({"Existe ya una entrada para esa actividad"}));
    EXPECT_EQ(columna(rejilla("VSFlexGrid3"), 0), QStringList({"Sacrificio de ganado", "Quesería", ""}));

    // "Salir" writes nothing and forgets the row.
    g->formulario()->btnSalir->click();
    EXPECT_FALSE(g->isVisible());
    // Salir resets FilaEditada to 0. The grid keeps its two data rows plus the empty one.
    EXPECT_EQ(g->FilaEditada(), 0);
    EXPECT_EQ(rejilla("VSFlexGrid3").Rows(), 4);
}

TEST_F(DetalleTest, ModificarSobreLaFilaVaciaNoHaceNada) {
    nueva(1, "Actividades de la Industria", "Quesería", "5");
    frmDetalle f(llamador);
    f.tipoGrid = 1;
    f.setWindowTitle("Actividades de la Industria");
    EXPECT_FALSE(f.Editar(2)); // the trailing empty row
    // Row 0 is the header and is refused as well.
    EXPECT_FALSE(f.Editar(0));
    EXPECT_FALSE(f.editado(2));
    EXPECT_FALSE(f.Editando());
    // After the refused calls the grid still has one data row and the empty one.
    EXPECT_EQ(rejilla("VSFlexGrid3").Rows(), 3);
    EXPECT_EQ(rejilla("VSFlexGrid3").Fila(2), QStringList({"", "", "", ""}));
}

TEST_F(DetalleTest, MensajesDeComprobacion) {
    struct Caso {
        int tipo;
        const char* titulo;
        const char* item; // empty: none chosen
        const char* cantidad;
        const char* mensaje;
    };
    // Each case fails exactly one check: either no item is chosen, or an item is chosen with an
    // empty or unreadable quantity. A lone comma gets the full format message.
    const Caso casos[] = {
        {2, "Consumo Anual de Materias Primas", "", "1", "Debe seleccionar alguna materia prima"},
        {4, "Datos de los depósitos, cámaras, almacenes y silos", "", "1", "Debe seleccionar algún tipo de deposito"},
        {1, "Actividades de la Industria", "", "1", "Debe seleccionar alguna actividad"},
        {3, "Productos Obtenidos en el Ejercicio", "", "1", "Debe seleccionar algún producto obtenido"},
        {2, "Consumo Anual de Materias Primas", "Sal", "", "Debe introducir alguna cantidad"},
        {4, "Datos de los depósitos, cámaras, almacenes y silos", "Silo", ",",
         "El campo \"Cantidad\" no contiene un número válido: \",\". Escriba un número como 1.234,56, con el punto para "
         "los miles y la coma para los decimales (hasta 9 cifras enteras y 2 decimales)."},
    };
    // The records are cleared for each case, so each one expects only its own message.
    for (const Caso& c : casos) {
        fake->clearRecords();
        auto f = abrir(c.tipo, c.titulo);
        // An empty item string leaves the combo unchosen.
        if (*c.item) elegir(f->formulario()->Combo1, c.item);
        f->formulario()->fpText1->setText(c.cantidad);
        aceptar(f.get());
        EXPECT_EQ(fake->programMessages(), QStringList({c.mensaje})) << c.titulo;
        EXPECT_TRUE(f->isVisible());
    }
    // No case adds a row, so each grid still holds only the header and the empty row.
    for (const char* n : {"VSFlexGrid3", "VSFlexGrid4", "VSFlexGrid5", "VSFlexGrid6"}) EXPECT_EQ(rejilla(n).Rows(), 2);
}

TEST_F(DetalleTest, MateriasProductosYDepositos) {
    nueva(2, "Consumo Anual de Materias Primas", "Leche", "2500,5");
    EXPECT_EQ(rejilla("VSFlexGrid4").Fila(1), QStringList({"Leche", "00.12.34.56", "2.500,50", ""}));
    EXPECT_EQ(rejilla("VSFlexGrid4").ValorCelda(1, 1).toInt32(), 123456);
    nueva(3, "Productos Obtenidos en el Ejercicio", "Sal", "3");
    EXPECT_EQ(rejilla("VSFlexGrid5").Fila(1), QStringList({"Sal", "02.02.02.00", "3,00", "Kg"}));
    // Sal is already in the products grid, so this second Sal is refused with the product message.
    nueva(3, "Productos Obtenidos en el Ejercicio", "Sal", "4");
    EXPECT_EQ(fake->programMessages(), QStringList({"Existe ya una entrada para ese tipo de producto"}));
    nueva(4, "Datos de los depósitos, cámaras, almacenes y silos", "Silo", "1000000");
    // One million is written with two thousands points and two decimals.
    EXPECT_EQ(rejilla("VSFlexGrid6").Fila(1), QStringList({"Silo", "1.000.000,00", "Tm"}));
    // Rows added for the other types leave the activities grid untouched.
    EXPECT_EQ(rejilla("VSFlexGrid3").Rows(), 2);
}

TEST_F(DetalleTest, ProductosConMarcaYEnvase) {
    auto f = abrir(5, "Productos/Marcas/Envases");
    Ui::frmDetalle* u = f->formulario();
    // Type 5 shows the second combo and lets the unit be typed, up to 50 characters. The capacity
    // box takes at most 8.
    EXPECT_TRUE(u->Combo2->isVisible());
    EXPECT_FALSE(u->fpText2->isReadOnly());
    EXPECT_EQ(u->fpText2->maxLength(), 50);
    EXPECT_EQ(u->fpText1->maxLength(), 8);
    EXPECT_FALSE(u->Combo2->isEnabled());
    elegir(u->Combo1, "Vino");
    // The second combo is enabled for Vino, which offers two subproducts, and disabled again for
    // Aceite.
    EXPECT_TRUE(u->Combo2->isEnabled());
    EXPECT_EQ(u->Combo2->count(), 2);
    elegir(u->Combo1, "Aceite");
    EXPECT_FALSE(u->Combo2->isEnabled());
    elegir(u->Combo1, "Vino");
    elegir(u->Combo2, "Vino blanco");

    // The checks in order; a capacity of 1000 is refused, 999,99 is taken.
    aceptar(f.get());
    u->fpText3->setText("Ribera");
    aceptar(f.get());
    u->fpText4->setText("Botella");
    u->fpText1->setText("1000");
    aceptar(f.get());
    u->fpText1->setText("999,99");
    aceptar(f.get());
    EXPECT_EQ(fake->programMessages(),
              QStringList({"Debe introducir la marca", "Debe introducir el envase", "La capacidad debe ser menor de 1000",
                           "Debe introducir la producción en hectolitros"}));
    // None of the refused attempts added a row.
    EXPECT_EQ(rejilla("grdProdEnv").Rows(), 2);
    u->fpText2->setText("l");
    u->txtProduccion->setText("12,5");
    aceptar(f.get());
    EXPECT_FALSE(f->isVisible());
    // The DecimalComa cells keep the text as typed: 999,99 and 12,5, not 12,50.
    EXPECT_EQ(rejilla("grdProdEnv").Fila(1), QStringList({"Vino", "Vino blanco", "Ribera", "Botella", "999,99", "l", "12,5"}));

    // The key is product, subproduct, brand and packaging together.
    fake->clearRecords();
    auto g = abrir(5, "Productos/Marcas/Envases");
    elegir(g->formulario()->Combo1, "Vino");
    elegir(g->formulario()->Combo2, "Vino blanco");
    g->formulario()->fpText3->setText("Ribera");
    g->formulario()->fpText4->setText("Botella");
    g->formulario()->txtProduccion->setText("1");
    aceptar(g.get());
    // All four key fields match row 1, so the entry is refused. Changing only the packaging is
    // enough to make it new.
    EXPECT_EQ(fake->programMessages(), QStringList({"Existe ya una entrada para ese producto"}));
    g->formulario()->fpText4->setText("Garrafa");
    aceptar(g.get());
    EXPECT_EQ(columna(rejilla("grdProdEnv"), 3), QStringList({"Botella", "Garrafa", ""}));

    // Editing brings every cell back.
    auto h = abrir(5, "Productos/Marcas/Envases", 1);
    EXPECT_EQ(h->formulario()->Combo2->currentText(), "Vino blanco");
    EXPECT_EQ(h->formulario()->fpText1->text(), "999,99");
    EXPECT_EQ(h->formulario()->txtProduccion->text(), "12,5");
    h->formulario()->txtProduccion->setText("13");
    aceptar(h.get());
    // Only row 1's production changes, to 13. Row 2 keeps 1.
    EXPECT_EQ(columna(rejilla("grdProdEnv"), 6), QStringList({"13", "1", ""}));
}

TEST_F(DetalleTest, BusquedaAlfabeticaEligeElElemento) {
    auto f = abrir(4, "Datos de los depósitos, cámaras, almacenes y silos");
    // The expectation must be queued before the search button opens the lookup modally.
    ui::ModalDriver driver;
    QString titulo;
    driver.expect(
        [&](QWidget* d) {
            titulo = d->windowTitle();
            // The modal is the shared frmLookUp. Selecting row 1 of its grid and calling SetDatos
            // hands that row back to the detail dialog.
            auto* l = static_cast<frmLookUp*>(d);
            auto* g = ui::ModalDriver::find<ui::ListGrid>(d, "grdLook");
            g->setCurrentRow(1);
            l->SetDatos(g);
        },
        ui::ModalDriver::Finish::Leave);
    f->formulario()->btnBuscarMateria->click();
    ASSERT_FALSE(driver.failed()) << driver.failureText();
    // For type 4 the lookup opens with the deposit-types title.
    EXPECT_EQ(titulo, "Consulta Tipos Depositos");
    EXPECT_EQ(f->formulario()->Combo1->currentText(), "Silo");
    // The lookup's choice sets the combo, and that choice sets the unit Tm.
    EXPECT_EQ(f->formulario()->fpText2->text(), "Tm");
}

} // namespace
