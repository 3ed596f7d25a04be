#include "forms/register/cRejillaEditable.h"

#include "platform/db/ErrorPrograma.h"
#include "platform/ui/testing/GTestPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// --- Number formats: value → text → value and text → value → text ------------------------------

struct Ida {
    FormatoCelda formato;
    Valor valor;
    QString texto;
};

class FormatoCeldaTest : public ::testing::TestWithParam<Ida> {};

TEST_P(FormatoCeldaTest, ValorTextoValorSinCambios) {
    const Ida& c = GetParam();
    EXPECT_EQ(TextoCelda(c.valor, c.formato), c.texto);
    const Valor leido = ValorCelda(c.texto, c.formato);
    if (c.valor.isNullOrEmpty()) {
        EXPECT_TRUE(leido.isNull());
    } else {
        EXPECT_TRUE(leido.isNumber());
        EXPECT_DOUBLE_EQ(leido.toDouble(), c.valor.toDouble());
    }
    EXPECT_EQ(TextoCelda(leido, c.formato), c.texto);
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, FormatoCeldaTest,
    ::testing::Values(
        Ida{FormatoCelda::Importe, Valor(1234.5), "1.234,50"}, Ida{FormatoCelda::Importe, Valor(1500), "1.500,00"},
        Ida{FormatoCelda::Importe, Valor(0.5), "0,50"}, Ida{FormatoCelda::Importe, Valor(1234567.89), "1.234.567,89"},
        Ida{FormatoCelda::Importe, Valor(123.456), "123,456"}, Ida{FormatoCelda::Importe, Valor(-1234.5), "-1.234,50"},
        Ida{FormatoCelda::Importe, Valor(0), "0,00"}, Ida{FormatoCelda::Importe, Valor::nulo(), ""},
        Ida{FormatoCelda::Importe, Valor(0.01), "0,01"},
        Ida{FormatoCelda::Miles, Valor(1500), "1.500"}, Ida{FormatoCelda::Miles, Valor(1234.5), "1.234,5"},
        Ida{FormatoCelda::Miles, Valor(12), "12"}, Ida{FormatoCelda::Miles, Valor(-1234567), "-1.234.567"},
        Ida{FormatoCelda::Miles, Valor(), ""},
        Ida{FormatoCelda::DecimalComa, Valor(1234.5), "1234,5"},
        Ida{FormatoCelda::DecimalComa, Valor(-352184.1234), "-352184,1234"},
        Ida{FormatoCelda::DecimalComa, Valor(999.99), "999,99"}, Ida{FormatoCelda::DecimalComa, Valor(7), "7"},
        Ida{FormatoCelda::DecimalComa, Valor::nulo(), ""},
        Ida{FormatoCelda::DosDecimales, Valor(12.5), "12,50"}, Ida{FormatoCelda::DosDecimales, Valor(1500), "1500,00"},
        Ida{FormatoCelda::DosDecimales, Valor::nulo(), ""},
        Ida{FormatoCelda::CodigoPuntos, Valor::largo(12345678), "12.34.56.78"},
        Ida{FormatoCelda::CodigoPuntos, Valor::largo(123456), "00.12.34.56"},
        Ida{FormatoCelda::CodigoPuntos, Valor::nulo(), ""}));

