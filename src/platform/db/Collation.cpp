#include "Collation.h"

#include <array>
#include <cstdint>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

// A character's place: `primary` orders the letters, `secondary` (accents) only breaks ties.
struct Weight {
    uint32_t primary = 0;
    uint32_t secondary = 0;
};

constexpr uint32_t kControl = 0x1;      // + code point: control characters first
constexpr uint32_t kBlank = 0x100;      // blanks
constexpr uint32_t kSymbol = 0x200;     // + code point: punctuation and symbols
constexpr uint32_t kDigit = 0x20000;    // + digit
constexpr uint32_t kLetter = 0x30000;   // + 2 × letter (+1 for ñ)
constexpr uint32_t kOther = 0x40000;    // + code point: letters of other alphabets, anything else
constexpr char32_t kTableEnd = 0x250;   // Latin-1 and the Latin extensions are in the table

constexpr uint32_t letter(char32_t ascii) {
    const char32_t l = ascii >= 'A' && ascii <= 'Z' ? ascii + 32 : ascii;
    return kLetter + 2 * uint32_t(l - 'a');
}

bool asciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Latin letters with no decomposition that read as a plain letter with a mark of their own.
Weight special(char32_t c) {
    struct Entry {
        char32_t upper, lower;
        char base;
        uint32_t mark;
    };
    static constexpr Entry entries[] = {
        {0xC6, 0xE6, 'a', 0x1000},   {0xD0, 0xF0, 'd', 0x1001},   {0xD8, 0xF8, 'o', 0x1002},
        {0x1E9E, 0xDF, 's', 0x1003}, {0x110, 0x111, 'd', 0x1004}, {0x141, 0x142, 'l', 0x1005},
        {0x152, 0x153, 'o', 0x1006}, {0x131, 0x131, 'i', 0x1007},
    };
    for (const Entry& e : entries)
        if (c == e.upper || c == e.lower) return {letter(char32_t(e.base)), e.mark};
    return {kOther + uint32_t(c), 0};
}

Weight computeWeight(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return {kControl + uint32_t(c), 0};
    if (c == 0x20) return {kBlank, 0};
    if (c == 0xA0) return {kBlank, 1};
    if (c >= '0' && c <= '9') return {kDigit + uint32_t(c - '0'), 0};
    if (asciiLetter(c)) return {letter(c), 0};
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return {kSymbol + uint32_t(c), 0};
    if (c == 0xD1 || c == 0xF1) return {letter('n') + 1, 0}; // ñ is a letter of its own
    // Accented Latin letters: the base letter, the marks (outermost last) as the tie-breaker.
    QString d = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_D);
    if (d.size() >= 2 && asciiLetter(d[0].unicode())) {
        uint32_t marks = 0;
        for (qsizetype i = 1; i < d.size() && i < 3; ++i) marks = (marks << 16) | d[i].unicode();
        return {letter(d[0].unicode()), marks};
    }
    return special(c);
}

const std::array<Weight, kTableEnd>& table() {
    static const std::array<Weight, kTableEnd> t = [] {
        std::array<Weight, kTableEnd> w{};
        for (char32_t c = 0; c < kTableEnd; ++c) w[c] = computeWeight(c);
        return w;
    }();
    return t;
}

Weight weight(char32_t c) {
    if (c < kTableEnd) return table()[c];
    if (c >= 0x2000 && c < 0x2C00) return {kSymbol + uint32_t(c), 0}; // general punctuation, €, arrows…
    if (c == 0x1E9E) return special(c);
    return {kOther + uint32_t(c), 0};
}

// Code points of a QString (UTF-16).
struct Utf16Reader {
    const QChar* p;
    const QChar* end;
    bool done() const { return p == end; }
    char32_t next() {
        const char16_t u = (p++)->unicode();
        if (QChar::isHighSurrogate(u) && p != end && p->isLowSurrogate())
            return QChar::surrogateToUcs4(u, (p++)->unicode());
        return u;
    }
};

// Code points of UTF-8 bytes as the engine stores text; a malformed byte stands for itself.
struct Utf8Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool done() const { return p == end; }
    char32_t next() {
        const unsigned char b = *p++;
        if (b < 0x80) return b;
        int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
        if (b >= 0xF8) extra = 0;
        if (extra == 0 || end - p < extra) return 0xDC00 + b;
        char32_t c = b & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return 0xDC00 + b;
            c = (c << 6) | (p[i] & 0x3F);
        }
        p += extra;
        return c;
    }
};

template <typename A, typename B> int compareCodePoints(A a, B b) {
    int tie = 0;
    for (;;) {
        const bool ea = a.done(), eb = b.done();
        if (ea || eb) return ea && eb ? tie : (ea ? -1 : 1);
        const Weight wa = weight(a.next()), wb = weight(b.next());
        if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
        if (tie == 0 && wa.secondary != wb.secondary) tie = wa.secondary < wb.secondary ? -1 : 1;
    }
}

int collate(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    return compareCodePoints(Utf8Reader{a, a + n1}, Utf8Reader{b, b + n2});
}

} // namespace

int compareSpanish(const QString& a, const QString& b) {
    return compareCodePoints(Utf16Reader{a.constData(), a.constData() + a.size()},
                             Utf16Reader{b.constData(), b.constData() + b.size()});
}

int compareSpanishUtf8(std::string_view a, std::string_view b) {
    return collate(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
}

void registerSpanishCollation(sqlite3* handle) {
    if (handle) sqlite3_create_collation_v2(handle, kSpanishCollation, SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace db
