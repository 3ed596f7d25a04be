// The Jet functions the translated SQL calls, registered on every connection as jet_* so that
// none of them shadows one of SQLite's own functions.

#include "Conversion.h"
#include "EngineErrors.h"
#include "JetPattern.h"
#include "JetTranslator.h"
#include "Valor.h"

#include <cmath>
#include <limits>
#include <memory>

#ifndef SQLITE_HAS_CODEC
// Asks the SQLCipher header for its encryption declarations when the build has not defined this
// already.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

// Error number for a bad argument value, such as a negative length. engineErrorText has no case
// for it, so failure builds its message here.
constexpr long kInvalidArgument = 5;

// Every failure raised inside these functions carries source "Jet". Any number but 5 takes its
// text from engineErrorText; for example, 94 gives "Uso no válido de Null".
ErrorPrograma failure(long numero) {
    if (numero == kInvalidArgument)
        return ErrorPrograma(numero, QStringLiteral("Jet"),
                             QStringLiteral("Argumento o llamada a procedimiento no válida"));
    return engineError(numero, {}, QStringLiteral("Jet"));
}

// Dates are stored as 'yyyy-mm-dd hh:mm:ss' text; inside these functions such text is a date, as
// the column it comes from was in Jet.
bool isoDate(const QString& s, QDateTime& out) {
    // The shape is checked character by character before parseDate is called: exactly 10 or 19
    // characters, '-' at positions 4 and 7, a space at 10, ':' at 13 and 16, and digits everywhere
    // else. Text with a one-digit month or a 'T' separator therefore stays plain text.
    const qsizetype n = s.size();
    if (n != 10 && n != 19)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        const QChar want = i == 10                ? QLatin1Char(' ')
                           : (i == 13 || i == 16) ? QLatin1Char(':')
                                                  : QLatin1Char('-');
        if (sep ? c != want : !c.isDigit())
            return false;
    }
    return parseDate(s, out);
}

// Reads the value as UTF-8 using its byte length rather than stopping at a terminator.
QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Maps a SQLite value onto Valor. Integers within the 32-bit range become a Long, larger ones and
// floats become a double, and text and blobs become a date when they have the stored date shape,
// otherwise a string.
Valor valorOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Valor::nulo();
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        // For example, 3000000000 exceeds the 32-bit maximum and becomes the double 3e9 instead of
        // wrapping.
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
            return Valor::largo(static_cast<int32_t>(n));
        return Valor(static_cast<double>(n));
    }
    case SQLITE_FLOAT:
        return Valor(sqlite3_value_double(v));
    default: {
        QString s = textOf(v);
        QDateTime dt;
        if (isoDate(s, dt))
            return Valor(dt);
        return Valor(std::move(s));
    }
    }
}

// The text Jet makes of a value: numbers as the regional settings write them; stored text as it
// is, even when it has the shape of a date or a number (a text column keeps its bytes).
QString jetText(sqlite3_value* v) {
    // Integers are written with QString::number, with no grouping; only floats go through Valor's
    // formatting. Unlike valorOf, this never turns text into a date.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return valorOf(v).str();
    case SQLITE_NULL:
        return QString();
    default:
        return textOf(v);
    }
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes. The copy is needed because the QByteArray is
// destroyed when this function returns.
void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt) {
    resultText(ctx, isoDateText(dt));
}

// Reads an integer argument such as a length or a start position. A NULL raises error 94 instead
// of returning, and any other value goes through Valor's 32-bit conversion.
int32_t wholeArgument(sqlite3_value* v) {
    if (isNull(v))
        throw failure(kInvalidNull);
    return valorOf(v).toInt32();
}

// Removes only the space character, never tabs or line breaks. With both sides set, "  a b  "
// becomes "a b". An all-space string becomes empty because the right scan stops at b.
QString trimSpaces(const QString& s, bool left, bool right) {
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == QLatin1Char(' '))
            ++b;
    if (right)
        while (e > b && s[e - 1] == QLatin1Char(' '))
            --e;
    return s.mid(b, e - b);
}

