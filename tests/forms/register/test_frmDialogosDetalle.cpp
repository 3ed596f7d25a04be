/*
 * Covers four more detail dialogs that a caller opens to fill its grids. frmConsumo picks its grid
 * from the window title, and frmDetalle2 adds declarative texts read from VORND_DECLARATIVAS.
 * frmInstalacion keeps installation orders in step and asks the caller for totals, and frmBalsa
 * checks ponds field by field and proposes their number. Each fixture registers the grids and
 * their column formats on the BaseDetalle caller, fills the generated form and presses Aceptar.
 * Results are read from the grid cells, from the fake's recorded messages and, for installations,
 * from the caller's count of totals requests. When a test needs a mode, Nueva or Editar is called
 * before show.
 */
#include "BaseDetalle.h"

#include "forms/register/frmBalsa.h"
#include "forms/register/frmConsumo.h"
#include "forms/register/frmDetalle2.h"
#include "forms/register/frmInstalacion.h"

#include "ui_frmBalsa.h"
#include "ui_frmConsumo.h"
#include "ui_frmDetalle2.h"
#include "ui_frmInstalacion.h"

#include <QDate>
#include <QRadioButton>

namespace {

// --- frmConsumo ---------------------------------------------------------------------------------

class ConsumoTest : public BaseDetalle {
protected:
    void SetUp() override {
        BaseDetalle::SetUp();
        // Both grids have the same columns, so only the dialog's title decides which one a row
        // goes to.
        for (const char* n : {"VSFlexGrid1", "VSFlexGrid2"})
            llamador.agregar(n, {{"Materia"}, {"Cantidad", FormatoCelda::Importe}, {"Ud."}});
    }
    // An empty item leaves the combo unchosen, which is the case the first message checks.
    std::unique_ptr<frmConsumo> abrir(const QString& titulo, const QString& item, const QString& cantidad) {
        auto f = std::make_unique<frmConsumo>(llamador);
        f->setWindowTitle(titulo);
        f->show();
        if (!item.isEmpty()) elegir(f->formulario()->Combo1, item);
        f->formulario()->fpText1->setText(cantidad);
        return f;
    }
};

TEST_F(ConsumoTest, ElTituloEligeLaRejilla) {
    auto f = abrir("Consumo Anual de Materias Primas", "Ganado bovino", "1500");
    // Choosing Ganado bovino fills the unit Tm.
    EXPECT_EQ(f->formulario()->fpText2->text(), "Tm");
    aceptar(f.get());
    auto g = abrir("Productos Obtenidos en el Ejercicio", "Leche", "0,5");
    EXPECT_EQ(g->formulario()->fpText2->text(), ""); // DESCONOCIDA
    aceptar(g.get());
    // Materias go to VSFlexGrid1 and productos to VSFlexGrid2. Each grid gains one data row and a
    // new empty one.
    EXPECT_EQ(llamador.RejillaDetalle("VSFlexGrid1")->Fila(1), QStringList({"Ganado bovino", "1.500,00", "Tm"}));
    EXPECT_EQ(llamador.RejillaDetalle("VSFlexGrid2")->Fila(1), QStringList({"Leche", "0,50", ""}));
    EXPECT_EQ(llamador.RejillaDetalle("VSFlexGrid1")->Rows(), 3);
    EXPECT_EQ(llamador.RejillaDetalle("VSFlexGrid2")->Rows(), 3);
}

TEST_F(ConsumoTest, MensajesYEdicion) {
    struct Caso {
        const char* titulo;
        const char* item;
        const char* cantidad;
        const char* mensaje;
    };
    // Sal is seeded in both grids so the last two cases hit the duplicate checks. Each temporary
    // dialog is destroyed at the end of its statement.
    abrir("Consumo Anual de Materias Primas", "Sal", "1")->formulario()->btnAceptar->click();
    abrir("Productos Obtenidos en el Ejercicio", "Sal", "1")->formulario()->btnAceptar->click();
    const Caso casos[] = {
        {"Consumo Anual de Materias Primas", "", "1", "Debe seleccionar alguna materia prima"},
        {"Productos Obtenidos en el Ejercicio", "", "1", "Debe seleccionar algun producto obtenido"},
        {"Productos Obtenidos en el Ejercicio", "Leche", "", "Debe introducir alguna cantidad"},
        {"Consumo Anual de Materias Primas", "Sal", "2", "Existe ya una entrada para ese tipo de materia prima"},
        {"Productos Obtenidos en el Ejercicio", "Sal", "2", "Existe ya una entrada para ese tipo de producto"},
    };
    for (const Caso& c : casos) {
        fake->clearRecords();
        auto f = abrir(c.titulo, c.item, c.cantidad);
        aceptar(f.get());
        // Every refused case leaves the dialog open with its single message.
        EXPECT_EQ(fake->programMessages(), QStringList({c.mensaje})) << c.mensaje;
        EXPECT_TRUE(f->isVisible());
    }

    // Editing hands over the quantity as the box reads it and keeps the row's own item.
    llamador.RejillaDetalle("VSFlexGrid1")->EscribirFila(1, {"Sal", "1.234,50", "Kg"});
    frmConsumo f(llamador);
    f.setWindowTitle("Consumo Anual de Materias Primas");
    EXPECT_FALSE(f.Editar(2)); // the empty row
    ASSERT_TRUE(f.Editar(1));
    EXPECT_EQ(f.formulario()->fpText1->text(), "1234,5");
    f.show();
    f.formulario()->fpText1->setText("1500");
    aceptar(&f);
    // The edit replaces Sal's quantity in place, leaving one data row and the empty one.
    EXPECT_EQ(columna(*llamador.RejillaDetalle("VSFlexGrid1"), 1), QStringList({"1.500,00", ""}));
}

// --- frmDetalle2 --------------------------------------------------------------------------------

TEST_F(BaseDetalle, Detalle2AnadeDeclarativasSinRepetir) {
    // The table is replaced by three rows. The third differs in its fourth value, and the combo
    // offers only the other two.
    sql("DELETE FROM VORND_DECLARATIVAS;"
        "INSERT INTO VORND_DECLARATIVAS VALUES (1, 'Declaro que la industria cumple la normativa sanitaria vigente',"
        " '01', '1A', 1, '2000-01-01 00:00:00', NULL),"
        " (2, 'Declaro que los datos son ciertos', '01', '1A', 2, '2000-01-01 00:00:00', NULL),"
        " (3, 'De otro anexo', '01', '1', 1, '2000-01-01 00:00:00', NULL);");
    cRejillaEditable& r = llamador.agregar("VSFlexGrid1", {{"Declarativa"}});
    auto abrir = [&] {
        auto f = std::make_unique<frmDetalle2>(llamador);
        f->show();
        return f;
    };
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), "Declarativas");
    EXPECT_EQ(f->formulario()->Combo1->count(), 2);
    aceptar(f.get()); // nothing chosen: stays open, says nothing
    EXPECT_TRUE(f->isVisible());
    elegir(f->formulario()->Combo1, "Declaro que los datos son ciertos");
    // Choosing an entry shows its full text in txtDetalle.
    EXPECT_EQ(f->formulario()->txtDetalle->toPlainText(), "Declaro que los datos son ciertos");
    aceptar(f.get());
    EXPECT_FALSE(f->isVisible());

    auto g = abrir();
    elegir(g->formulario()->Combo1, "Declaro que los datos son ciertos");
    // The same declarative again is refused with a message, and the dialog stays open.
    aceptar(g.get());
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(fake->programMessages(),
              QStringList({"La declarativa seleccionada ya está asociada al registro de comunicación."}));
    // Only the first text was added.
    EXPECT_EQ(columna(r, 0), QStringList({"Declaro que los datos son ciertos", ""}));
}

