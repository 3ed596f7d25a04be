#include "platform/ui/FormattedLineEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

#include "platform/ui/UserInteraction.h"

#include <QFocusEvent>
#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const QChar kGroup = QLatin1Char('.');
const QChar kComma = QLatin1Char(',');

// The parts of a numeric text: sign, whole part (digits and grouping points as typed), whether a
// decimal comma was typed, and the decimals.
struct Parts {
    bool minus = false;
    QString whole;
    bool comma = false;
    QString fraction;
};

// Splits `text` into its parts, or nullopt when it holds a character of no use to the kind.
std::optional<Parts> split(const FormattedLineEdit::Format& f, const QString& text) {
    using Kind = FormattedLineEdit::Kind;
    Parts p;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            (p.comma ? p.fraction : p.whole) += c;
        } else if (c == QLatin1Char('-') && i == 0 && f.kind == Kind::Decimal && f.negative) {
            p.minus = true;
        } else if (c == kGroup && !p.comma && f.kind != Kind::Digits) {
            p.whole += c;
        } else if (c == kComma && f.kind == Kind::Decimal && f.decimals > 0 && !p.comma) {
            p.comma = true;
        } else {
            return std::nullopt;
        }
    }
    return p;
}

int digitCount(const QString& s) { return static_cast<int>(std::count_if(s.begin(), s.end(), isDigit)); }

// A whole part is readable with no grouping, or with every point followed by three digits and
// one to three digits before the first.
bool wellGrouped(const QString& whole) {
    if (!whole.contains(kGroup)) return true;
    const QStringList groups = whole.split(kGroup);
    if (groups.first().isEmpty() || groups.first().size() > 3) return false;
    return std::all_of(groups.begin() + 1, groups.end(), [](const QString& g) { return g.size() == 3; });
}

// Rewrites an edit to nothing and remembers what was turned down; the field tells the user.
class FormatValidator : public QValidator {
public:
    FormatValidator(const FormattedLineEdit::Format& format, QString& refused, QObject* parent)
        : QValidator(parent), format_(format), refused_(refused) {}

    State validate(QString& input, int&) const override {
        if (!FormattedLineEdit::acceptsWhileTyping(format_, input)) {
            refused_ = input;
            return Invalid;
        }
        return FormattedLineEdit::number(format_, input) || input.isEmpty() ? Acceptable : Intermediate;
    }

private:
    FormattedLineEdit::Format format_;
    QString& refused_;
};

} // namespace

FormattedLineEdit::FormattedLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::inputRejected, this, [this] {
        // setText reports a value it cannot validate too, but keeps it: that is a stored value shown
        // as it is, not something the user typed. Only keys, input methods, drops and the context
        // menu are the user's.
        if (usuario_ > 0) refuse(refused_);
    });
}

void FormattedLineEdit::applyFormat(const Format& format) {
    format_ = format;
    delete validator();
    // The format caps the digits; a length cap would cut a pasted text before the format sees it.
    setMaxLength(32767);
    setValidator(new FormatValidator(format_, refused_, this));
    setText(text());
}

void FormattedLineEdit::setDigits(int digits) { applyFormat({Kind::Digits, digits, 0, false}); }

void FormattedLineEdit::setGroupedDigits(int digits) { applyFormat({Kind::GroupedDigits, digits, 0, false}); }

void FormattedLineEdit::setDecimal(int integerDigits, int decimals, bool negative) {
    applyFormat({Kind::Decimal, integerDigits, decimals, negative});
}

bool FormattedLineEdit::acceptsWhileTyping(const Format& f, const QString& text) {
    if (f.kind == Kind::Text) return true;
    const std::optional<Parts> p = split(f, text);
    if (!p) return false;
    return digitCount(p->whole) <= f.digits && p->fraction.size() <= f.decimals;
}

