// Arbitrary text into the amount formatting: it must never crash, and for a plain amount (digits
// with at most one decimal point) removing the thousands commas must give back the amount with
// its decimals completed.
#include "common/Funciones.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString entrada = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString importe = entrada;
    const QString r = FormatearImporte(importe);
    if (importe.startsWith(QLatin1Char(' ')) || importe.endsWith(QLatin1Char(' '))) std::abort();
    if (FormatearImporte(entrada) != r) std::abort();

    static const QRegularExpression plano(QStringLiteral("^ *([0-9]*)(\\.[0-9]*)? *\\z"));
    const auto m = plano.match(entrada);
    if (m.hasMatch()) {
        QString entera = m.captured(1), decimales = m.captured(2);
        if (entera.isEmpty() && !decimales.isEmpty()) entera = QStringLiteral("0");
        while (decimales.size() < 3) decimales += decimales.isEmpty() ? QStringLiteral(".") : QStringLiteral("0");
        if (QuitarComas(r) != entera + decimales) std::abort();
        if (r.startsWith(QLatin1Char(','))) std::abort();
    }
    if (!entrada.contains(QLatin1Char(',')) && QuitarComas(SepararMiles(entrada)) != entrada) std::abort();
    try {
        (void)QuitarPuntos(entrada);
    } catch (const ErrorPrograma&) {
        // numbers beyond the double range
    }
    return 0;
}
