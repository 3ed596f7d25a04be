#pragma once

#include "platform/db/Valor.h"

#include <QLineEdit>
#include <QString>

#include <optional>

namespace ui {

// A line edit that takes only what its column can keep, read the Spanish way. An edit (a key or a
// paste) that the field could never read is refused whole and the user is told, naming the field
// and the form it expects; nothing typed is ever filtered into another value ("FAC-0815" is not
// 815). A text that may still become readable ("1.2" on the way to "1.250") is kept while typing;
// on leaving, a readable number is shown as read, grouped, and an unreadable one is named.
//
// Kinds: Text (any text up to maxLength, the default), Digits (whole numbers shown without
// grouping: postal codes, register and document numbers), GroupedDigits (whole numbers with "."
// grouping thousands: counts) and Decimal (amounts: "." groups thousands, "," before the
// decimals, "1.250,5" is 1250.5).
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
    // itself for Text. nullopt when the text cannot be read.
    std::optional<Valor> storedValue() const;
    // The number as text without grouping and with the decimals as typed ("12.500,75" gives
    // "12500,75"), for columns that keep amounts as text; the text itself when it cannot be read.
    QString ungroupedText() const;

    // Whether `text` may stand in a field of that format while it is being typed.
    static bool acceptsWhileTyping(const Format& format, const QString& text);
    // The number a numeric text stands for ("1.234" grouped is 1234, "1.250,5" decimal is 1250.5);
    // nullopt when the text is not a readable number of that format.
    static std::optional<double> number(const Format& format, const QString& text);
    // A readable text shown as read: the whole part grouped with ".", the decimals as typed
    // ("1250,5" gives "1.250,5"); nullopt when it cannot be read.
    static std::optional<QString> grouped(const Format& format, const QString& text);
    // How a message shows the form the field expects ("1.234,56").
    static QString expectedForm(const Format& format);
    // What the user is told when the field holds a text it cannot read: its name, the text and
    // the expected form.
    QString unreadableMessage() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyFormat(const Format& format);
    void refuse(const QString& text);
    QString name() const;

    Format format_;
    QString caption_;
    QString refused_; // the edit the validator turned down last
    int usuario_ = 0; // inside an edit the user made (keys, input method, drop, context menu)
};

} // namespace ui