// Val reads the number at the start of a text, with "." as decimal point whatever the regional
// settings, skipping blanks, and stops at the first character that cannot continue it.
double val(const QString& s) {
    // Builds a clean copy of the number and parses it at the end. Blanks are skipped anywhere, so
    // "1 2" reads as 12. A sign is kept only first or just after the exponent mark, and only one
    // point is allowed before the exponent. E or D starts the exponent once digits exist, with D
    // stored as E. Tracing "  -3d2x": digits becomes "-3E2", the x stops the loop, and the result
    // is -300.
    QString digits;
    bool dot = false, exponent = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        // Only ASCII digits count; any other Unicode digit ends the number.
        if (c.isDigit() && c.unicode() < 0x80) {
            digits += c;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
                   (digits.isEmpty() || digits.back() == QLatin1Char('E'))) {
            digits += c;
        } else if (c == QLatin1Char('.') && !dot && !exponent) {
            dot = true;
            digits += c;
        } else if ((c.toUpper() == QLatin1Char('E') || c.toUpper() == QLatin1Char('D')) && !exponent &&
                   !digits.isEmpty()) {
            exponent = true;
            digits += QLatin1Char('E');
        } else {
            break;
        }
    }
    // Drop an incomplete tail ("12E", "12E-", "-").
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != QLatin1Char('.'))
        digits.chop(1);
    bool ok = false;
    const double d = digits.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

using Impl = void (*)(sqlite3_context*, int, sqlite3_value**);

// One row of the registration table. dispatch reads it back through sqlite3_user_data to check the
// argument count and call impl.
struct Function {
    const char* name;     // registered name
    const char* jetName;  // for messages
    int minArgs, maxArgs; // maxArgs -1: any number
    // Sets SQLITE_DETERMINISTIC at registration, telling SQLite that equal arguments give equal
    // results. Only Date and Now clear it, because they read the clock.
    bool deterministic;
    Impl impl;
};

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    // A missing or NULL format argument passes an empty format to formatValue.
    const QString format = argc > 1 && !isNull(a[1]) ? textOf(a[1]) : QString();
    resultText(ctx, formatValue(valorOf(a[0]), format));
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, jetText(a[0]));
}

// CLng returns the 32-bit conversion widened to int64, while CInt below goes through the 16-bit
// conversion. Both leave range handling to Valor.
void fnCLng(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, valorOf(a[0]).toInt32());
}

void fnCInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, valorOf(a[0]).toInt16());
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, valorOf(a[0]).toDouble());
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** a) {
    sqlite3_result_int(ctx, isNull(a[0]) ? 1 : 0);
}

// Only SQLite's stored type decides the result. Integers and floats are numeric, text is numeric
// when parseNumber accepts it, and NULL and blobs are not, so a number-shaped blob gives 0.
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** a) {
    bool numeric = false;
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        numeric = true;
        break;
    case SQLITE_TEXT: {
        double d = 0;
        numeric = parseNumber(textOf(a[0]), d);
        break;
    }
    default:
        break;
    }
    sqlite3_result_int(ctx, numeric ? 1 : 0);
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    // Keeps only the date of the converted value and sets the time to midnight, dropping any
    // stored time.
    resultDate(ctx, QDateTime(valorOf(a[0]).toDate().date(), QTime(0, 0), Qt::UTC));
}

void fnUCase(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, jetText(a[0]).toUpper());
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, jetText(a[0]).toLower());
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
    // The count is checked before the text. Left(Null, -1) still raises error 5 and Left(x, Null)
    // raises 94; only a valid count lets a NULL text give NULL.
    const int32_t n = wholeArgument(a[1]);
    if (n < 0)
        throw failure(kInvalidArgument);
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, jetText(a[0]).left(n));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
    const int32_t n = wholeArgument(a[1]);
    if (n < 0)
        throw failure(kInvalidArgument);
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, jetText(a[0]).right(n));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    const int32_t start = wholeArgument(a[1]);
    // Without a third argument, a length of -1 makes QString::mid take the rest of the text.
    const int32_t length = argc > 2 ? wholeArgument(a[2]) : -1;
    if (start < 1 || (argc > 2 && length < 0))
        throw failure(kInvalidArgument);
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    // Jet counts from 1 and QString counts from 0. Mid("abcdef", 2, 3) calls mid(1, 3) and gives
    // "bcd"; a start past the end gives empty text.
    resultText(ctx, jetText(a[0]).mid(start - 1, length));
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, trimSpaces(jetText(a[0]), true, true));
}

