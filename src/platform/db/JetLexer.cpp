/*
 * Splits Jet SQL text into tokens for the translator: quoted strings, bracketed names, #date#
 * literals turned into stored date text, numbers, words, parameters, parentheses and operators.
 * Each token keeps the whitespace that preceded it in `pre`. Words are looked up
 * case-insensitively in one table of keywords and Jet functions, which gives each function its
 * jet_* registered name. Unclosed quotes, brackets or # signs and invalid dates raise a syntax
 * error quoting the text from the token's start; any other character becomes a one-character
 * operator rather than an error.
 */
#include "JetLexer.h"

#include "EngineErrors.h"

#include <QDate>
#include <QTime>
#include <unordered_map>

namespace db::jet {

namespace {

// A word may carry both a keyword and a function; LEFT, for example, has Kw::Left and jet_left,
// and the parser decides which one applies.
struct WordInfo {
    Kw kw = Kw::None;
    const char* function = nullptr;
};

const std::unordered_map<QString, WordInfo>& words() {
    // Built once on the first call; C++ runs this static initialization only once, even with
    // concurrent callers. Keys are upper case, so a lookup must upper-case the word first.
    static const std::unordered_map<QString, WordInfo> table = [] {
        std::unordered_map<QString, WordInfo> t;
        const std::pair<const char*, Kw> keywords[] = {
            {"NULL", Kw::Null},
            {"TRUE", Kw::True},
            {"FALSE", Kw::False},
            {"IIF", Kw::IIf},
            {"SELECT", Kw::Select},
            {"DISTINCT", Kw::Distinct},
            {"DISTINCTROW", Kw::DistinctRow},
            {"ALL", Kw::All},
            {"TOP", Kw::Top},
            {"PERCENT", Kw::Percent},
            {"FROM", Kw::From},
            {"WHERE", Kw::Where},
            {"GROUP", Kw::Group},
            {"ORDER", Kw::Order},
            {"BY", Kw::By},
            {"HAVING", Kw::Having},
            {"UNION", Kw::Union},
            {"LIMIT", Kw::Limit},
            {"AND", Kw::And},
            {"OR", Kw::Or},
            {"NOT", Kw::Not},
            {"XOR", Kw::Xor},
            {"EQV", Kw::Eqv},
            {"IMP", Kw::Imp},
            {"MOD", Kw::Mod},
            {"AS", Kw::As},
            {"ON", Kw::On},
            {"JOIN", Kw::Join},
            {"INNER", Kw::Inner},
            {"LEFT", Kw::Left},
            {"RIGHT", Kw::Right},
            {"OUTER", Kw::Outer},
            {"FULL", Kw::Full},
            {"CROSS", Kw::Cross},
            {"LIKE", Kw::Like},
            {"ESCAPE", Kw::Escape},
            {"IS", Kw::Is},
            {"IN", Kw::In},
            {"BETWEEN", Kw::Between},
            {"EXISTS", Kw::Exists},
            {"INSERT", Kw::Insert},
            {"INTO", Kw::Into},
            {"VALUES", Kw::Values},
            {"UPDATE", Kw::Update},
            {"SET", Kw::Set},
            {"DELETE", Kw::Delete},
            {"CASE", Kw::Case},
            {"WHEN", Kw::When},
            {"THEN", Kw::Then},
            {"ELSE", Kw::Else},
            {"END", Kw::End},
            {"ASC", Kw::Asc},
            {"DESC", Kw::Desc},
        };
        // operator[] merges entries, so the function loop below adds to the same WordInfo instead
        // of replacing the keyword.
        for (const auto& [w, kw] : keywords)
            t[QString::fromLatin1(w)].kw = kw;
        // Jet functions and the names they are registered under (see JetFunctions.cpp); the text
        // functions also have their classic "$" spelling.
        struct Fn {
            const char* name;
            const char* registered;
            bool dollar;
        };
        const Fn functions[] = {
            {"FORMAT", "jet_format", true},
            {"CSTR", "jet_cstr", false},
            {"CLNG", "jet_clng", false},
            {"CINT", "jet_cint", false},
            {"CDBL", "jet_cdbl", false},
            {"ISNULL", "jet_isnull", false},
            {"ISNUMERIC", "jet_isnumeric", false},
            {"DATEVALUE", "jet_datevalue", false},
            {"UCASE", "jet_ucase", true},
            {"LCASE", "jet_lcase", true},
            {"LEFT", "jet_left", true},
            {"RIGHT", "jet_right", true},
            {"MID", "jet_mid", true},
            {"TRIM", "jet_trim", true},
            {"LTRIM", "jet_ltrim", true},
            {"RTRIM", "jet_rtrim", true},
            {"LEN", "jet_len", false},
            {"ABS", "jet_abs", false},
            {"NZ", "jet_nz", false},
            {"VAL", "jet_val", false},
            {"YEAR", "jet_year", false},
            {"MONTH", "jet_month", false},
            {"DAY", "jet_day", false},
            {"DATE", "jet_date", true},
            {"NOW", "jet_now", false},
        };
        // A function with dollar set gets a second key, such as LEFT$, that points to the same
        // registered name. DATE gets a function but no keyword.
        for (const Fn& f : functions) {
            const QString name = QString::fromLatin1(f.name);
            t[name].function = f.registered;
            if (f.dollar)
                t[name + QLatin1Char('$')].function = f.registered;
        }
        return t;
    }();
    return table;
}

bool isAsciiSpace(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// Any Unicode space above ASCII also separates tokens; the tokenizer writes it into `pre` as a
// plain space.
bool isSpace(char16_t c) {
    return isAsciiSpace(c) || (c >= 0x80 && QChar(c).isSpace());
}
bool isDigit(char16_t c) {
    return c >= '0' && c <= '9';
}
bool isIdentStart(char16_t c) {
    // Any non-ASCII character that is not a space can start or continue a name, punctuation
    // included. '$' and digits can only continue a name, so LEFT$ is one word, while 1abc becomes
    // the number 1 followed by the word abc.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 0x80 && !QChar(c).isSpace());
}
bool isIdentChar(char16_t c) {
    return isIdentStart(c) || isDigit(c) || c == '$';
}

ErrorPrograma unreadable(const QString& what, const QString& sql, qsizetype at) {
    // The fragment is up to 40 characters from the failing token, with an ellipsis only when more
    // than 40 remain. The error is kSyntaxError from source DAO.Database, so the message is the
    // syntax-error text followed by `what` and the quoted fragment.
    QString fragment = sql.mid(at, 40);
    if (at + 40 < sql.size())
        fragment += QStringLiteral("…");
    return engineError(kSyntaxError, what + QStringLiteral(" en «") + fragment + QStringLiteral("»"),
                       QStringLiteral("DAO.Database"));
}

bool allDigits(const QString& s) {
    // Accepts one to four ASCII digits, so the empty field in "1::2" and any five-digit field
    // fail.
    if (s.isEmpty() || s.size() > 4)
        return false;
    for (QChar c : s)
        if (!isDigit(c.unicode()))
            return false;
    return true;
}

} // namespace

// Reads the body between # signs as space-separated parts: at most one date part, then at most one
// time part, then optionally AM or PM. Missing fields keep the defaults set on the next line, so a
// time alone lands on that default day. On success, iso holds 'yyyy-mm-dd hh:mm:ss', the
// 19-character shape that isoDate in the functions file reads back as a date.
bool parseDateLiteral(const QString& body, QString& iso) {
    int y = 1899, m = 12, d = 30, h = 0, mi = 0, s = 0;
    bool haveDate = false, haveTime = false, pm = false, am = false;
    const QStringList parts = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0 ||
            part.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0) {
            // AM or PM is valid only after a time, and only once.
            if (!haveTime || am || pm)
                return false;
            (part.at(0).toUpper() == QLatin1Char('P') ? pm : am) = true;
        } else if (part.contains(QLatin1Char(':'))) {
            if (haveTime)
                return false;
            const QStringList f = part.split(QLatin1Char(':'));
            if (f.size() < 2 || f.size() > 3)
                return false;
            for (const QString& x : f)
                if (!allDigits(x))
                    return false;
            h = f[0].toInt();
            mi = f[1].toInt();
            s = f.size() == 3 ? f[2].toInt() : 0;
            haveTime = true;
        } else {
            // A date after a time, or a second date, makes the literal invalid.
            if (haveDate || haveTime)
                return false;
            // The separator is '/' if the part contains one, otherwise '-'. Mixing them leaves
            // fewer than three fields, so "1/2-3" fails.
            const QChar sep = part.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('-');
            const QStringList f = part.split(sep);
            if (f.size() != 3)
                return false;
            for (const QString& x : f)
                if (!allDigits(x))
                    return false;
            // A four-digit first field means year-month-day order; otherwise the order is
            // month-day-year.
            if (f[0].size() == 4) {
                y = f[0].toInt();
                m = f[1].toInt();
                d = f[2].toInt();
            } else {
                m = f[0].toInt();
                d = f[1].toInt();
                y = f[2].toInt();
                // One- and two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930. A
                // three-digit year is taken as it is.
                if (f[2].size() <= 2)
                    y += y < 30 ? 2000 : 1900;
                // With a first field of 13 and a second of 5, the two swap to day 13 of month 5.
                // When both exceed 12 nothing swaps, and QDate rejects the date below.
                if (m > 12 && d <= 12)
                    std::swap(m, d); // Jet falls back to day first
            }
            haveDate = true;
        }
    }
    if (!haveDate && !haveTime)
        return false;
    // 12 AM maps to hour 0, 1 PM to 13, and 12 PM stays 12. An hour of 0 or above 12 together with
    // AM or PM is rejected.
    if (am || pm) {
        if (h < 1 || h > 12)
            return false;
        if (am && h == 12)
            h = 0;
        if (pm && h < 12)
            h += 12;
    }
    // QDate and QTime catch impossible values such as month 13, day 31 in a 30-day month, or
    // minute 60.
    if (!QDate(y, m, d).isValid() || !QTime(h, mi, s).isValid())
        return false;
    iso = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    return true;
}

