#include "Valor.h"

#include "Conversion.h"
#include "EngineErrors.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
// Each helper only builds the engine error with "Valor" as its source, and the caller throws it.
ErrorPrograma mismatch() { return db::engineError(db::kTypeMismatch, {}, QStringLiteral("Valor")); }
ErrorPrograma overflow() { return db::engineError(db::kOverflow, {}, QStringLiteral("Valor")); }
ErrorPrograma invalidNull() { return db::engineError(db::kInvalidNull, {}, QStringLiteral("Valor")); }
} // namespace

// Keeps the date and clock fields as they are and labels them UTC without converting the zone, so
// the stored time is the time that was shown.
Valor::Valor(const QDateTime& d) : v_(QDateTime(d.date(), d.time(), Qt::UTC)) {}
Valor::Valor(const QDate& d) : v_(QDateTime(d, QTime(0, 0), Qt::UTC)) {}
Valor::Valor(const Valor&) = default;
Valor::Valor(Valor&&) noexcept = default;
Valor& Valor::operator=(const Valor&) = default;
Valor& Valor::operator=(Valor&&) noexcept = default;
Valor::~Valor() = default;

Valor::Tipo Valor::tipo() const {
    // The cases follow the order of the alternatives in v_, so reordering the variant means
    // changing this switch and isNumber as well.
    switch (v_.index()) {
    case 0: return Tipo::Empty;
    case 1: return Tipo::Null;
    case 2: return Tipo::Boolean;
    case 3: return Tipo::Integer;
    case 4: return Tipo::Long;
    case 5: return Tipo::Double;
    case 6: return Tipo::Date;
    default: return Tipo::Text;
    }
}

bool Valor::isNumber() const { return v_.index() >= 3 && v_.index() <= 5; }

double roundHalfEven(double d) { return std::nearbyint(d); } // default FP rounding mode is to-nearest-even

bool parseNumber(const QString& text, double& out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const int commas = t.count(QLatin1Char(','));
    const int dots = t.count(QLatin1Char('.'));
    if (commas > 1) return false;
    // With a comma present, dots are grouping: "1.234,5" becomes "1234.5". With no comma and two
    // or more dots, as in "1.234.567", every dot is grouping. A single dot stays the decimal
    // point.
    if (commas == 1) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dots > 1) {
        t.remove(QLatin1Char('.'));
    }
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch()) return false;
    bool ok = false;
    out = t.toDouble(&ok);
    // Text that overflows to infinity is rejected as not a number.
    return ok && std::isfinite(out);
}

bool parseDate(const QString& text, QDateTime& out) {
    static const QRegularExpression dmy(
        QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString t = text.trimmed();
    int y = 0, m = 0, d = 0;
    // ISO is tried first. Times that are absent capture as empty strings, which toInt reads as 0,
    // giving midnight.
    QRegularExpressionMatch mt = iso.match(t);
    if (mt.hasMatch()) {
        y = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        d = mt.captured(3).toInt();
    } else {
        mt = dmy.match(t);
        if (!mt.hasMatch()) return false;
        d = mt.captured(1).toInt();
        m = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
        // Two-digit years pivot at 30, so "15" gives 2015 and "45" gives 1945.
        if (mt.captured(3).size() <= 2) y += (y < 30 ? 2000 : 1900);
    }
    const QDate date(y, m, d);
    const QTime time(mt.captured(4).toInt(), mt.captured(5).toInt(), mt.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return false;
    out = QDateTime(date, time, Qt::UTC);
    return true;
}

bool Valor::toBool() const {
    switch (tipo()) {
    case Tipo::Empty: return false;
    case Tipo::Null: throw invalidNull();
    case Tipo::Boolean: return std::get<bool>(v_);
    case Tipo::Text: {
        const QString& s = textRef();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
        return toDouble() != 0;
    }
    default: return toDouble() != 0;
    }
}

double Valor::toDouble() const {
    switch (tipo()) {
    case Tipo::Empty: return 0;
    case Tipo::Null: throw invalidNull();
    // True is -1, the classic runtime's value.
    case Tipo::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case Tipo::Integer: return std::get<int16_t>(v_);
    case Tipo::Long: return std::get<int32_t>(v_);
    case Tipo::Double: return std::get<double>(v_);
    case Tipo::Date: {
        // Days since 30/12/1899, the classic serial date.
        const QDateTime& dt = std::get<QDateTime>(v_);
        const double days = QDate(1899, 12, 30).daysTo(dt.date());
        const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
        // Before the base date the time fraction is subtracted, so one day before at 06:00 gives
        // -1.25.
        return days + (days < 0 ? -frac : frac);
    }
    case Tipo::Text: {
        double d = 0;
        if (!parseNumber(textRef(), d)) throw mismatch();
        return d;
    }
    }
    return 0;
}

int32_t Valor::toInt32() const {
    // Rounding comes before the range check: 2.5 gives 2, 3.5 gives 4, and 32767.5 rounds to
    // 32768, which overflows in toInt16.
    const double d = roundHalfEven(toDouble());
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) throw overflow();
    return static_cast<int32_t>(d);
}

int16_t Valor::toInt16() const {
    const double d = roundHalfEven(toDouble());
    if (d < std::numeric_limits<int16_t>::min() || d > std::numeric_limits<int16_t>::max()) throw overflow();
    return static_cast<int16_t>(d);
}

QDateTime Valor::toDate() const {
    switch (tipo()) {
    case Tipo::Null: throw invalidNull();
    case Tipo::Date: return std::get<QDateTime>(v_);
    case Tipo::Text: {
        QDateTime dt;
        if (!parseDate(textRef(), dt)) throw mismatch();
        return dt;
    }
    case Tipo::Empty:
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Double: {
        const double d = toDouble();
        const double whole = std::trunc(d);
        const double frac = std::fabs(d - whole);
        const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
        const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::llround(frac * 86400.0) * 1000));
        if (!date.isValid()) throw overflow();
        return QDateTime(date, time, Qt::UTC);
    }
    }
    return {};
}

QString Valor::toText() const {
    // Only Null throws here. Empty reaches str() and gives "".
    if (isNull()) throw invalidNull();
    return str();
}

QString Valor::str() const {
    switch (tipo()) {
    case Tipo::Empty:
    case Tipo::Null: return {};
    case Tipo::Boolean: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Tipo::Integer: return QString::number(std::get<int16_t>(v_));
    case Tipo::Long: return QString::number(std::get<int32_t>(v_));
    case Tipo::Double: return db::defaultNumberText(std::get<double>(v_));
    case Tipo::Date: return db::defaultDateText(std::get<QDateTime>(v_));
    case Tipo::Text: return textRef();
    }
    return {};
}

bool Valor::igual(const Valor& o) const {
    // Numbers compare by value across kinds, so the Integer 5 equals the Double 5.0. Boolean is
    // not a number here, so True never equals -1.
    if (isNumber() && o.isNumber()) return toDouble() == o.toDouble();
    if (v_.index() != o.v_.index()) return false;
    // Otherwise the kind must match. Text compares case-sensitively, and dates compare as
    // QDateTime values.
    return v_ == o.v_;
}
