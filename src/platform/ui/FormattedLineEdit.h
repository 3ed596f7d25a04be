#pragma once

#include "platform/db/Valor.h"

#include <QLineEdit>
#include <QString>

#include <optional>

namespace ui {

// A line edit that takes only what its column can keep. Typed and pasted text go through the
// same filter: characters the kind cannot hold (letters, blanks, signs) are dropped, and an edit
// that would leave more digits than the column holds, or a second decimal separator, is refused
// as a whole, so nothing is cut without the user seeing it.
//
// Kinds: Text (any text up to maxLength, the default), Digits (whole numbers: postal codes,
// register numbers, counts), GroupedDigits (digits with "," grouping thousands, as counts are
// shown) and Decimal (amounts with the regional comma; a typed point becomes a comma).
class FormattedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Text, Digits, GroupedDigits, Decimal };

    struct Format {
        Kind kind = Kind::Text;
        int digits = 0;        // whole-number digits the column holds
        int decimals = 0;      // Decimal only
        bool negative = false; // Decimal only: a leading "-" is allowed
    };

    explicit FormattedLineEdit(QWidget* parent = nullptr);

    void setDigits(int digits);
    void setGroupedDigits(int digits);
    void setDecimal(int integerDigits, int decimals, bool negative = false);
    const Format& format() const { return format_; }

    // How messages name the field (its label as the user reads it).
    void setCaption(const QString& caption) { caption_ = caption; }
    const QString& caption() const { return caption_; }

    // The text as its column keeps it: Null when empty, a number for the numeric kinds, the text
    // itself for Text. nullopt when the text cannot be stored (a lone sign or separator).
    std::optional<Valor> storedValue() const;

    // What a field of that format keeps of `text`; nullopt when the edit is refused.
    static std::optional<QString> filter(const Format& format, const QString& text);
    // The number a numeric text stands for ("1,234" grouped is 1234, "12,5" decimal is 12.5).
    static std::optional<double> number(const Format& format, const QString& text);

private:
    void applyFormat(const Format& format);

    Format format_;
    QString caption_;
};

} // namespace ui
