#pragma once

#include "Valor.h"

#include <QDateTime>
#include <QString>

// The one place that turns values into text under the regional settings (Spanish: decimal comma,
// "." grouping, dd/mm/yyyy dates). Nothing else formats numbers or dates on its own.
namespace db {

// Default conversion: up to 15 significant digits, decimal comma, no grouping, no trailing zeros.
QString defaultNumberText(double d);
// "dd/mm/yyyy", plus " H:mm:ss" when the time is not midnight.
QString defaultDateText(const QDateTime& dt);

// Explicit formats as the classic Format function reads them: numeric patterns with 0 # . , %
// and literal text, up to three sections (positive;negative;zero); date patterns with
// d dd m mm yy yyyy h hh n nn s ss; and the named formats "General Number", "Fixed", "Standard",
// "Percent", "Short Date", "Long Time", "Short Time". Null and Empty give "".
QString formatValue(const Valor& v, const QString& format);

// How screens and printed forms show a number: "." grouping thousands, "," before exactly
// `decimals` decimals ("1.292,70"). Not for submission files, which keep their own forms.
QString displayNumber(double value, int decimals);

// The one quoting helper for SQL text literals: 'O''Brien'.
QString quoteText(const QString& text);

// A date as a Jet SQL literal: #mm/dd/yyyy hh:nn:ss#.
QString jetDateLiteral(const QDateTime& dt);

// Storage form of dates in the database file.
QString isoDateText(const QDateTime& dt);

} // namespace db
