#include "platform/ui/FormattedLineEdit.h"

#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Rewrites the text being edited to what the field keeps; QLineEdit takes the rewritten text
// when the state is not Invalid, and undoes the edit when it is.
class FormatValidator : public QValidator {
public:
    FormatValidator(const FormattedLineEdit::Format& format, QObject* parent) : QValidator(parent), format_(format) {}

    State validate(QString& input, int& pos) const override {
        const std::optional<QString> kept = FormattedLineEdit::filter(format_, input);
        if (!kept) return Invalid;
        if (*kept != input) {
            // The cursor stays after the characters of the prefix that were kept.
            const std::optional<QString> before = FormattedLineEdit::filter(format_, input.left(pos));
            pos = before ? static_cast<int>(std::min(before->size(), kept->size())) : static_cast<int>(kept->size());
            input = *kept;
        }
        return Acceptable;
    }

private:
    FormattedLineEdit::Format format_;
};

} // namespace

FormattedLineEdit::FormattedLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FormattedLineEdit::applyFormat(const Format& format) {
    format_ = format;
    delete validator();
    // The filter caps the digits; a length cap would cut a pasted text before the filter sees it.
    setMaxLength(32767);
    setValidator(new FormatValidator(format_, this));
    setText(text());
}

void FormattedLineEdit::setDigits(int digits) { applyFormat({Kind::Digits, digits, 0, false}); }

void FormattedLineEdit::setGroupedDigits(int digits) { applyFormat({Kind::GroupedDigits, digits, 0, false}); }

void FormattedLineEdit::setDecimal(int integerDigits, int decimals, bool negative) {
    applyFormat({Kind::Decimal, integerDigits, decimals, negative});
}

std::optional<QString> FormattedLineEdit::filter(const Format& f, const QString& text) {
    QString kept;
    kept.reserve(text.size());
    int whole = 0;
    int fraction = 0;
    bool separator = false;
    for (const QChar c : text) {
        switch (f.kind) {
        case Kind::Text:
            kept += c;
            continue;
        case Kind::Digits:
        case Kind::GroupedDigits:
            if (isDigit(c)) {
                kept += c;
                ++whole;
            } else if (f.kind == Kind::GroupedDigits && c == QLatin1Char(',')) {
                kept += c;
            }
            continue;
        case Kind::Decimal:
            if (isDigit(c)) {
                kept += c;
                ++(separator ? fraction : whole);
            } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
                if (separator || f.decimals == 0) return std::nullopt;
                separator = true;
                kept += QLatin1Char(',');
            } else if (c == QLatin1Char('-') && f.negative && kept.isEmpty()) {
                kept += c;
            }
            continue;
        }
    }
    if (f.kind != Kind::Text && (whole > f.digits || fraction > f.decimals)) return std::nullopt;
    return kept;
}

std::optional<double> FormattedLineEdit::number(const Format& f, const QString& text) {
    const std::optional<QString> kept = filter(f, text);
    if (f.kind == Kind::Text || !kept || *kept != text) return std::nullopt;
    QString t = text;
    if (f.kind == Kind::GroupedDigits) t.remove(QLatin1Char(','));
    if (f.kind == Kind::Decimal) t.replace(QLatin1Char(','), QLatin1Char('.'));
    // A lone sign or separator stands for no number.
    if (!std::any_of(t.begin(), t.end(), isDigit)) return std::nullopt;
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<Valor> FormattedLineEdit::storedValue() const {
    if (format_.kind == Kind::Text) return Valor(text());
    const QString t = text().trimmed();
    if (t.isEmpty()) return Valor::nulo();
    const std::optional<double> n = number(format_, t);
    if (!n) return std::nullopt;
    return Valor(*n);
}

} // namespace ui
