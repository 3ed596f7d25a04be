#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace db::jet {

// A Jet LIKE pattern: * any run, ? one character, # one digit, [abc] [a-z] [!x] character lists
// ([*], [?], [#] and [[] stand for the character itself). Matching ignores case for every letter,
// not only ASCII ones, as the Jet engine does. A "[" without its "]" is an ordinary character.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);

    bool matches(const QString& text) const;

    // The same pattern for SQLite's LIKE with '\' as escape character, when SQLite's LIKE gives the
    // same answer (only * and ? wildcards, and no letter whose case SQLite does not fold).
    // `escaped` tells whether the result needs ESCAPE '\'.
    bool toSqliteLike(QString& out, bool& escaped) const;

private:
    struct Element {
        enum Kind { Literal, AnyRun, AnyOne, Digit, List } kind = Literal;
        QChar ch;     // Literal: the character as written
        QChar folded; // Literal: its case-folded form
        bool negated = false;
        std::vector<std::pair<char16_t, char16_t>> ranges; // List
    };
    bool matchesOne(const Element& e, QChar c) const;

    std::vector<Element> elements_;
};

} // namespace db::jet
