/*
 * Tests FormattedLineEdit with real keys, pastes and setText. Text is read the Spanish way, with
 * the point for thousands and the comma for decimals. Leaving the field with Tab regroups the
 * shown text. storedValue returns nullopt when the text cannot be stored. A refused key or paste
 * produces one program message naming the field's caption and the expected form.
 * ScopedFakeInteraction captures those messages so no real box opens.
 */
#include "platform/ui/FormattedLineEdit.h"

#include "platform/ui/testing/FakeUserInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using ui::FormattedLineEdit;

namespace {

// A window with the field and a second box to leave it for, active so focus moves as on a desk.
struct Ventana {
    QWidget w;
    // Both boxes have w as parent, so the window owns and deletes them.
    FormattedLineEdit* campo = new FormattedLineEdit(&w);
    QLineEdit* siguiente = new QLineEdit(&w);

    Ventana() {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(campo);
        l->addWidget(siguiente);
        campo->setObjectName("campo");
        w.show();
        // The window must be active, or Tab would not move focus and the field would never be
        // left.
        QApplication::setActiveWindow(&w);
        campo->setFocus();
    }
    // Types the keys into the empty field and leaves it with Tab.
    void teclear(const QString& teclas) {
        // Clears first so each case starts from empty text, not from the last case's text.
        campo->clear();
        campo->setFocus();
        QTest::keyClicks(campo, teclas);
        // Leaving the field is what triggers regrouping and the check that names a bad number.
        QTest::keyClick(campo, Qt::Key_Tab);
    }
};

struct Caso {
    const char* teclas;
    QString visto;                 // what the field shows once left
    std::optional<double> numero;  // stored value; nullopt: cannot be stored
    bool aviso;                    // the user is told
};

// Clears the fake's records before each case so the messages checked belong to that case only.
void comprobar(Ventana& v, ui::ScopedFakeInteraction& fake, const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        fake->clearRecords();
        v.teclear(QString::fromUtf8(c.teclas));
        EXPECT_EQ(v.campo->text(), c.visto) << c.teclas;
        const std::optional<Valor> guardado = v.campo->storedValue();
        ASSERT_EQ(guardado.has_value(), c.numero.has_value()) << c.teclas;
        if (guardado) {
            EXPECT_DOUBLE_EQ(guardado->toDouble(), *c.numero) << c.teclas;
        }
        const QStringList avisos = fake->programMessages();
        EXPECT_EQ(!avisos.isEmpty(), c.aviso) << c.teclas << ": " << avisos.join(" | ").toStdString();
        // Every message must name the field by its caption.
        for (const QString& a : avisos) EXPECT_TRUE(a.contains("\"Cantidad\"")) << a.toStdString();
    }
}

TEST(FormattedLineEdit, AmountsAreReadTheSpanishWayAndShownGroupedOnLeaving) {
    ui::ScopedFakeInteraction fake;
    Ventana v;
    // Allows 10 integer digits and 2 decimals. For example, "1250,5" is stored as 1250.5 and shown
    // as "1.250,5" after leaving.
    v.campo->setDecimal(10, 2);
    v.campo->setCaption("Cantidad");
    comprobar(v, fake,
              {
                  {"1.250,5", "1.250,5", 1250.5, false},
                  {"1250,5", "1.250,5", 1250.5, false},
                  {"1,5", "1,5", 1.5, false},
                  {"12.500,75", "12.500,75", 12500.75, false},
                  {"30,25", "30,25", 30.25, false},
                  {"850.000,00", "850.000,00", 850000, false},
                  {"2.500", "2.500", 2500, false},
                  {"1.250.000", "1.250.000", 1250000, false},
                  {",5", "0,5", 0.5, false},
                  // Not a grouping the user can mean: kept as typed, named, never stored.
                  {"12.5", "12.5", std::nullopt, true},
                  {"1.25,5", "1.25,5", std::nullopt, true},
                  // A key that can never belong is refused and named; the rest is kept.
                  {"12a5", "125", 125, true},
                  {"1,234", "1,23", 1.23, true},
                  {"12,5,", "12,5", 12.5, true},
                  {"-3", "3", 3, true},
              });
}

