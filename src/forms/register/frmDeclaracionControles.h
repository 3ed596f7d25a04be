#pragma once

// Small builders of the declaration form's run-time controls: every control gets its documented
// name, and every label its caption, so tabs read as their layout.

#include "platform/db/ErrorPrograma.h"
#include "platform/db/Valor.h"
#include "platform/ui/FormattedLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace declaracion {

// The three percentage boxes take up to 100; each is checked on leaving it and again on saving.
inline constexpr const char* kPorcentajeCapital = "El porcentaje de capital tiene que ser menor a 100";
inline constexpr const char* kPorcentajeDepuracion = "El porcentaje de depuración previa tiene que ser menor a 100";
inline constexpr const char* kPorcentajeRecirculacion = "El porcentaje de recirculación tiene que ser menor a 100";
inline bool PorcentajeExcedido(const ui::FormattedLineEdit* campo) {
    const std::optional<double> p = ui::FormattedLineEdit::number(campo->format(), campo->text());
    return p && *p > 100;
}

inline QLineEdit* Linea(QWidget* padre, const QString& nombre, int largo) {
    auto* l = new QLineEdit(padre);
    l->setObjectName(nombre);
    l->setMaxLength(largo);
    return l;
}

// A whole number of up to `digitos` digits.
inline ui::FormattedLineEdit* Entero(QWidget* padre, const QString& nombre, int digitos, const QString& titulo) {
    auto* l = new ui::FormattedLineEdit(padre);
    l->setObjectName(nombre);
    l->setDigits(digitos);
    l->setCaption(titulo);
    return l;
}

// An amount with the regional decimal comma.
inline ui::FormattedLineEdit* Decimal(QWidget* padre, const QString& nombre, const QString& titulo, int enteros = 12,
                                      int decimales = 2) {
    auto* l = new ui::FormattedLineEdit(padre);
    l->setObjectName(nombre);
    l->setDecimal(enteros, decimales);
    l->setCaption(titulo);
    return l;
}

inline QComboBox* Combo(QWidget* padre, const QString& nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    return c;
}

inline QRadioButton* Opcion(QWidget* padre, const QString& nombre, const QString& texto) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(nombre);
    return o;
}

inline QCheckBox* Casilla(QWidget* padre, const QString& nombre, const QString& texto) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    return c;
}

inline QGroupBox* Marco(QWidget* padre, const QString& titulo, const QString& nombre = {}) {
    auto* g = new QGroupBox(titulo, padre);
    if (!nombre.isEmpty()) g->setObjectName(nombre);
    return g;
}

// A label and its control on one row of a grid layout.
inline void Fila(QGridLayout* l, int fila, int col, const QString& etiqueta, QWidget* control, int ancho = 1) {
    l->addWidget(new QLabel(etiqueta), fila, col);
    l->addWidget(control, fila, col + 1, 1, ancho);
}

// An option or check set from code: unsetting one needs its group's exclusivity suspended.
inline void Marcar(QAbstractButton* b, bool valor) {
    const bool exclusiva = b->autoExclusive();
    if (!valor) b->setAutoExclusive(false);
    b->setChecked(valor);
    b->setAutoExclusive(exclusiva);
}

inline QString Texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
inline double Numero(const Valor& v) { return v.isNullOrEmpty() ? 0 : v.toDouble(); }
inline QString Num(double n) { return QString::number(n, 'f', 0); }
inline bool Booleano(const Valor& v) { return !v.isNullOrEmpty() && v.toBool(); }

// What a formatted field stores; validation has refused what cannot be stored, so a failure
// here stops the save instead of writing an empty value.
inline Valor ValorCampo(const ui::FormattedLineEdit* campo) {
    if (std::optional<Valor> v = campo->storedValue()) return *v;
    throw ErrorPrograma(3421, campo->objectName(),
                        QStringLiteral("El campo \"%1\" no contiene un número válido.").arg(campo->caption()));
}

// A stored amount as a formatted field shows it.
inline QString TextoNumero(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }

} // namespace declaracion
