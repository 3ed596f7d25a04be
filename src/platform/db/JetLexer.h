#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Tokens of the Jet SQL dialect. Internal to the translator; tests reach it through JetTranslator.
namespace db::jet {

// Words the translator has to recognise. Everything else is an ordinary name (Kw::None).
enum class Kw : uint8_t {
    None,
    Null,
    True,
    False,
    IIf,
    // Words that can never start an operand.
    Select,
    Distinct,
    DistinctRow,
    All,
    Top,
    Percent,
    From,
    Where,
    Group,
    Order,
    By,
    Having,
    Union,
    Limit,
    And,
    Or,
    Not,
    Xor,
    Eqv,
    Imp,
    Mod,
    As,
    On,
    Join,
    Inner,
    Left,
    Right,
    Outer,
    Full,
    Cross,
    Like,
    Escape,
    Is,
    In,
    Between,
    Exists,
    Insert,
    Into,
    Values,
    Update,
    Set,
    Delete,
    Case,
    When,
    Then,
    Else,
    End,
    Asc,
    Desc,
};

enum class TokenKind : uint8_t {
    Word,   // bare name or keyword, text as written
    Name,   // [bracketed name], text without the brackets
    Text,   // string or date literal, text is the value
    Number, // numeric literal as written
    Param,  // ?, ?N, :name, @name
    Op,     // operator or punctuation
    Open,   // (
    Close,  // )
};

struct Token {
    TokenKind kind = TokenKind::Op;
    Kw kw = Kw::None;
    // For a Jet function name: the SQL function the connection registers for it.
    const char* function = nullptr;
    QString text;
    // Whitespace before the token, reduced to ASCII so SQLite reads it as whitespace.
    QString pre;
};

// Throws ErrorPrograma 3075 on text it cannot read: an unterminated string, bracketed name or date
// literal, or a date literal that is not a date.
std::vector<Token> tokenize(const QString& sql);

// Reads the inside of a #...# literal (month first, as Jet does) into 'yyyy-mm-dd hh:mm:ss'.
bool parseDateLiteral(const QString& body, QString& iso);

// Words that end an operand (keywords other than Null/True/False/IIf).
inline bool isClauseWord(Kw kw) {
    return kw >= Kw::Select;
}

} // namespace db::jet
