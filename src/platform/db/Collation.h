#pragma once

#include <QString>
#include <string_view>

struct sqlite3;

// Spanish alphabetical order, the one text comparison of the program: the engine's collation and
// every in-memory sort call it, so a list sorts the same whether the database or a grid sorted it.
//   - accented letters sort with their letter; an accent only breaks a tie ("Avila" < "Ávila");
//   - "ñ" is a letter of its own between "n" and "o"; "ch" and "ll" are two letters;
//   - case is ignored: texts that differ only in case compare equal;
//   - blanks before punctuation and symbols, those before digits, digits before letters.
// The result depends on nothing but the two texts (no locale, no library version), so indexes
// built with it stay valid.
namespace db {

// Name under which the collation is registered on every connection ("COLLATE ESPANOL").
inline constexpr const char* kSpanishCollation = "ESPANOL";

// <0, 0 or >0.
int compareSpanish(const QString& a, const QString& b);
int compareSpanishUtf8(std::string_view a, std::string_view b);

// Registers the collation on a connection.
void registerSpanishCollation(sqlite3* handle);

} // namespace db