TEST(FormatoCelda, ElPuntoDeMilesNuncaEsDecimal) {
    EXPECT_DOUBLE_EQ(ValorCelda("1.500", FormatoCelda::Miles).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(ValorCelda("1.500,00", FormatoCelda::Importe).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(ValorCelda("1.250.000", FormatoCelda::Importe).toDouble(), 1250000);
    EXPECT_DOUBLE_EQ(ValorCelda("1,5", FormatoCelda::Importe).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(ValorCelda("1,500", FormatoCelda::DecimalComa).toDouble(), 1.5);
    // A point that cannot be grouping is refused rather than guessed.
    for (const char* t : {"1.5", "1.50,00", ".500", "1.500.", "1,500.00"})
        EXPECT_THROW(ValorCelda(t, FormatoCelda::Importe), ErrorPrograma) << t;
    for (const char* t : {"abc", "1.234,5", "1,2,3"}) EXPECT_THROW(ValorCelda(t, FormatoCelda::DecimalComa), ErrorPrograma) << t;
    EXPECT_EQ(ValorCelda("texto libre", FormatoCelda::Texto).str(), "texto libre");
}

TEST(FormatoCelda, TextoGuardadoConComaDecimal) {
    // A value read from a text field is taken with the regional rules.
    EXPECT_EQ(TextoCelda(Valor("1234,5"), FormatoCelda::Importe), "1.234,50");
    EXPECT_EQ(TextoCelda(Valor("1234.5"), FormatoCelda::Importe), "1.234,50");
}

TEST(FormatoCelda, NumeroTecleado) {
    EXPECT_EQ(NumeroConPunto("1234,5"), "1234.5");
    EXPECT_EQ(NumeroConPunto("1234.50"), "1234.5");
    EXPECT_EQ(NumeroConPunto(" 007 "), "7");
    EXPECT_EQ(NumeroConPunto(""), "");
    EXPECT_EQ(NumeroConPunto("1.234,5"), "");
}

// --- Rows ---------------------------------------------------------------------------------------

cRejillaEditable rejillaCantidades() {
    return cRejillaEditable({{"Actividad"}, {"Código"}, {"Cantidad", FormatoCelda::Importe}, {"Unidad de medida"}});
}

QStringList columna(const cRejillaEditable& r, int col) {
    QStringList l;
    for (int f = 1; f < r.Rows(); ++f) l << r.TextMatrix(f, col);
    return l;
}

TEST(cRejillaEditable, CabeceraFilasDeDatosYUnaFilaVacia) {
    cRejillaEditable r = rejillaCantidades();
    EXPECT_EQ(r.Rows(), 2);
    EXPECT_EQ(r.FilasDatos(), 0);
    EXPECT_EQ(r.TextMatrix(0, 2), "Cantidad");
    EXPECT_EQ(r.rowCount(), 1); // the view shows the empty row under its header

    EXPECT_EQ(r.AgregarFila({"Aceite", "1", "1.234,50", "KG"}), 1);
    EXPECT_EQ(r.AgregarFila({"Vino", "2"}), 2);
    EXPECT_EQ(r.Rows(), 4);
    EXPECT_EQ(columna(r, 0), QStringList({"Aceite", "Vino", ""}));
    EXPECT_EQ(r.Fila(3), QStringList({"", "", "", ""}));
    EXPECT_EQ(r.headerData(0, Qt::Horizontal).toString(), "Actividad");
    EXPECT_EQ(r.data(r.index(0, 2)).toString(), "1.234,50");

    r.Limpiar();
    EXPECT_EQ(r.Rows(), 2);
}

TEST(cRejillaEditable, EscribirSoloEnFilasDeDatos) {
    cRejillaEditable r = rejillaCantidades();
    r.AgregarFila({"Aceite", "1", "1,00", "KG"});
    QSignalSpy cambios(&r, &cRejillaEditable::Modificada);
    EXPECT_TRUE(r.EscribirFila(1, {"Vino", "2", "3,00"}));
    EXPECT_EQ(r.Fila(1), QStringList({"Vino", "2", "3,00", ""}));
    // The header and the trailing empty row are no data rows: nothing changes.
    EXPECT_FALSE(r.EscribirFila(0, {"X"}));
    EXPECT_FALSE(r.EscribirFila(2, {"X"}));
    EXPECT_FALSE(r.EscribirFila(7, {"X"}));
    EXPECT_EQ(r.Rows(), 3);
    EXPECT_EQ(r.Fila(2), QStringList({"", "", "", ""}));
    EXPECT_EQ(cambios.count(), 1);
    EXPECT_THROW(r.setTextMatrix(0, 0, "X"), ErrorPrograma);
}

TEST(cRejillaEditable, EliminarSubeLasFilasDeDebajo) {
    cRejillaEditable r = rejillaCantidades();
    for (const char* a : {"A", "B", "C"}) r.AgregarFila({a, "", "1,00", ""});
    r.setTextMatrix(2, 3, ""); // a row with an empty unit goes alone
    EXPECT_TRUE(r.EliminarFila(2));
    EXPECT_EQ(columna(r, 0), QStringList({"A", "C", ""}));
    EXPECT_FALSE(r.EliminarFila(3)); // the empty row
    EXPECT_FALSE(r.EliminarFila(0));
    EXPECT_EQ(r.Rows(), 4);
    EXPECT_TRUE(r.EliminarFila(1));
    EXPECT_TRUE(r.EliminarFila(1));
    EXPECT_EQ(r.Rows(), 2);
    EXPECT_FALSE(r.EliminarFila(1));
}

TEST(cRejillaEditable, EliminarRenumeraUnoAN) {
    cRejillaEditable r({{"Nº Balsa"}, {"Sist. Ref."}});
    // Numbers as typed: 2, 1, 3. The old rule (moved rows take their row number) left 2, 2.
    r.AgregarFila({"2", "A"});
    r.AgregarFila({"1", "B"});
    r.AgregarFila({"3", "C"});
    ASSERT_TRUE(r.EliminarFila(2, 0));
    EXPECT_EQ(columna(r, 0), QStringList({"1", "2", ""}));
    EXPECT_EQ(columna(r, 1), QStringList({"A", "C", ""}));
}

TEST(cRejillaEditable, CargarGuardarCargarNoCambiaNada) {
    cRejillaEditable r({{"Materia"}, {"Código", FormatoCelda::CodigoPuntos}, {"Cantidad", FormatoCelda::Importe}});
    const QList<QList<Valor>> guardadas = {{Valor("Uva"), Valor::largo(123456), Valor(1500.0)},
                                           {Valor("Aceituna"), Valor::largo(12345678), Valor(0.25)},
                                           {Valor("Sal"), Valor::largo(1), Valor::nulo()}};
    for (const auto& f : guardadas) r.AgregarValores(f);
    EXPECT_EQ(r.Fila(1), QStringList({"Uva", "00.12.34.56", "1.500,00"}));

    cRejillaEditable otra({{"Materia"}, {"Código", FormatoCelda::CodigoPuntos}, {"Cantidad", FormatoCelda::Importe}});
    for (int f = 1; f <= r.FilasDatos(); ++f) {
        QList<Valor> v;
        for (int c = 0; c < r.Cols(); ++c) v << r.ValorCelda(f, c);
        EXPECT_TRUE(v[1] == guardadas[f - 1][1]);
        EXPECT_EQ(v[2].isNull(), guardadas[f - 1][2].isNull());
        if (!v[2].isNull()) {
            EXPECT_DOUBLE_EQ(v[2].toDouble(), guardadas[f - 1][2].toDouble());
        }
        otra.AgregarValores(v);
    }
    for (int f = 0; f < r.Rows(); ++f) EXPECT_EQ(otra.Fila(f), r.Fila(f));
}

TEST(cRejillaEditable, SumaLeeLoQueMuestra) {
    cRejillaEditable r({{"Núm. Mot.", FormatoCelda::Miles}, {"Potencia (CV)", FormatoCelda::Miles}});
    r.AgregarFila({"1.500", "1.234,5"});
    r.AgregarFila({"2", ""});
    r.AgregarFila({"", "0,5"});
    EXPECT_DOUBLE_EQ(r.Suma(0), 1502);
    EXPECT_DOUBLE_EQ(r.Suma(1), 1235);
}

TEST(RejillaDetalle, FilasDeLaVistaYDobleClic) {
    cRejillaEditable r({{"A"}, {"B", FormatoCelda::Texto, Qt::AlignRight, 80, true}});
    r.AgregarFila({"uno", "1"});
    r.AgregarFila({"dos", "2"});
    RejillaDetalle vista;
    vista.setRejilla(&r);
    vista.show();
    EXPECT_TRUE(vista.isColumnHidden(1));
    EXPECT_EQ(vista.model()->rowCount(), 3); // two data rows and the empty one
    vista.setFilaActual(2);
    EXPECT_EQ(vista.FilaActual(), 2);
    QSignalSpy elegida(&vista, &RejillaDetalle::FilaElegida);
    emit vista.doubleClicked(r.index(1, 0));
    emit vista.doubleClicked(r.index(2, 0)); // the empty row opens nothing
    ASSERT_EQ(elegida.count(), 1);
    EXPECT_EQ(elegida.at(0).at(0).toInt(), 2);
    r.Limpiar();
    EXPECT_TRUE(vista.isColumnHidden(1));
}

TEST(cRejillaEditable, BuscarFilaSaltaLaEditada) {
    cRejillaEditable r({{"Producto"}, {"Subproducto"}, {"Marca"}});
    r.AgregarFila({"Vino", "Tinto", "Ribera"});
    r.AgregarFila({"Vino", "Blanco", "Ribera"});
    EXPECT_EQ(r.BuscarFila({0, 1, 2}, {"Vino", "Blanco", "Ribera"}), 2);
    EXPECT_EQ(r.BuscarFila({0, 1, 2}, {"Vino", "Blanco", "Ribera"}, 2), 0);
    EXPECT_EQ(r.BuscarFila({0}, {"Vino"}, 1), 2);
    EXPECT_EQ(r.BuscarFila({0}, {""}), 0); // the empty row is no entry
}

} // namespace
