/*
 * Writes a text into a form control by trying seven control types in turn with qobject_cast and
 * taking the first that fits. Only when none matches does it fall back to the property Qt marks as
 * the user property. For combo boxes and spin boxes every check runs before anything is set, so a
 * rejected text leaves them unchanged.
 */
#include "forms/lookup/AsignarValorControl.h"

#include "platform/db/ErrorPrograma.h"
#include "platform/db/Valor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace {

const QString kOrigen = QStringLiteral("AsignarValorControl");

[[noreturn]] void ValorNoValido() {
    throw ErrorPrograma(380, kOrigen, QStringLiteral("Valor de propiedad no válido"));
}

// Surrounding blanks are trimmed before parsing; a text that parseNumber refuses becomes error 13.
double Numero(const QString& texto) {
    double numero = 0;
    if (!parseNumber(texto.trimmed(), numero))
        throw ErrorPrograma(13, kOrigen, QStringLiteral("No coinciden los tipos"));
    return numero;
}

void AsignarCombo(QComboBox* combo, const QString& texto) {
    // The match is exact and case-sensitive: "abc" does not select an item "ABC".
    const int indice = combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice < 0) {
        // An editable combo takes an unknown text as its edit text, with no item selected and no
        // activated signals emitted.
        if (!combo->isEditable())
            throw ErrorPrograma(
                383, kOrigen,
                QStringLiteral("El valor '%1' no está en la lista de '%2'.").arg(texto, combo->objectName()));
        combo->setEditText(texto);
        return;
    }
    combo->setCurrentIndex(indice);
    // The caller's handling of a choice made by the user runs as well.
    emit combo->activated(indice);
    emit combo->textActivated(combo->itemText(indice));
}

} // namespace

void AsignarValorControl(QWidget* control, const QString& texto) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return AsignarCombo(combo, texto);
    if (auto* linea = qobject_cast<QLineEdit*>(control))
        return linea->setText(texto);
    if (auto* etiqueta = qobject_cast<QLabel*>(control))
        return etiqueta->setText(texto);
    if (auto* texto1 = qobject_cast<QPlainTextEdit*>(control))
        return texto1->setPlainText(texto);
    if (auto* texto2 = qobject_cast<QTextEdit*>(control))
        return texto2->setPlainText(texto);
    if (auto* entero = qobject_cast<QSpinBox*>(control)) {
        // The range is checked on the rounded double before the cast, so the cast to int only sees
        // a value within the spin box's limits.
        const double n = roundHalfEven(Numero(texto));
        if (n < entero->minimum() || n > entero->maximum())
            ValorNoValido();
        return entero->setValue(static_cast<int>(n));
    }
    if (auto* real = qobject_cast<QDoubleSpinBox*>(control)) {
        const double n = Numero(texto);
        if (n < real->minimum() || n > real->maximum())
            ValorNoValido();
        return real->setValue(n);
    }
    // In the fallback, a control with no writable user property is error 438, and a write the
    // property refuses is error 380.
    const QMetaProperty valor = control->metaObject()->userProperty();
    if (!valor.isValid() || !valor.isWritable())
        throw ErrorPrograma(438, kOrigen, QStringLiteral("El objeto no admite esta propiedad o método"));
    if (!valor.write(control, texto))
        ValorNoValido();
}