// --- frmInstalacion -----------------------------------------------------------------------------

class InstalacionTest : public BaseDetalle {
protected:
    void SetUp() override {
        BaseDetalle::SetUp();
        // Column 7 holds the installation order. Columns 3 and 4 use Miles, so whole numbers get
        // thousands points.
        rejilla = &llamador.agregar("VSFlexGrid1", {{"Descripción y Características"}, {"N / i"}, {"Año"},
                                                     {"Núm. Mot.", FormatoCelda::Miles}, {"Potencia (CV)", FormatoCelda::Miles},
                                                     {"Cap. Rend. Hor."}, {"", FormatoCelda::Texto, Qt::AlignCenter, 60, true},
                                                     {"Orden"}});
    }
    // Adds one installation with the first year in the list; the dialog is destroyed on return.
    void nueva(const QString& texto, const QString& motores = "1", const QString& potencia = "10") {
        frmInstalacion f(llamador);
        f.Nueva();
        f.show();
        f.formulario()->fpText6->setText(texto);
        f.formulario()->fptext2->setCurrentIndex(0);
        f.formulario()->fpText3->setText(motores);
        f.formulario()->fpText4->setText(potencia);
        aceptar(&f);
    }
    cRejillaEditable* rejilla = nullptr;
};

TEST_F(InstalacionTest, NuevaVaAlFinalConSuOrden) {
    frmInstalacion f(llamador);
    f.Nueva();
    f.show();
    Ui::frmInstalacion* u = f.formulario();
    const int anio = QDate::currentDate().year();
    // The year list runs from twenty years back up to this year, which is 21 entries.
    EXPECT_EQ(u->fptext2->count(), 21);
    EXPECT_EQ(u->fptext2->itemText(0), QString::number(anio - 20));
    // A new installation gets the next order, 1 in an empty grid, and cannot pick another.
    EXPECT_FALSE(u->cboOrdenes->isEnabled());
    EXPECT_EQ(u->cboOrdenes->currentText(), "1");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);

    // Accepting here, and again after the description, fails once each. That gives the two
    // messages checked below.
    aceptar(&f);
    u->fpText6->setText("Prensa");
    // After the six letters of Prensa the counter shows 248 left, so the box takes 254 characters.
    EXPECT_EQ(u->lblCaracRestantes->text(), "(248 caracteres restantes)");
    aceptar(&f);
    // Opening the empty year list chooses this year.
    u->fptext2->showPopup();
    u->fptext2->hidePopup();
    EXPECT_EQ(u->fptext2->currentText(), QString::number(anio));
    u->fpText3->setText("1500");
    // Points typed as decimal separators are accepted: 1234.5 and 12.5 are written as 1.234,5 and
    // 12,5. The 1500 motors show as 1.500.
    u->fpText4->setText("1234.5");
    u->fpText5->setText("12.5");
    u->SSOption4->setChecked(true);
    u->SSOption2->setChecked(true);
    aceptar(&f);
    EXPECT_EQ(fake->programMessages(), QStringList({"Debe rellenar el campo instalación", "Debe rellenar el campo Año"}));
    EXPECT_EQ(rejilla->Fila(1), QStringList({"Prensa", "I", QString::number(anio), "1.500", "1.234,5", "12,5", "E", "1"}));
    EXPECT_EQ(rejilla->Rows(), 3);
    EXPECT_EQ(rejilla->ValorCelda(1, 4).toDouble(), 1234.5);
    // totales counts totals requests. The two refused Aceptar presses did not add one; the
    // accepted row did.
    EXPECT_EQ(llamador.totales, 1);

    nueva("Caldera");
    // Caldera takes the next order, 2.
    EXPECT_EQ(rejilla->Fila(2)[7], "2");
    nueva("Prensa");
    // The duplicate is found by description. It adds no totals request: the count stays 2 after
    // Caldera's.
    EXPECT_EQ(fake->programMessages().last(), "Existe ya una entrada para ese tipo de instalación");
    EXPECT_EQ(llamador.totales, 2);
    // "Salir" writes nothing, and the totals are recomputed all the same.
    frmInstalacion g(llamador);
    g.Nueva();
    g.show();
    g.formulario()->fpText6->setText("Tolva");
    g.formulario()->btnSalir->click();
    EXPECT_EQ(llamador.totales, 3);
    EXPECT_EQ(rejilla->Rows(), 4);
}