void fnLTrim(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, trimSpaces(jetText(a[0]), true, false));
}

void fnRTrim(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, trimSpaces(jetText(a[0]), false, true));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 code units of the Jet text, so a number counts its written digits: Len(123) is
    // 3.
    sqlite3_result_int64(ctx, jetText(a[0]).size());
}

void fnAbs(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_value_int64(a[0]);
        // Negating the smallest int64 would overflow, so that single value is returned as a
        // positive double instead.
        if (n == std::numeric_limits<sqlite3_int64>::min())
            return sqlite3_result_double(ctx, -static_cast<double>(n));
        return sqlite3_result_int64(ctx, n < 0 ? -n : n);
    }
    default:
        // Floats, text and blobs go through Valor's double conversion, so Abs of text always
        // returns a float.
        sqlite3_result_double(ctx, std::fabs(valorOf(a[0]).toDouble()));
    }
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // A non-NULL first argument passes through with its own SQLite type. When the first argument
    // is NULL, the second is returned as it is, even if it is also NULL.
    if (!isNull(a[0]))
        return sqlite3_result_value(ctx, a[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, a[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); // in a query Nz gives empty text
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_value(ctx, a[0]);
    default:
        sqlite3_result_double(ctx, val(textOf(a[0])));
    }
}

// Part selects the field at compile time: 0 is year, 1 is month and 2 is day, matching the three
// table entries.
template <int Part> void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (isNull(a[0]))
        return sqlite3_result_null(ctx);
    const QDate d = valorOf(a[0]).toDate().date();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    // Today's date at midnight, written in the stored date text form.
    resultDate(ctx, QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    // Milliseconds are dropped before the time is written.
    resultDate(ctx, QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC));
}

// Implements Jet's & operator. NULL arguments are skipped, so "a" & Null & "b" gives "ab"; the
// result is NULL only when every argument is NULL.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    QString s;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (isNull(a[i]))
            continue;
        any = true;
        s += jetText(a[i]);
    }
    if (!any)
        return sqlite3_result_null(ctx);
    resultText(ctx, s);
}

// Destructor handed to SQLite with the auxiliary data. It must match the type that fnLike
// allocates.
void deletePattern(void* p) {
    delete static_cast<jet::LikePattern*>(p);
}

void fnLike(sqlite3_context* ctx, int, sqlite3_value** a) {
    // NULL on either side gives NULL, not false.
    if (isNull(a[0]) || isNull(a[1]))
        return sqlite3_result_null(ctx);
    // A constant pattern is read once per statement and kept as the argument's auxiliary data.
    if (const auto* kept = static_cast<const jet::LikePattern*>(sqlite3_get_auxdata(ctx, 1)))
        return sqlite3_result_int(ctx, kept->matches(jetText(a[0])) ? 1 : 0);
    // Reached on the first row, or when SQLite has discarded the kept pattern because the argument
    // is not constant. The pattern is then read again.
    auto pattern = std::make_unique<jet::LikePattern>(jetText(a[1]));
    sqlite3_result_int(ctx, pattern->matches(jetText(a[0])) ? 1 : 0);
    // Last: SQLite may free it before returning.
    sqlite3_set_auxdata(ctx, 1, pattern.release(), deletePattern);
}

