/*
 * Turns numbers and dates into text in the Spanish regional style (decimal comma, "." grouping,
 * day-first dates) and builds SQL text and date literals. formatValue is the entry point: it swaps
 * a named format for its pattern, lets isDateFormat decide whether the pattern is for dates or
 * numbers, and hands the value to formatDate or formatNumber. formatNumber picks the positive,
 * negative or zero section, and formatNumberSection rounds the magnitude as decimal text through
 * roundDecimalText before it lays out digits, grouping and literal text. No state is shared apart
 * from the constant month and day name lists.
 */
#include "Conversion.h"

#include <QStringList>
#include <cmath>

namespace db {

// The early return also catches negative zero, which compares equal to 0. The 'g' form drops
// trailing zeros and turns to exponent form at extreme magnitudes, so 1234.5 gives "1234,5" and
// 1e20 gives "1E+20".
QString defaultNumberText(double d) {
    if (d == 0) return QStringLiteral("0");
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// 30/12/1899 is day zero of the classic date serial, so a time on that day shows as the time
// alone, such as "14:05:00". On other days a midnight time shows only the date.
QString defaultDateText(const QDateTime& dt) {
    const QTime t = dt.time();
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    if (dt.date() == QDate(1899, 12, 30) && !midnight) return dt.toString(QStringLiteral("H:mm:ss"));
    QString s = dt.toString(QStringLiteral("dd/MM/yyyy"));
    if (!midnight) s += dt.toString(QStringLiteral(" H:mm:ss"));
    return s;
}

QString quoteText(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString isoDateText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString jetDateLiteral(const QDateTime& dt) {
    return QLatin1Char('#') + dt.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1Char('#');
}

namespace {

// Indexed by month - 1. kDays is indexed by QDate::dayOfWeek() - 1, which runs from 1 for Monday
// to 7 for Sunday, the order of this list.
const QStringList kMonths = {QStringLiteral("enero"),     QStringLiteral("febrero"), QStringLiteral("marzo"),
                             QStringLiteral("abril"),     QStringLiteral("mayo"),    QStringLiteral("junio"),
                             QStringLiteral("julio"),     QStringLiteral("agosto"),  QStringLiteral("septiembre"),
                             QStringLiteral("octubre"),   QStringLiteral("noviembre"),
                             QStringLiteral("diciembre")};
const QStringList kDays = {QStringLiteral("lunes"),  QStringLiteral("martes"), QStringLiteral("miércoles"),
                           QStringLiteral("jueves"), QStringLiteral("viernes"), QStringLiteral("sábado"),
                           QStringLiteral("domingo")};

// The first meaningful character outside quotes decides: a date or time letter makes it a date
// format, and a 0 or # placeholder makes it numeric. A backslash skips the character after it.
// "0.00 \d" is therefore numeric, and a format with neither kind of character counts as numeric.
bool isDateFormat(const QString& f) {
    bool inQuote = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) inQuote = !inQuote;
        else if (inQuote) continue;
        else if (c == QLatin1Char('\\')) ++i;
        else if (QStringLiteral("dmyhnsDMYHNS").contains(c)) return true;
        else if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
    }
    return false;
}

// Reads the pattern in runs of one letter, ignoring case, and the run length picks the form: d
// gives the day, dd the padded day, ddd the abbreviated day name and dddd the full name. An m run
// of at most two right after an h run means minutes, so "hh:mm" gives minutes and "dd/mm" gives
// the month.
QString formatDate(const QDateTime& dt, const QString& f) {
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        // The run is counted before the quote and backslash checks, which ignore it and advance by
        // themselves.
        int run = 1;
        while (i + run < f.size() && f[i + run].toLower() == c) ++run;
        if (f[i] == QLatin1Char('"')) {
            const int end = f.indexOf(QLatin1Char('"'), i + 1);
            // A quote with no closing quote takes the rest of the pattern as literal text.
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        if (f[i] == QLatin1Char('\\') && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        const QDate d = dt.date();
        const QTime t = dt.time();
        auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('d')) {
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += kDays[d.dayOfWeek() - 1].left(3);
            else out += kDays[d.dayOfWeek() - 1];
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            if (lastWasHour && run <= 2) out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += kMonths[d.month() - 1].left(3);
            else out += kMonths[d.month() - 1];
            lastWasHour = false;
        } else if (c == QLatin1Char('y')) {
            // One or two y give the two-digit year; three or more give four digits.
            if (run <= 2) out += two(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
            lastWasHour = true;
        } else if (c == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            lastWasHour = false;
        } else if (c == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            lastWasHour = false;
        } else {
            // Separators do not clear lastWasHour, which is what lets the m in "h:m" read as
            // minutes.
            out += QString(run, f[i]);
        }
        i += run;
    }
    return out;
}

// Rounds a non-negative decimal digit string "iii.fff" to `decimals` places, half away from zero.
QString roundDecimalText(const QString& digits, int decimals) {
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? digits : digits.left(dot);
    QString frac = dot < 0 ? QString() : digits.mid(dot + 1);
    // Worked case "9.995" at 2 decimals: frac[2] is '5', so the digits "999" are carried to "000",
    // a '1' is prepended, and the result is "10.00". With 0 decimals the result has no point.
    const bool roundUp = frac.size() > decimals && frac[decimals] >= QLatin1Char('5');
    frac = frac.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString all = intPart + frac;
    if (roundUp) {
        int i = all.size() - 1;
        while (i >= 0) {
            if (all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
                --i;
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) all.prepend(QLatin1Char('1'));
    }
    intPart = all.left(all.size() - decimals);
    frac = all.right(decimals);
    return decimals > 0 ? intPart + QLatin1Char('.') + frac : intPart;
}

// Worked case 1292.7 with "#,##0.00": the digits "1292.7" round to "1292.70", ip "1292" is grouped
// to "1.292", and the result is "1.292,70". The placeholders 0 # . , are read the classic way ("."
// is the point, "," asks for grouping). The output uses the regional marks the other way round.
QString formatNumberSection(double value, const QString& f) {
    // Find the numeric placeholder span and its properties.
    int first = -1, last = -1;
    bool inQuote = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // Strips quote marks and unescapes backslashed characters.
    auto literal = [](const QString& s) {
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('"')) continue;
            if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
                out += s[++i];
                continue;
            }
            out += s[i];
        }
        return out;
    };
    // With no placeholder the section is literal text and the value is not shown, as in a zero
    // section such as "Nada".
    if (first < 0) return literal(f);
    const QString pattern = f.mid(first, last - first + 1);
    // A % anywhere in the section scales the value by 100.
    const bool percent = f.contains(QLatin1Char('%'));
    if (percent) value *= 100;
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPat = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool grouping = intPat.contains(QLatin1Char(','));
    const int minInt = intPat.count(QLatin1Char('0'));
    const int maxFrac = fracPat.count(QLatin1Char('0')) + fracPat.count(QLatin1Char('#'));
    const int minFrac = fracPat.count(QLatin1Char('0'));

    QString digits = QString::number(std::fabs(value), 'f', 15);
    // Use 15 significant digits, as the runtime does, before rounding to the pattern.
    digits = QString::number(std::fabs(value), 'g', 15);
    // An exponent form cannot be read by roundDecimalText, so very large or very small magnitudes
    // fall back to fixed notation with 15 decimals.
    if (digits.contains(QLatin1Char('e'))) digits = QString::number(std::fabs(value), 'f', 15);
    QString rounded = roundDecimalText(digits, maxFrac);
    const int rdot = rounded.indexOf(QLatin1Char('.'));
    QString ip = rdot < 0 ? rounded : rounded.left(rdot);
    QString fp = rdot < 0 ? QString() : rounded.mid(rdot + 1);
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0'))) ip.remove(0, 1);
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    if (ip.size() < minInt) ip = ip.rightJustified(minInt, QLatin1Char('0'));
    if (grouping && ip.size() > 3) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            // A "." goes before each group of three digits, counted from the right: "1234567"
            // becomes "1.234.567".
            if (i > 0 && (ip.size() - i) % 3 == 0) g += QLatin1Char('.');
            g += ip[i];
        }
        ip = g;
    }
    QString number = ip;
    // "#.##" shows 2.0 as "2" with no comma. A pattern that ends at its point, such as "0.", keeps
    // the comma: 3 gives "3,".
    if (dot >= 0 && (!fp.isEmpty() || minFrac > 0)) number += QLatin1Char(',') + fp;
    else if (dot >= 0 && fracPat.isEmpty()) number += QLatin1Char(',');
    return literal(f.left(first)) + number + literal(f.mid(last + 1));
}