TEST_F(InstalacionTest, MoverDeOrdenCuatroADos) {
    // Four rows, A to D, with orders 1 to 4.
    for (const char* t : {"A", "B", "C", "D"}) nueva(t);
    ASSERT_EQ(columna(*rejilla, 7), QStringList({"1", "2", "3", "4", ""}));
    frmInstalacion f(llamador);
    // Editar(4) opens D. For an edit the order list is enabled and holds all four orders.
    ASSERT_TRUE(f.Editar(4));
    f.show();
    EXPECT_TRUE(f.formulario()->cboOrdenes->isEnabled());
    EXPECT_EQ(f.formulario()->cboOrdenes->count(), 4);
    EXPECT_EQ(f.formulario()->cboOrdenes->currentText(), "4");
    EXPECT_EQ(f.formulario()->fpText3->text(), "1");
    f.formulario()->cboOrdenes->setCurrentText("2");
    aceptar(&f);
    // Moving D to 2 pushes B and C down to 3 and 4 while A keeps 1. The rows stay where they are
    // and only column 7 changes.
    EXPECT_EQ(columna(*rejilla, 7), QStringList({"1", "3", "4", "2", ""}));
    // Header, four data rows and the empty row make 6.
    EXPECT_EQ(rejilla->Rows(), 6);

    // Back down from 2 to 4, and orders left broken by an old file end up 1 … n.
    frmInstalacion g(llamador);
    ASSERT_TRUE(g.Editar(4));
    g.show();
    // Moving D back to 4 lifts B and C to 2 and 3.
    g.formulario()->cboOrdenes->setCurrentText("4");
    aceptar(&g);
    EXPECT_EQ(columna(*rejilla, 7), QStringList({"1", "2", "3", "4", ""}));
    // A's order is blanked and C is given a second 2. Accepting B unchanged must still leave the
    // four rows with 1 to 4; the blank in the sorted list is the empty row.
    rejilla->setTextMatrix(1, 7, "");
    rejilla->setTextMatrix(3, 7, "2");
    frmInstalacion h(llamador);
    ASSERT_TRUE(h.Editar(2));
    h.show();
    aceptar(&h);
    QStringList ordenes = columna(*rejilla, 7);
    ordenes.sort();
    EXPECT_EQ(ordenes, QStringList({"", "1", "2", "3", "4"}));
}

