#pragma once

#include <QString>
#include <string>

struct sqlite3;

namespace db {

// Turns SQL written for the Jet engine into SQLite SQL. String literals and bracketed names are
// never altered. Translations are cached: the same text is translated once per process.
//
// What changes: "text" literals become 'text' ([names] stay as they are: SQLite reads them too);
// #mm/dd/yyyy hh:nn:ss#
// becomes 'yyyy-mm-dd hh:mm:ss'; True/False become 1/0; a & b becomes jet_concat(a, b);
// IIf(c, a, b) becomes CASE WHEN; Jet functions become their jet_* SQL functions; LIKE patterns
// use % and _ (or jet_like when SQLite's LIKE would answer differently); DISTINCTROW becomes
// DISTINCT, TOP n becomes LIMIT n, RIGHT JOIN becomes LEFT JOIN with the sides swapped, and
// "DELETE * FROM" / "DELETE T.* FROM" become "DELETE FROM".
//
// The same reading writes PostgreSQL for the server (Dialect::Postgres): names become upper-case
// quoted identifiers (the server schema spells them so, which keeps Jet's case-blind names) except
// that an alias keeps its spelling; ? parameters become $n; True/False stay Booleans; every & operand
// goes through jet_texto, so the server's jet_concat sees the file's texts; IsNull(x) becomes
// "x IS NULL", Nz(x, y) COALESCE; every LIKE calls the server's jet_like; _rowid_ is ctid; ORDER BY
// puts Null first as the file does (Spanish order comes from the server's collations); 0 and 1
// stored into or compared with a column are untyped literals, which a Yes/No column (a Boolean on
// the server) also takes.
enum class Dialect { Sqlite, Postgres };

class JetTranslator {
public:
    // UTF-8 text for a Jet statement; throws ErrorPrograma (3075) on text it cannot read.
    // The reference stays valid for the rest of the process, except once the cache is full: then
    // it is valid until this thread's next call.
    static const std::string& translate(const QString& jetSql, Dialect dialect = Dialect::Sqlite);
    // Without the cache, for tests and the fuzzer.
    static std::string translateUncached(const QString& jetSql, Dialect dialect = Dialect::Sqlite);
    static size_t cacheSize();
};

// Registers the Jet functions (Format, CStr, CLng, ..., and the helpers for & and LIKE) on a
// connection, under jet_* names so that none of SQLite's own functions is replaced. A function
// that cannot convert its argument fails the statement with a Spanish message.
void registerJetFunctions(sqlite3* handle);

} // namespace db