std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    // Reserves room for one token per four characters; this only affects allocation.
    out.reserve(static_cast<size_t>(sql.size() / 4 + 1));
    const QChar* s = sql.constData();
    const qsizetype n = sql.size();
    QString pre;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (isSpace(c)) {
            // Whitespace collects into pre and is attached to the next token, so whitespace after
            // the last token is dropped.
            pre += isAsciiSpace(c) ? QChar(c) : QChar(u' ');
            ++i;
            continue;
        }
        Token t;
        t.pre = std::move(pre);
        pre = QString();
        const qsizetype start = i;
        if (c == '\'' || c == '"') {
            // Jet takes both quote kinds as string literals; the quote is doubled inside.
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i].unicode() == c) {
                    if (i + 1 < n && s[i + 1].unicode() == c) {
                        t.text += QChar(c);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += s[i++];
            }
            if (!closed)
                throw unreadable(QStringLiteral("falta la comilla de cierre de una cadena"), sql, start);
            t.kind = TokenKind::Text;
        } else if (c == '[') {
            // Bracketed names have no escape: the name ends at the first ']' and may contain
            // spaces or any other character.
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                throw unreadable(QStringLiteral("falta el corchete de cierre de un nombre"), sql, start);
            t.kind = TokenKind::Name;
            t.text = sql.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '#') {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                throw unreadable(QStringLiteral("falta la # de cierre de una fecha"), sql, start);
            // The literal becomes a Text token holding the ISO text, so later stages see it like a
            // quoted string.
            if (!parseDateLiteral(sql.mid(i + 1, close - i - 1), t.text))
                throw unreadable(QStringLiteral("la fecha no es válida"), sql, start);
            t.kind = TokenKind::Text;
            i = close + 1;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s[i + 1].unicode()))) {
            // A leading point counts only when a digit follows, so ".5" is a number and a lone "."
            // falls to the operator case. A trailing point is kept, as in "12.".
            while (i < n && isDigit(s[i].unicode()))
                ++i;
            if (i < n && s[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && isDigit(s[i].unicode()))
                    ++i;
            }
            // The exponent is taken only when digits follow it. "1e5" is one number, while in "1e"
            // the number ends at 1 and "e" becomes a word.
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && isDigit(s[j].unicode())) {
                    i = j;
                    while (i < n && isDigit(s[i].unicode()))
                        ++i;
                }
            }
            t.kind = TokenKind::Number;
            t.text = sql.mid(start, i - start);
        } else if (isIdentStart(c)) {
            while (i < n && isIdentChar(s[i].unicode()))
                ++i;
            t.kind = TokenKind::Word;
            t.text = sql.mid(start, i - start);
            const auto& w = words();
            // The lookup upper-cases a copy, and t.text keeps the spelling as written.
            const auto it = w.find(t.text.toUpper());
            if (it != w.end()) {
                t.kw = it->second.kw;
                t.function = it->second.function;
            }
        } else if (c == '?') {
            // A '?' may stand alone or carry a number, as in "?" or "?2"; the text keeps the whole
            // marker.
            ++i;
            while (i < n && isDigit(s[i].unicode()))
                ++i;
            t.kind = TokenKind::Param;
            t.text = sql.mid(start, i - start);
        } else if ((c == ':' || c == '@') && i + 1 < n && isIdentStart(s[i + 1].unicode())) {
            // ":name" and "@name" are parameters only when a name start follows; otherwise ':' or
            // '@' becomes an operator.
            ++i;
            while (i < n && isIdentChar(s[i].unicode()))
                ++i;
            t.kind = TokenKind::Param;
            t.text = sql.mid(start, i - start);
        } else if (c == '(' || c == ')') {
            t.kind = c == '(' ? TokenKind::Open : TokenKind::Close;
            t.text = QChar(c);
            ++i;
        } else {
            t.kind = TokenKind::Op;
            const char16_t next = i + 1 < n ? s[i + 1].unicode() : 0;
            // Only <>, <=, >= and != are read as two characters. Every other character, such as a
            // comma, ';' or an unknown symbol, is a one-character operator.
            const bool pair = (c == '<' && (next == '>' || next == '=')) || (c == '>' && next == '=') ||
                              (c == '!' && next == '=');
            t.text = sql.mid(i, pair ? 2 : 1);
            i += pair ? 2 : 1;
        }
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace db::jet