TEST(FormattedLineEdit, TheMessageShowsTheFormTheFieldExpects) {
    ui::ScopedFakeInteraction fake;
    Ventana v;
    v.campo->setDecimal(10, 2);
    v.campo->setCaption("Cantidad");
    v.teclear("12.5");
    ASSERT_EQ(fake->programMessages().size(), 1);
    EXPECT_EQ(fake->programMessages().first(),
              "El campo \"Cantidad\" no contiene un número válido: \"12.5\". Escriba un número como 1.234,56, con el "
              "punto para los miles y la coma para los decimales (hasta 10 cifras enteras y 2 decimales).");
}

TEST(FormattedLineEdit, CountsGroupWithThePointAndTakeNoDecimals) {
    ui::ScopedFakeInteraction fake;
    Ventana v;
    // Five digits, grouped with the point and with no decimal part. "123456" loses its sixth digit
    // and shows 12.345; the comma in "1,5" is refused, giving 15.
    v.campo->setGroupedDigits(5);
    v.campo->setCaption("Cantidad");
    comprobar(v, fake,
              {
                  {"1234", "1.234", 1234, false},
                  {"12.345", "12.345", 12345, false},
                  {"1,5", "15", 15, true},
                  {"123456", "12.345", 12345, true},
              });
}

TEST(FormattedLineEdit, PastesThatTheFieldCannotReadAreRefusedWholeNotFiltered) {
    ui::ScopedFakeInteraction fake;
    Ventana v;
    v.campo->setDigits(9);
    v.campo->setCaption("Nº del Documento");
    // None of these can be read as up to nine digits: the first two contain letters and signs, the
    // third has ten digits.
    for (const char* pegado : {"FAC-0815", "JV-2025/001", "1234567890"}) {
        fake->clearRecords();
        v.campo->setText("77");
        v.campo->selectAll();
        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(v.campo, Qt::Key_V, Qt::ControlModifier);
        // The paste is refused whole, so the earlier "77" stays as it was.
        EXPECT_EQ(v.campo->text(), "77") << pegado;
        ASSERT_EQ(fake->programMessages().size(), 1) << pegado;
        EXPECT_EQ(fake->programMessages().first(),
                  QString("El campo \"Nº del Documento\" no admite \"%1\". Escriba solo cifras, como 12345 (hasta 9).")
                      .arg(pegado));
    }
    fake->clearRecords();
    v.campo->selectAll();
    QApplication::clipboard()->setText("0815");
    QTest::keyClick(v.campo, Qt::Key_V, Qt::ControlModifier);
    // A paste the field can read replaces the selection, and no message is shown.
    EXPECT_EQ(v.campo->text(), "0815");
    EXPECT_TRUE(fake->programMessages().isEmpty());

    // A pasted Spanish amount is read as the user wrote it.
    FormattedLineEdit importe;
    importe.setDecimal(10, 2);
    // Shown on its own, with no window or caption, to check that the paste is read as a Spanish
    // amount.
    importe.show();
    QApplication::clipboard()->setText("1.250,5");
    QTest::keyClick(&importe, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(importe.storedValue());
    EXPECT_DOUBLE_EQ(importe.storedValue()->toDouble(), 1250.5);
}

TEST(FormattedLineEdit, StoredValueAndUngroupedText) {
    FormattedLineEdit campo;
    // Six integer digits, two decimals, and the third argument lets a leading minus be stored, as
    // in "-3,25".
    campo.setDecimal(6, 2, true);
    const struct {
        QString texto;
        std::optional<double> numero; // nullopt: cannot be stored
        QString sinGrupos;
    } casos[] = {{"12,5", 12.5, "12,5"},        {"7,", 7, "7,"},         {"-3,25", -3.25, "-3,25"},
                 {"12.500,75", 12500.75, "12500,75"}, {",", std::nullopt, ","}, {"-", std::nullopt, "-"},
                 {"1.5", std::nullopt, "1.5"}};
    for (const auto& c : casos) {
        campo.setText(c.texto);
        const std::optional<Valor> v = campo.storedValue();
        ASSERT_EQ(v.has_value(), c.numero.has_value()) << c.texto.toStdString();
        if (v) {
            EXPECT_DOUBLE_EQ(v->toDouble(), *c.numero) << c.texto.toStdString();
        }
        EXPECT_EQ(campo.ungroupedText(), c.sinGrupos) << c.texto.toStdString();
    }
    // An empty field stores Null, not nullopt and not 0.
    campo.clear();
    ASSERT_TRUE(campo.storedValue());
    EXPECT_TRUE(campo.storedValue()->isNull()) << "empty is stored as Null, never as 0";
}

} // namespace