// The zero section is used only when there are three or more sections; with two, zero takes the
// first. The negative section gets the magnitude and adds no sign. With one section, -0.001 under
// "0.00" gives "0,00" rather than "-0,00".
QString formatNumber(double value, const QString& format) {
    QStringList sections = format.split(QLatin1Char(';'));
    if (sections.size() >= 3 && value == 0) return formatNumberSection(0, sections[2]);
    if (sections.size() >= 2 && value < 0) return formatNumberSection(-value, sections[1]);
    QString s = formatNumberSection(value, sections[0]);
    if (value < 0) {
        // Only show a sign when the rounded figure is not zero.
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
        if (!allZero) s.prepend(QLatin1Char('-'));
    }
    return s;
}

} // namespace

// A text value that does not parse as a date or a number comes back unchanged. Named formats are
// matched without regard to case.
QString formatValue(const Valor& v, const QString& format) {
    if (v.isNullOrEmpty()) return {};
    QString f = format;
    if (f.isEmpty()) return v.str();
    const QString named = f.toLower();
    if (named == QLatin1String("general number")) f = QStringLiteral("0.###############");
    else if (named == QLatin1String("fixed")) f = QStringLiteral("0.00");
    else if (named == QLatin1String("standard")) f = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("percent")) f = QStringLiteral("0.00%");
    else if (named == QLatin1String("short date")) f = QStringLiteral("dd/mm/yyyy");
    else if (named == QLatin1String("long time")) f = QStringLiteral("h:nn:ss");
    else if (named == QLatin1String("short time")) f = QStringLiteral("hh:nn");

    if (isDateFormat(f)) {
        QDateTime dt;
        if (v.isDate()) dt = v.toDate();
        else if (v.isText() && !parseDate(v.textRef(), dt)) return v.str();
        else if (!v.isText()) dt = v.toDate();
        return formatDate(dt, f);
    }
    double d = 0;
    if (v.isText()) {
        if (!parseNumber(v.textRef(), d)) return v.str();
    } else if (v.tipo() == Valor::Tipo::Boolean) {
        // True is -1, as in the classic runtime, so "0" shows True as "-1".
        d = v.toBool() ? -1 : 0;
    } else {
        d = v.toDouble();
    }
    return formatNumber(d, f);
}

// displayNumber(1292.7, 2) builds "#,##0.00" and gives "1.292,70"; a decimals value of 0 or less
// gives a whole number.
QString displayNumber(double value, int decimals) {
    QString pattern = QStringLiteral("#,##0");
    if (decimals > 0) pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return formatValue(Valor(value), pattern);
}

} // namespace db
