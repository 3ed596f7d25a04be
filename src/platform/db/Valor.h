#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

// What a database field, a buffered column or a grid cell can hold, with the classic runtime's
// conversion rules: whole-number conversion rounds half to even, 16-bit overflow is error 6, and
// Null only converts where a routine says so (error 94 otherwise).
class Valor {
public:
    enum class Tipo { Empty, Null, Boolean, Integer, Long, Double, Date, Text };

    Valor() = default; // Empty
    Valor(bool b) : v_(b) {}
    Valor(int n) : v_(static_cast<int32_t>(n)) {}
    Valor(long n) = delete; // be explicit: Valor::largo or Valor::doble
    Valor(double d) : v_(d) {}
    Valor(const QString& s) : v_(s) {}
    Valor(QString&& s) : v_(std::move(s)) {}
    Valor(const char* s) : v_(QString::fromUtf8(s)) {}
    Valor(const QDateTime& d);
    Valor(const QDate& d);
    // Out of line: GCC 12 inlining a variant move at -O2 warned that a QString alternative might
    // be read uninitialised, where the active alternative was plainly another.
    Valor(const Valor&);
    Valor(Valor&&) noexcept;
    Valor& operator=(const Valor&);
    Valor& operator=(Valor&&) noexcept;
    ~Valor();

    static Valor nulo() { Valor v; v.v_ = NullTag{}; return v; }
    static Valor entero(int16_t n) { Valor v; v.v_ = n; return v; }
    static Valor largo(int32_t n) { Valor v; v.v_ = n; return v; }
    static Valor doble(double d) { return Valor(d); }
    static Valor texto(const QString& s) { return Valor(s); }
    static Valor fecha(const QDateTime& d) { return Valor(d); }

    Tipo tipo() const;
    bool isEmpty() const { return v_.index() == 0; }
    bool isNull() const { return v_.index() == 1; }
    bool isNullOrEmpty() const { return v_.index() <= 1; }
    bool isNumber() const; // Boolean excluded
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isDate() const { return std::holds_alternative<QDateTime>(v_); }

    // Conversions; each throws ErrorPrograma (13 type mismatch, 6 overflow, 94 invalid Null).
    bool toBool() const;
    int16_t toInt16() const;  // CInt
    int32_t toInt32() const;  // CLng
    double toDouble() const;  // CDbl
    QDateTime toDate() const; // CDate
    QString toText() const;   // CStr: Null raises 94, Empty gives ""

    // The platform's default text of the value; Null and Empty give "".
    QString str() const;

    // Strict equality used when deciding whether a stored value changed: same kind of value
    // (numbers compare by value across kinds) and same content.
    bool igual(const Valor& o) const;
    bool operator==(const Valor& o) const { return igual(o); }

    // Direct access for code that already checked the kind.
    const QString& textRef() const { return std::get<QString>(v_); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, bool, int16_t, int32_t, double, QDateTime, QString> v_;
};

// Parses a number the way the regional settings (Spanish) read it: decimal comma, "." grouping;
// a text with a single "." and no "," is read with "." as the decimal point. Returns false when the
// text is not a number.
bool parseNumber(const QString& text, double& out);

// Parses "dd/mm/yyyy[ hh:mm[:ss]]" and ISO "yyyy-mm-dd[ hh:mm:ss]".
bool parseDate(const QString& text, QDateTime& out);

// Round half to even, as the classic whole-number conversions do.
double roundHalfEven(double d);
