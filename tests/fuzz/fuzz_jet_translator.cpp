// Arbitrary text into the Jet translator: it must translate it or refuse it with ErrorPrograma,
// never crash, hang or read out of bounds, and what it hands SQLite must never end inside a
// string, a quoted name or a comment. The same bytes also go through the server's writer and the
// server's respelling of the file's statements (which must not crash either) and drive the LIKE
// matcher.
#include "platform/db/ErrorPrograma.h"
#include "platform/db/JetPattern.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/ServerLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace {

bool checkable(const std::string& sql) {
    // A NUL ends the text early for SQLite; a backtick and a trigger body are passed on untouched.
    if (sql.find('\0') != std::string::npos || sql.find('`') != std::string::npos)
        return false;
    return !QString::fromStdString(sql).contains(QLatin1String("trigger"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const std::string sql = db::JetTranslator::translateUncached(text);
        if (checkable(sql) && !sqlite3_complete((sql + "\n;").c_str()))
            std::abort();
    } catch (const ErrorPrograma&) {
    }
    try {
        (void)db::JetTranslator::translateUncached(text, db::Dialect::Postgres);
    } catch (const ErrorPrograma&) {
    }
    (void)db::ServerLink::fromFileDialect(std::string(reinterpret_cast<const char*>(data), size));
    // First line: the pattern; the rest: the text matched against it.
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline >= 0)
        (void)db::jet::LikePattern(text.left(newline)).matches(text.mid(newline + 1));
    return 0;
}
