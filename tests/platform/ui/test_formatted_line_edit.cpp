#include "platform/ui/FormattedLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using ui::FormattedLineEdit;
using Kind = FormattedLineEdit::Kind;

namespace {

const FormattedLineEdit::Format kCodigoPostal{Kind::Digits, 5, 0, false};
const FormattedLineEdit::Format kCantidad{Kind::GroupedDigits, 5, 0, false};
const FormattedLineEdit::Format kImporte{Kind::Decimal, 6, 2, false};
const FormattedLineEdit::Format kSaldo{Kind::Decimal, 6, 2, true};

TEST(FormattedLineEdit, FilterKeepsWhatTheColumnHoldsAndRefusesWhatWouldBeCut) {
    struct Caso {
        const char* nombre;
        FormattedLineEdit::Format formato;
        QString entrada;
        std::optional<QString> queda;
    };
    const std::vector<Caso> casos = {
        {"letters dropped", kCodigoPostal, "11A40", "1140"},
        {"signs and blanks dropped", kCodigoPostal, " -14 00+1", "14001"},
        {"too many digits refused", kCodigoPostal, "140011", std::nullopt},
        {"non-ASCII digits dropped", kCodigoPostal, QString::fromUtf8("1٣4"), "14"},
        {"grouping kept", kCantidad, "9,999", "9,999"},
        {"point dropped from a count", kCantidad, "2.500", "2500"},
        {"regional comma", kImporte, "12,5", "12,5"},
        {"point becomes the comma", kImporte, "12.5", "12,5"},
        {"second separator refused", kImporte, "1.234,5", std::nullopt},
        {"too many decimals refused", kImporte, "1,234", std::nullopt},
        {"too many whole digits refused", kImporte, "1234567", std::nullopt},
        {"minus dropped where not allowed", kImporte, "-3", "3"},
        {"leading minus kept where allowed", kSaldo, "-3,25", "-3,25"},
        {"inner minus dropped", kSaldo, "3-2", "32"},
        {"text untouched", FormattedLineEdit::Format{}, "CP-11 a", "CP-11 a"},
    };
    for (const Caso& c : casos) EXPECT_EQ(FormattedLineEdit::filter(c.formato, c.entrada), c.queda) << c.nombre;
}

TEST(FormattedLineEdit, StoredValueIsTheNumberOrRefused) {
    FormattedLineEdit campo;
    campo.setDecimal(6, 2, true);
    const struct {
        QString texto;
        std::optional<double> numero; // nullopt: cannot be stored
    } casos[] = {{"12,5", 12.5}, {",5", 0.5}, {"7,", 7}, {"-3,25", -3.25}, {",", std::nullopt}, {"-", std::nullopt}};
    for (const auto& c : casos) {
        campo.setText(c.texto);
        const std::optional<Valor> v = campo.storedValue();
        ASSERT_EQ(v.has_value(), c.numero.has_value()) << c.texto.toStdString();
        if (v) {
            EXPECT_DOUBLE_EQ(v->toDouble(), *c.numero) << c.texto.toStdString();
        }
    }
    campo.clear();
    ASSERT_TRUE(campo.storedValue());
    EXPECT_TRUE(campo.storedValue()->isNull()) << "empty is stored as Null, never as 0";

    FormattedLineEdit cantidad;
    cantidad.setGroupedDigits(5);
    cantidad.setText("9,999");
    EXPECT_DOUBLE_EQ(cantidad.storedValue()->toDouble(), 9999);
}

TEST(FormattedLineEdit, TypingAndPastingGoThroughTheSameFilter) {
    FormattedLineEdit campo;
    campo.setDigits(5);
    campo.show();
    QTest::keyClicks(&campo, "1a2b3");
    EXPECT_EQ(campo.text(), "123");
    EXPECT_EQ(campo.cursorPosition(), 3);
    QTest::keyClicks(&campo, "456");
    EXPECT_EQ(campo.text(), "12345") << "the sixth digit is not taken";

    QApplication::clipboard()->setText("CP 140-02");
    campo.selectAll();
    campo.paste();
    EXPECT_EQ(campo.text(), "14002");
    QApplication::clipboard()->setText("1400299");
    campo.selectAll();
    campo.paste();
    EXPECT_EQ(campo.text(), "14002") << "a paste that would be cut is refused whole";

    FormattedLineEdit importe;
    importe.setDecimal(6, 2);
    importe.show();
    QTest::keyClicks(&importe, "12.5.");
    EXPECT_EQ(importe.text(), "12,5");
}

} // namespace