// Each name must match the registered name that the lexer's word table gives a Jet function;
// jet_concat and jet_like have no entry in that table. The -1 maximum on jet_concat accepts any
// count from one up.
const Function kFunctions[] = {
    {"jet_format", "Format", 1, 2, true, fnFormat},
    {"jet_cstr", "CStr", 1, 1, true, fnCStr},
    {"jet_clng", "CLng", 1, 1, true, fnCLng},
    {"jet_cint", "CInt", 1, 1, true, fnCInt},
    {"jet_cdbl", "CDbl", 1, 1, true, fnCDbl},
    {"jet_isnull", "IsNull", 1, 1, true, fnIsNull},
    {"jet_isnumeric", "IsNumeric", 1, 1, true, fnIsNumeric},
    {"jet_datevalue", "DateValue", 1, 1, true, fnDateValue},
    {"jet_ucase", "UCase", 1, 1, true, fnUCase},
    {"jet_lcase", "LCase", 1, 1, true, fnLCase},
    {"jet_left", "Left", 2, 2, true, fnLeft},
    {"jet_right", "Right", 2, 2, true, fnRight},
    {"jet_mid", "Mid", 2, 3, true, fnMid},
    {"jet_trim", "Trim", 1, 1, true, fnTrim},
    {"jet_ltrim", "LTrim", 1, 1, true, fnLTrim},
    {"jet_rtrim", "RTrim", 1, 1, true, fnRTrim},
    {"jet_len", "Len", 1, 1, true, fnLen},
    {"jet_abs", "Abs", 1, 1, true, fnAbs},
    {"jet_nz", "Nz", 1, 2, true, fnNz},
    {"jet_val", "Val", 1, 1, true, fnVal},
    {"jet_year", "Year", 1, 1, true, fnDatePart<0>},
    {"jet_month", "Month", 1, 1, true, fnDatePart<1>},
    {"jet_day", "Day", 1, 1, true, fnDatePart<2>},
    {"jet_date", "Date", 0, 0, false, fnDate},
    {"jet_now", "Now", 0, 0, false, fnNow},
    {"jet_concat", "&", 1, -1, true, fnConcat},
    {"jet_like", "Like", 2, 2, true, fnLike},
};

// The message carries the error number as "[n] " so the connection can raise it with that number.
void fail(sqlite3_context* ctx, const Function& f, const QString& what, long numero = 5) {
    // Builds, for example, "[94] Uso no válido de Null (función Left)". Count errors and
    // unexpected errors use the default number 5.
    const QByteArray msg = (QStringLiteral("[%1] ").arg(numero) + what + QStringLiteral(" (función ") +
                            QString::fromLatin1(f.jetName) + QLatin1Char(')'))
                               .toUtf8();
    sqlite3_result_error(ctx, msg.constData(), msg.size());
}

// Every call goes through here: argument count, and no exception ever crosses into SQLite.
void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The user data is the Function row that registerJetFunctions attached to this name.
    const Function& f = *static_cast<const Function*>(sqlite3_user_data(ctx));
    // Registration uses -1 arguments, so this check is the only place the count is enforced. Mid
    // with four arguments fails here with number 5.
    if (argc < f.minArgs || (f.maxArgs >= 0 && argc > f.maxArgs))
        return fail(ctx, f, QStringLiteral("Número incorrecto de argumentos"));
    // Exceptions must not unwind through SQLite's C frames, so each kind becomes an error result
    // instead. An allocation failure is reported as SQLite's out-of-memory error.
    try {
        f.impl(ctx, argc, argv);
    } catch (const ErrorPrograma& e) {
        fail(ctx, f, e.descripcion, e.numero);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        fail(ctx, f, QStringLiteral("Error inesperado"));
    }
}

} // namespace

// Call this on each new connection before running translated SQL; a null handle is ignored. Every
// function is registered for UTF-8 text with -1 arguments, and each points SQLite at its row in
// the static table, which outlives any connection.
void registerJetFunctions(sqlite3* handle) {
    if (!handle)
        return;
    for (const Function& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The const_cast only satisfies the void* parameter; dispatch reads the row back as const.
        sqlite3_create_function_v2(handle, f.name, -1, flags, const_cast<Function*>(&f), dispatch, nullptr,
                                   nullptr, nullptr);
    }
}

} // namespace db
