/*
 * Builds SQL fragments from values: numbers, quoted text, a checked file number, today's date and
 * an address group's street columns.
 */
#include "ConsultaSQL.h"

#include "platform/db/Conversion.h"
#include "platform/db/ErrorPrograma.h"
#include "platform/db/Valor.h"

#include <QLocale>
#include <QStringList>

namespace consulta {

// Uses the shortest digits that read back the same value: 12.5 gives "12.5" and 12.0 gives "12".
QString num(double n) { return QString::number(n, 'g', QLocale::FloatingPointShortest); }

QString txt(const QString& s) { return db::quoteText(s); }

QString numDeTexto(const QString& s) {
    double d = 0;
    // The text is parsed, then formatted again by num.
    if (!parseNumber(s, d))
        throw ErrorPrograma(13, QStringLiteral("cData"),
                            QStringLiteral("No coinciden los tipos: '%1' no es un número de expediente.").arg(s));
    return num(d);
}

QString hoyDateValue() {
    return QStringLiteral("DATEVALUE('") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("')");
}

QString grupoDireccion(const QString& sufijo, const QString& prefijo) {
    // Example: suffix "_NOT" with prefix "a." gives "a.TX_TVIA_NOT, a.TX_NVIAC_NOT, ..." across
    // all ten columns.
    static const char* const kCalle[] = {"TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT",
                                          "TX_BLOQ", "TX_PORT",  "TX_ESCA",  "TX_PLAN",   "TX_PUER"};
    QStringList cols;
    for (const char* c : kCalle) cols << prefijo + QString::fromLatin1(c) + sufijo;
    return cols.join(QStringLiteral(", "));
}

} // namespace consulta