TEST_F(InstalacionTest, EditarConservaMilesYNoAnadeFila) {
    nueva("Motor", "12345", "1500");
    // Miles shows 12345 motors as 12.345 and 1500 CV as 1.500.
    EXPECT_EQ(rejilla->Fila(1).mid(3, 2), QStringList({"12.345", "1.500"}));
    frmInstalacion f(llamador);
    // Row 2 is the trailing empty row.
    EXPECT_FALSE(f.Editar(2));
    ASSERT_TRUE(f.Editar(1));
    // Editar reads 1.500 back without the thousands point, so accepting it again keeps 1500.
    EXPECT_EQ(f.formulario()->fpText4->text(), "1500");
    EXPECT_TRUE(f.formulario()->SSOption3->isChecked());
    f.show();
    aceptar(&f);
    EXPECT_EQ(rejilla->Fila(1).mid(3, 2), QStringList({"12.345", "1.500"}));
    EXPECT_EQ(rejilla->ValorCelda(1, 4).toDouble(), 1500); // never one and a half
    // An edit adds no row.
    EXPECT_EQ(rejilla->Rows(), 3);
}

// --- frmBalsa -----------------------------------------------------------------------------------

class BalsaTest : public BaseDetalle {
protected:
    void SetUp() override {
        BaseDetalle::SetUp();
        // Column 0 is the pond number and column 9 is filled by the dialog. Coordinates keep a
        // comma and the volume shows two decimals.
        rejilla = &llamador.agregar("grdBalsas", {{"Nº Balsa"}, {"Sist. Ref."}, {"Huso"}, {"Coordenada X (UTM)", FormatoCelda::DecimalComa},
                                                   {"Coordenada Y (UTM)", FormatoCelda::DecimalComa}, {"Objeto"}, {"Dimensión"},
                                                   {"Riesgo"}, {"Volumen máximo m3", FormatoCelda::DosDecimales}, {"N_VALOR"}});
    }
    // Fills every field after the number with valid choices. The Y coordinate uses a point to show
    // that it is accepted.
    static void rellenar(Ui::frmBalsa* u) {
        elegir(u->cboHuso, "Huso 30");
        elegir(u->cboSistReferencia, "ETRS 89");
        u->txtCoordenadaX->setText("352184,5");
        u->txtCoordenadaY->setText("4123456.25");
        elegir(u->cboObjeto, "Almacenamiento");
        elegir(u->cboDimension, "Mediana");
        elegir(u->cboRiesgo, "Bajo");
        u->txtVolumenMaximo->setText("1500");
    }
    cRejillaEditable* rejilla = nullptr;
};

