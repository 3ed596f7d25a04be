#pragma once

#include <QString>
#include <string>

struct sqlite3;

namespace db {

// Turns SQL written for the Jet engine into SQLite SQL. String literals and bracketed names are
// never altered. Translations are cached: the same text is translated once per process.
class JetTranslator {
public:
    // UTF-8 SQLite text for a Jet statement; throws ErrorPrograma (3075) on text it cannot read.
    static const std::string& translate(const QString& jetSql);
    // Without the cache, for tests and the fuzzer.
    static std::string translateUncached(const QString& jetSql);
    static size_t cacheSize();
};

// Registers the Jet functions (IIf, Format, CStr, CLng, ...) on a connection.
void registerJetFunctions(sqlite3* handle);

} // namespace db
