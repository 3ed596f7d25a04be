/*
 * Parses and formats the numbers shown in the production declaration's grids and dialogs. Leer is
 * the single parser: it accepts a sign, digits and one decimal comma or dot. Cifra turns any text
 * Leer rejects into 0, and EsCifra also accepts empty text.
 */
#include "forms/wine/frmDeclaracionProduccionRejillas.h"

#include "platform/db/Conversion.h"
#include "platform/db/Valor.h"

#include <QRegularExpression>

#include <cmath>

namespace cifrasProduccion {

namespace {

bool Leer(const QString& texto, double& d) {
    // Matches "12,5", "12.5", "7." and ",5". A thousands separator such as "1.234,5" does not
    // match, so Cifra reads it as 0.
    static const QRegularExpression kNumero(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = texto.trimmed();
    if (!kNumero.match(t).hasMatch()) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    d = t.toDouble(&ok);
    return ok && std::isfinite(d);
}

} // namespace

QString Texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str().trimmed(); }

double Cifra(const QString& texto) {
    double d = 0;
    return Leer(texto, d) ? d : 0;
}

bool EsCifra(const QString& texto) {
    double d = 0;
    return texto.trimmed().isEmpty() || Leer(texto, d);
}

QString DosDecimales(double d) { return db::formatValue(Valor(d), QStringLiteral("0.00")); }

QString UnDecimal(double d) { return db::formatValue(Valor(d), QStringLiteral("0.0")); }

QString Superficie(double tinto, double rosado, double blanco, double rendimiento) {
    // A yield of 0 or less would divide by zero, so the area is given as zero. For example, 100 +
    // 20 + 30 hl at 50 hl/ha gives 3.00.
    if (rendimiento <= 0) return QStringLiteral("0,00");
    return DosDecimales((tinto + rosado + blanco) / rendimiento);
}

} // namespace cifrasProduccion