TEST_F(BalsaTest, ComprobacionesEnOrden) {
    frmBalsa f(llamador);
    f.show();
    Ui::frmBalsa* u = f.formulario();
    // The number 0 counts as missing. Each of the eight Aceptar presses fails the next check in
    // turn, giving the eight messages in order.
    u->txtNumeroBalsa->setText("0");
    aceptar(&f);
    u->txtNumeroBalsa->setText("1");
    aceptar(&f);
    elegir(u->cboHuso, "Huso 29");
    // After Huso 29 the reference list holds three entries.
    EXPECT_EQ(u->cboSistReferencia->count(), 3);
    elegir(u->cboSistReferencia, "ED 50");
    aceptar(&f);
    u->txtCoordenadaX->setText("1");
    aceptar(&f);
    u->txtCoordenadaY->setText("2");
    aceptar(&f);
    elegir(u->cboObjeto, "Otros");
    aceptar(&f);
    elegir(u->cboDimension, "Grande");
    aceptar(&f);
    elegir(u->cboRiesgo, "Alto");
    // A volume of 0 counts as missing.
    u->txtVolumenMaximo->setText("0");
    aceptar(&f);
    EXPECT_EQ(fake->programMessages(),
              QStringList({"Debe introducir el Nº de Balsa", "Debe introducir el sistema de referencia",
                           "Debe introducir la coordenada X", "Debe introducir la coordenada Y", "Debe introducir el objeto",
                           "Debe introducir la dimensión", "Debe introducir el riesgo",
                           "Debe introducir el volumen máximo en metros cúbicos"}));
    // No attempt added a row.
    EXPECT_EQ(rejilla->Rows(), 2);
}

TEST_F(BalsaTest, NumeroPropuestoCerosYDuplicado) {
    frmBalsa f(llamador);
    f.Nueva();
    // In an empty grid the proposed number is 1.
    EXPECT_EQ(f.formulario()->txtNumeroBalsa->text(), "1");
    f.show();
    // Leading zeros are dropped: 007 is stored as 7.
    f.formulario()->txtNumeroBalsa->setText("007");
    rellenar(f.formulario());
    aceptar(&f);
    // The Y typed with a point is stored as 4123456,25 and the volume as 1500,00. Column 9 is set
    // by the dialog to 3.
    EXPECT_EQ(rejilla->Fila(1), QStringList({"7", "ETRS 89", "Huso 30", "352184,5", "4123456,25", "Almacenamiento",
                                             "Mediana", "Bajo", "1500,00", "3"}));
    EXPECT_DOUBLE_EQ(rejilla->ValorCelda(1, 4).toDouble(), 4123456.25);

    frmBalsa g(llamador);
    g.Nueva();
    // The next proposal is 8, one past the 7 just stored, and not the row count.
    EXPECT_EQ(g.formulario()->txtNumeroBalsa->text(), "8");
    g.show();
    rellenar(g.formulario());
    g.formulario()->txtNumeroBalsa->setText("7");
    aceptar(&g);
    // Typing 7 again is refused with the pond message, and 8 is then taken.
    EXPECT_EQ(fake->programMessages(), QStringList({"Existe ya una entrada para esa balsa"}));
    g.formulario()->txtNumeroBalsa->setText("8");
    aceptar(&g);
    EXPECT_EQ(columna(*rejilla, 0), QStringList({"7", "8", ""}));
}

TEST_F(BalsaTest, EditarRecuperaCadaCampo) {
    rejilla->AgregarFila({"1", "ED 50", "Huso 31", "1000,5", "2000", "Lagunaje", "Grande", "Medio", "12,50", "2"});
    rejilla->AgregarFila({"2", "WGS 84", "Huso 29", "1", "2", "Otros", "Grande", "Medio", "1,00", "1"});
    frmBalsa f(llamador);
    // Row 3 is the trailing empty row after the two added rows.
    EXPECT_FALSE(f.Editar(3));
    ASSERT_TRUE(f.Editar(1));
    f.show();
    Ui::frmBalsa* u = f.formulario();
    // Every combo and box is set back from row 1's cells.
    EXPECT_EQ(u->cboHuso->currentText(), "Huso 31");
    EXPECT_EQ(u->cboSistReferencia->currentText(), "ED 50");
    EXPECT_EQ(u->cboObjeto->currentText(), "Lagunaje");
    EXPECT_EQ(u->cboRiesgo->currentText(), "Medio");
    EXPECT_EQ(u->txtVolumenMaximo->text(), "12,50");
    aceptar(&f); // its own number is no duplicate
    EXPECT_TRUE(fake->programMessages().isEmpty());
    EXPECT_EQ(rejilla->Fila(1), QStringList({"1", "ED 50", "Huso 31", "1000,5", "2000", "Lagunaje", "Grande", "Medio",
                                             "12,50", "2"}));
    // Header, two data rows and the empty row make 4, so the edit added nothing.
    EXPECT_EQ(rejilla->Rows(), 4);
}

} // namespace