std::optional<double> FormattedLineEdit::number(const Format& f, const QString& text) {
    if (f.kind == Kind::Text) return std::nullopt;
    const QString t = text.trimmed();
    const std::optional<Parts> p = split(f, t);
    if (!p || !acceptsWhileTyping(f, t) || !wellGrouped(p->whole)) return std::nullopt;
    // A lone sign or separator stands for no number.
    if (p->whole.isEmpty() && p->fraction.isEmpty()) return std::nullopt;
    QString plain = p->whole;
    plain.remove(kGroup);
    if (plain.isEmpty()) plain = QStringLiteral("0");
    if (!p->fraction.isEmpty()) plain += QLatin1Char('.') + p->fraction;
    bool ok = false;
    const double n = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return p->minus ? -n : n;
}

std::optional<QString> FormattedLineEdit::grouped(const Format& f, const QString& text) {
    if (!number(f, text)) return std::nullopt;
    const Parts p = *split(f, text.trimmed());
    QString digits = p.whole;
    digits.remove(kGroup);
    if (f.kind == Kind::Digits) return digits;
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroup;
        out += digits[i];
    }
    if (out.isEmpty()) out = QStringLiteral("0");
    if (p.minus) out.prepend(QLatin1Char('-'));
    if (!p.fraction.isEmpty()) out += kComma + p.fraction;
    return out;
}

QString FormattedLineEdit::expectedForm(const Format& f) {
    switch (f.kind) {
    case Kind::Text: return {};
    case Kind::Digits: return QStringLiteral("solo cifras, como 12345 (hasta %1)").arg(f.digits);
    case Kind::GroupedDigits:
        return QStringLiteral("un número entero, como 1.234 (hasta %1 cifras)").arg(f.digits);
    case Kind::Decimal:
        if (f.decimals == 0) return QStringLiteral("un número entero, como 1.234 (hasta %1 cifras)").arg(f.digits);
        return QStringLiteral("un número como 1.234,%1, con el punto para los miles y la coma para los decimales "
                              "(hasta %2 cifras enteras y %3 %4)")
            .arg(QStringLiteral("5678").left(f.decimals))
            .arg(f.digits)
            .arg(f.decimals)
            .arg(f.decimals == 1 ? QStringLiteral("decimal") : QStringLiteral("decimales"));
    }
    return {};
}

QString FormattedLineEdit::name() const { return caption_.isEmpty() ? objectName() : caption_; }

void FormattedLineEdit::refuse(const QString& text) {
    if (!hasInteraction()) return;
    interaction().showProgramMessage(
        QStringLiteral("El campo \"%1\" no admite \"%2\". Escriba %3.").arg(name(), text, expectedForm(format_)));
}

void FormattedLineEdit::keyPressEvent(QKeyEvent* event) {
    ++usuario_;
    QLineEdit::keyPressEvent(event);
    --usuario_;
}

void FormattedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    ++usuario_;
    QLineEdit::inputMethodEvent(event);
    --usuario_;
}

void FormattedLineEdit::dropEvent(QDropEvent* event) {
    ++usuario_;
    QLineEdit::dropEvent(event);
    --usuario_;
}

void FormattedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Shown modally so that a paste chosen from it counts as the user's.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    ++usuario_;
    menu->exec(event->globalPos());
    --usuario_;
}

void FormattedLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window taking the activation (a message, a menu) is not the user leaving the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (format_.kind == Kind::Text || isReadOnly() || text().trimmed().isEmpty()) return;
    if (const std::optional<QString> g = grouped(format_, text())) {
        if (*g != text()) setText(*g);
    } else if (hasInteraction()) {
        interaction().showProgramMessage(unreadableMessage());
    }
}

QString FormattedLineEdit::unreadableMessage() const {
    return QStringLiteral("El campo \"%1\" no contiene un número válido: \"%2\". Escriba %3.")
        .arg(name(), text(), expectedForm(format_));
}

std::optional<Valor> FormattedLineEdit::storedValue() const {
    if (format_.kind == Kind::Text) return Valor(text());
    const QString t = text().trimmed();
    if (t.isEmpty()) return Valor::nulo();
    const std::optional<double> n = number(format_, t);
    if (!n) return std::nullopt;
    return Valor(*n);
}

QString FormattedLineEdit::ungroupedText() const {
    const QString t = text().trimmed();
    if (format_.kind == Kind::Text || !number(format_, t)) return t;
    QString out = t;
    out.remove(kGroup);
    return out;
}

} // namespace ui
