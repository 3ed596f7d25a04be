/*
 * Turns a Jet LIKE pattern into a list of elements once, then either matches text against that
 * list itself or rewrites it as a SQLite LIKE pattern. The constructor folds each literal's case
 * up front, so matching only has to fold the text. matches walks the elements with one back-track
 * point at the last *. toSqliteLike refuses any pattern that SQLite's LIKE could answer
 * differently.
 */
#include "JetPattern.h"

namespace db::jet {

namespace {

QChar fold(QChar c) {
    return c.toCaseFolded();
}

// True when SQLite's LIKE compares this character the way Jet does: ASCII (folded by SQLite) or
// a character without case.
bool sqliteLikeSafe(QChar c) {
    // SQLite's LIKE folds only ASCII case. Above ASCII, a character passes only when its lower,
    // upper and folded forms all equal itself, so 'é' is refused.
    if (c.unicode() < 0x80)
        return true;
    return c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c;
}

} // namespace

LikePattern::LikePattern(const QString& pattern) {
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        Element e;
        if (c == QLatin1Char('*')) {
            // Consecutive runs match the same as one.
            if (!elements_.empty() && elements_.back().kind == Element::AnyRun)
                continue;
            e.kind = Element::AnyRun;
        } else if (c == QLatin1Char('?')) {
            e.kind = Element::AnyOne;
        } else if (c == QLatin1Char('#')) {
            e.kind = Element::Digit;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            // An unclosed '[' stays a Literal element holding '[' itself.
            if (close < 0) {
                e.ch = c;
                e.folded = c;
            } else {
                const QString body = pattern.mid(i + 1, close - i - 1);
                i = close;
                if (body.isEmpty())
                    continue; // "[]" matches the empty string
                // A single bracketed character becomes a literal, which is how "[*]" or "[#]"
                // stand for the character.
                if (body.size() == 1) {
                    e.ch = body[0];
                    e.folded = fold(body[0]);
                } else {
                    e.kind = Element::List;
                    qsizetype k = 0;
                    // The '!' negates only in a body of two or more characters. "[!]" takes the
                    // single-character path and matches '!'.
                    if (body[0] == QLatin1Char('!')) {
                        e.negated = true;
                        k = 1;
                    }
                    for (; k < body.size(); ++k) {
                        const char16_t lo = body[k].unicode();
                        // "a-z" adds the range (a,z). A reversed range such as "z-a" is dropped
                        // but still consumes three characters. A trailing '-' is an ordinary
                        // member.
                        if (k + 2 < body.size() && body[k + 1] == QLatin1Char('-')) {
                            const char16_t hi = body[k + 2].unicode();
                            if (lo <= hi)
                                e.ranges.emplace_back(lo, hi);
                            k += 2;
                        } else {
                            e.ranges.emplace_back(lo, lo);
                        }
                    }
                }
            }
        } else {
            e.ch = c;
            e.folded = fold(c);
        }
        elements_.push_back(std::move(e));
    }
}

bool LikePattern::matchesOne(const Element& e, QChar c) const {
    switch (e.kind) {
    case Element::Literal:
        return fold(c) == e.folded;
    case Element::AnyOne:
        return true;
    case Element::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Element::List: {
        // Trying the raw, lower and upper forms lets "[a-z]" accept 'Q' as well. Negation flips
        // the answer only after every range is checked.
        const char16_t forms[] = {c.unicode(), c.toLower().unicode(), c.toUpper().unicode()};
        bool in = false;
        for (const auto& [lo, hi] : e.ranges)
            for (char16_t f : forms)
                if (f >= lo && f <= hi)
                    in = true;
        return in != e.negated;
    }
    // AnyRun never reaches here; matches consumes it.
    case Element::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::matches(const QString& text) const {
    // Greedy wildcard matching with one back-track point: the last * seen.
    const size_t np = elements_.size();
    const qsizetype nt = text.size();
    size_t p = 0;
    qsizetype t = 0;
    size_t starP = np;
    qsizetype starT = 0;
    // On a mismatch after a *, the * takes one more character and matching resumes just past it.
    // For example, "*b" on "ab" fails 'b' against 'a', then retries at t=1 and matches.
    while (t < nt) {
        if (p < np && elements_[p].kind == Element::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < np && matchesOne(elements_[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != np) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing *s match an empty rest, so "a*" matches "a".
    while (p < np && elements_[p].kind == Element::AnyRun)
        ++p;
    return p == np;
}

// out and escaped are written only when the result is true.
bool LikePattern::toSqliteLike(QString& out, bool& escaped) const {
    QString s;
    bool esc = false;
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Element::AnyRun:
            s += QLatin1Char('%');
            break;
        case Element::AnyOne:
            s += QLatin1Char('_');
            break;
        case Element::Literal:
            if (!sqliteLikeSafe(e.ch))
                return false;
            // SQLite's wildcards and the escape character itself get a backslash, so a literal '%'
            // becomes "\%".
            if (e.ch == QLatin1Char('%') || e.ch == QLatin1Char('_') || e.ch == QLatin1Char('\\')) {
                s += QLatin1Char('\\');
                esc = true;
            }
            s += e.ch;
            break;
        case Element::Digit:
        case Element::List:
            return false;
        }
    }
    out = s;
    escaped = esc;
    return true;
}

} // namespace db::jet
