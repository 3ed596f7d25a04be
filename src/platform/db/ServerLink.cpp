/*
 * Carries the database layer's statements to a PostgreSQL server through libpq. ServerLink::open
 * checks and parses the connection string, refusing a stored password and an unencrypted link to a
 * remote host, then connects and sets up the session; openAnother makes a second link with the
 * same settings. fromFileDialect rewrites a statement written for the file into the server's
 * spelling. run sends it with its Valor parameters as text, under a savepoint inside a
 * transaction, and maps any server error to the file's ErrorPrograma. query turns the text results
 * back into Valor cells, while tableExists and tableSchema read the server's catalog.
 */
#include "ServerLink.h"

#include "Connection.h"
#include "Conversion.h"
#include "EngineErrors.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <libpq-fe.h>
#include <limits>
#include <set>

namespace db {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

// Type identifiers of the server's built-in types.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
};

// Decides whether a host entry names this machine. An empty host, or one starting with '/' or '@',
// is a socket path that libpq uses for local connections. "localhost" in any case, an address
// 127.a.b.c (the pattern is anchored, so "127.0.0.1.x" fails) and ::1, bare or bracketed, also
// count.
bool isLoopback(const QString& host) {
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
        return true; // the local socket
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression v4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return v4.match(host).hasMatch() || host == QLatin1String("::1") || host == QLatin1String("[::1]");
}

// Every rejection of the connection string uses the invalid-path code, with why appended after the
// fixed Spanish lead-in.
ErrorPrograma badString(const QString& why) {
    return ErrorPrograma(kInvalidPath, kSource, QStringLiteral("La cadena de conexión del servidor no es válida: ") + why);
}

// Holds what parseString keeps. keys and values are parallel lists of only the options the string
// sets. host joins every host and hostaddr value with commas. encrypted is true only for sslmode
// require, verify-ca or verify-full.
struct ParsedString {
    std::vector<QByteArray> keys, values;
    QString host, dbname;
    bool encrypted = false;
};

// PQconninfoParse reads both key=value and URI strings and fills in no defaults, so an option with
// a null val was absent from the string and is skipped.
ParsedString parseString(const QString& conninfo) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!opts) {
        // The parse error text belongs to libpq and is freed with PQfreemem before the throw; when
        // there is none, the message says the string cannot be read.
        const QString why = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("no se puede leer");
        PQfreemem(err);
        throw badString(why);
    }
    ParsedString p;
    bool password = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString val = QString::fromUtf8(o->val);
        // Any non-empty password rejects the string, but only after the whole option array has
        // been walked and freed. An empty password= passes and stays in keys.
        if (key == QLatin1String("password") && !val.isEmpty())
            password = true;
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            p.host += (p.host.isEmpty() ? QString() : QStringLiteral(",")) + val;
        if (key == QLatin1String("dbname"))
            p.dbname = val;
        if (key == QLatin1String("sslmode"))
            p.encrypted = val == QLatin1String("require") || val == QLatin1String("verify-ca") ||
                          val == QLatin1String("verify-full");
        p.keys.push_back(QByteArray(o->keyword));
        p.values.push_back(QByteArray(o->val));
    }
    PQconninfoFree(opts);
    if (password)
        throw badString(QStringLiteral("no debe llevar la contraseña, que se pide aparte y nunca se guarda."));
    return p;
}

// Returns the first double-quoted part of a server message, e.g. CLIENTES from: relation
// "CLIENTES" does not exist. It is empty when msg is null or has no quotes.
QString afterQuotes(const char* msg) {
    static const QRegularExpression q(QStringLiteral("\"([^\"]*)\""));
    const QRegularExpressionMatch m = q.match(QString::fromUtf8(msg ? msg : ""));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Gives the text form a parameter is sent in. Yes/No goes as "1"/"0", which a boolean column reads
// as true/false, and Integer and Long go through toInt32. Double uses 17 significant digits, so
// the server gets the same double back (0.1 goes as 0.10000000000000001). Dates go through
// isoDateText, and anything else through str().
QByteArray serverText(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Boolean: return v.toBool() ? QByteArray("1") : QByteArray("0");
    case Valor::Tipo::Integer:
    case Valor::Tipo::Long: return QByteArray::number(v.toInt32());
    case Valor::Tipo::Double: return QByteArray::number(v.toDouble(), 'g', 17);
    case Valor::Tipo::Date: return isoDateText(v.toDate()).toUtf8();
    default: return v.str().toUtf8();
    }
}

// Gives the DAO field type reported for a result column's server type. bigint reports as Long even
// when cellOf hands its values as Double. Every type not listed reports as Text.
int fieldType(Oid oid) {
    switch (oid) {
    case kBool: return dbBoolean;
    case kInt2: return dbInteger;
    case kInt4:
    case kInt8: return dbLong;
    case kFloat4:
    case kFloat8:
    case kNumeric: return dbDouble;
    case kDate:
    case kTimestamp:
    case kTimestampTz: return dbDate;
    default: return dbText;
    }
}

// Reads one cell from a text-format result, since PQexecParams is called with result format 0.
// Booleans arrive as "t"/"f", and int2 is narrowed to a 16-bit Integer.
Valor cellOf(const PGresult* r, int row, int col, Oid oid) {
    if (PQgetisnull(r, row, col))
        return Valor::nulo();
    const char* text = PQgetvalue(r, row, col);
    switch (oid) {
    case kBool: return Valor(text[0] == 't');
    case kInt2: return Valor::entero(static_cast<int16_t>(std::atoi(text)));
    case kInt4:
    // int4 and int8 become Long when they fit in 32 bits; 3000000000 from a bigint column comes
    // back as the Double 3e9 instead of wrapping.
    case kInt8: {
        const long long n = std::atoll(text);
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
            return Valor::largo(static_cast<int32_t>(n));
        return Valor(static_cast<double>(n));
    }
    case kFloat4:
    case kFloat8:
    case kNumeric: return Valor(QByteArray(text).toDouble());
    case kDate:
    case kTimestamp:
    // With DateStyle ISO set by startSession, timestamps arrive as "yyyy-mm-dd hh:mm:ss" plus any
    // fraction or zone offset, so only the first 19 characters are parsed. A value parseDate
    // refuses stays as its text.
    case kTimestampTz: {
        const QString t = QString::fromUtf8(text);
        QDateTime dt;
        if (parseDate(t.left(19), dt))
            return Valor(dt);
        return Valor(t);
    }
    // Text keeps the byte length libpq reports instead of stopping at a NUL.
    default: return Valor(QString::fromUtf8(text, PQgetlength(r, row, col)));
    }
}

// The file's declared type of a server column (kept in the column's comment by the schema copy).
QString declaredOf(const QString& serverType, const QString& comment) {
    // A non-empty column comment wins. Otherwise the server type is mapped back, e.g. "character
    // varying(50)" gives TEXT(50).
    if (!comment.isEmpty())
        return comment;
    static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = varchar.match(serverType);
    if (m.hasMatch())
        return QStringLiteral("TEXT(%1)").arg(m.captured(1));
    if (serverType == QLatin1String("boolean")) return QStringLiteral("BOOLEAN");
    if (serverType == QLatin1String("smallint")) return QStringLiteral("SMALLINT");
    // Both 32- and 64-bit integer columns read as INTEGER.
    if (serverType == QLatin1String("integer") || serverType == QLatin1String("bigint")) return QStringLiteral("INTEGER");
    if (serverType == QLatin1String("real")) return QStringLiteral("SINGLE");
    // Prefix tests catch "double precision" and any "numeric(p,s)". Below, "timestamp(0) without
    // time zone", "timestamp with time zone" and plain date likewise become DATETIME.
    if (serverType.startsWith(QLatin1String("double")) || serverType.startsWith(QLatin1String("numeric")))
        return QStringLiteral("DOUBLE");
    if (serverType.startsWith(QLatin1String("timestamp")) || serverType == QLatin1String("date"))
        return QStringLiteral("DATETIME");
    return QStringLiteral("TEXT");
}

// Lists the words fromFileDialect leaves as written: keywords and the server type names it emits.
// The set is built once, on first use, and the caller passes the word already upper-cased, so the
// check is blind to case.
bool isSqlWord(const QString& upper) {
    static const std::set<QString> words = [] {
        std::set<QString> s;
        const char* const list[] = {
            "SELECT", "FROM", "WHERE", "INSERT", "INTO", "VALUES", "UPDATE", "SET", "DELETE", "CREATE", "TABLE",
            "DROP", "ALTER", "ADD", "COLUMN", "AND", "OR", "NOT", "NULL", "IS", "AS", "ON", "JOIN", "LEFT",
            "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "ORDER", "BY", "GROUP", "HAVING", "LIMIT", "OFFSET",
            "DISTINCT", "ALL", "IN", "EXISTS", "BETWEEN", "LIKE", "ESCAPE", "CASE", "WHEN", "THEN", "ELSE",
            "END", "PRIMARY", "KEY", "UNIQUE", "DEFAULT", "CONSTRAINT", "REFERENCES", "INDEX", "COLLATE", "IF",
            "ASC", "DESC", "UNION", "TRUE", "FALSE", "TEMP", "TEMPORARY", "RETURNING", "FOR", "NOWAIT", "WITH",
            "USING", "INTEGER", "SMALLINT", "BIGINT", "BOOLEAN", "REAL", "PRECISION", "VARCHAR", "TEXT",
            "NUMERIC", "TIMESTAMP", "CAST", "CONFLICT", "DO", "NOTHING", "CURRENT_DATE", "CURRENT_TIMESTAMP",
            "SAVEPOINT", "RELEASE", "ROLLBACK", "COMMIT", "BEGIN", "TO", "TRANSACTION"};
        for (const char* w : list)
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.count(upper) > 0;
}

// Column types the file writes in its own DDL, as the server spells them.
QString serverTypeWord(const QString& upper) {
    // Only three words change. DOUBLE becomes the server's double precision, and DATETIME becomes
    // timestamp(0), which stores whole seconds. NOCASE, as in COLLATE NOCASE, becomes the
    // vorn_espanol collation. An empty result means no rewrite.
    if (upper == QLatin1String("DOUBLE")) return QStringLiteral("double precision");
    if (upper == QLatin1String("DATETIME")) return QStringLiteral("timestamp(0)");
    if (upper == QLatin1String("NOCASE")) return QStringLiteral("vorn_espanol");
    return {};
}

// Quoted names keep their case on the server, so every name is upper-cased before quoting and
// inner quotes are doubled: my"col becomes "MY""COL". tableExists and tableSchema look names up in
// this same upper-case form.
QString quotedUpper(const QString& name) {
    QString n = name.toUpper();
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

// Owns one libpq result and clears it when destroyed, so a throw after PQexecParams or PQexec
// still clears it; PQclear does nothing on null.
struct ServerLink::Result {
    PGresult* r = nullptr;
    ~Result() { PQclear(r); }
};

// A link without encryption is allowed only when every listed host is loopback. A string with no
// host at all uses the local socket and counts as local. prefer and allow count as unencrypted.
void checkServerString(const QString& conninfo) {
    const ParsedString p = parseString(conninfo);
    bool local = true;
    for (const QString& h : p.host.split(QLatin1Char(','), Qt::SkipEmptyParts))
        local = local && isLoopback(h.trimmed());
    if (!local && !p.encrypted)
        throw badString(QStringLiteral("un servidor que no está en este equipo exige una conexión cifrada "
                                       "(sslmode=require, verify-ca o verify-full)."));
}

// The password comes only from the argument and is appended after the string's own options; an
// empty one adds no key, leaving libpq to its own password sources.
std::unique_ptr<ServerLink> ServerLink::open(const QString& conninfo, const QString& password) {
    // checkServerString parses the string too. This second parse keeps the byte arrays that keys
    // and values point into, so p and pass must live until PQconnectdbParams returns.
    checkServerString(conninfo);
    ParsedString p = parseString(conninfo);
    const QByteArray pass = password.toUtf8();
    std::vector<const char*> keys, values;
    bool timeout = false;
    for (size_t i = 0; i < p.keys.size(); ++i) {
        keys.push_back(p.keys[i].constData());
        values.push_back(p.values[i].constData());
        // A connect_timeout in the string is kept. Otherwise ten seconds is added, since libpq's
        // default of 0 waits indefinitely for an unreachable host.
        timeout = timeout || p.keys[i] == "connect_timeout";
    }
    if (!pass.isEmpty()) {
        keys.push_back("password");
        values.push_back(pass.constData());
    }
    // libpq uses fallback_application_name only when the string sets no application_name.
    keys.push_back("fallback_application_name");
    values.push_back("vorn");
    if (!timeout) {
        keys.push_back("connect_timeout");
        values.push_back("10");
    }
    // PQconnectdbParams reads both arrays up to their null entries. expand_dbname is 0, so a
    // dbname that looks like a connection string is taken literally.
    keys.push_back(nullptr);
    values.push_back(nullptr);

    std::unique_ptr<ServerLink> link(new ServerLink);
    link->description_ = QStringLiteral("servidor %1/%2")
                             .arg(p.host.isEmpty() ? QStringLiteral("local") : p.host, p.dbname);
    // conn_ is stored before the status check, so when the check throws, link is destroyed and
    // ~ServerLink still calls PQfinish on the failed connection.
    link->conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(link->conn_) != CONNECTION_OK) {
        const QString detail = QString::fromUtf8(PQerrorMessage(link->conn_)).trimmed();
        // Matching these English libpq texts turns a missing or rejected password into
        // kWrongPassword. Any other failure is an I/O error carrying libpq's own detail.
        if (detail.contains(QLatin1String("password authentication failed")) ||
            detail.contains(QLatin1String("no password supplied")))
            throw engineError(kWrongPassword, {}, kSource);
        throw ErrorPrograma(kIoError, kSource,
                            QStringLiteral("No se puede conectar con el %1.\n%2").arg(link->description_, detail));
    }
    link->startSession();
    return link;
}

// Dates travel as the file stores them; a row another desk holds is a lock conflict after a short
// wait, which the caller's retry question then shows; "now" is this desk's time.
void ServerLink::startSession() {
    // DateStyle ISO, YMD makes dates come back in the form cellOf parses. A lock_timeout of two
    // seconds turns a row held elsewhere into SQLSTATE 55P03, which errorOf reports as
    // kRecordLocked. client_min_messages hides notices. TimeZone is the system zone id, or UTC
    // when none is known.
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    script("SET DateStyle = ISO, YMD; SET lock_timeout = '2s'; SET client_min_messages = error; SET TimeZone = " +
           quoteText(zone.isEmpty() ? QStringLiteral("UTC") : zone).toStdString());
}

// PQconninfo reports each option value the existing connection holds, so the new link reaches the
// same server and database without parsing or checking the string again.
std::unique_ptr<ServerLink> ServerLink::openAnother() const {
    PQconninfoOption* opts = PQconninfo(conn_);
    std::vector<const char*> keys, values;
    for (PQconninfoOption* o = opts; o && o->keyword; ++o) {
        if (!o->val) continue;
        keys.push_back(o->keyword);
        values.push_back(o->val);
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    std::unique_ptr<ServerLink> link(new ServerLink);
    link->description_ = description_;
    link->conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
    // The option array is freed only after connecting, because keys and values point into it.
    PQconninfoFree(opts);
    if (PQstatus(link->conn_) != CONNECTION_OK)
        throw ErrorPrograma(kIoError, kSource,
                            QStringLiteral("No se puede conectar con el %1.\n%2")
                                .arg(description_, QString::fromUtf8(PQerrorMessage(link->conn_)).trimmed()));
    link->startSession();
    return link;
}

ServerLink::~ServerLink() {
    if (conn_)
        PQfinish(conn_);
}

// Called only outside a transaction (see run), because PQreset drops the old session and any open
// transaction with it. The session settings are lost as well, so startSession runs again after a
// successful reset.
void ServerLink::reconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_OK)
        return;
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw ErrorPrograma(kIoError, kSource,
                            QStringLiteral("Se ha perdido la conexión con el %1. Vuelva a intentarlo más tarde.")
                                .arg(description_));
    startSession();
}

// Maps a failed result to the file's error by SQLSTATE. The lost-connection test comes first, so a
// broken link is reported as such whatever code it left. 08xxx codes are connection failures, and
// 57P01 to 57P03 are server shutdown or startup.
ErrorPrograma ServerLink::errorOf(const void* result) const {
    const PGresult* r = static_cast<const PGresult*>(result);
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = QString::fromLatin1(state ? state : "");
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString msg = QString::fromUtf8(primary ? primary : PQerrorMessage(conn_)).trimmed();
    if (PQstatus(conn_) != CONNECTION_OK || code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
        code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return ErrorPrograma(kIoError, kSource,
                             QStringLiteral("Se ha perdido la conexión con el %1. Vuelva a intentarlo.").arg(description_));
    // 23505 is a unique violation; 23502 is a not-null violation, reported with the column name
    // libpq gives, empty when absent.
    if (code == QLatin1String("23505")) return engineError(kDuplicateKey, {}, kSource);
    if (code == QLatin1String("23502")) {
        const char* column = PQresultErrorField(r, PG_DIAG_COLUMN_NAME);
        return engineError(kRequired, QString::fromUtf8(column ? column : ""), kSource);
    }
    // Serialization failure, deadlock and lock timeout all read as a locked record.
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
        return engineError(kRecordLocked, {}, kSource);
    // An unknown table is reported with its quoted name from the message. An unknown column
    // (42703) is reported as a missing parameter naming that column.
    if (code == QLatin1String("42P01")) return engineError(kTableNotFound, afterQuotes(primary), kSource);
    if (code == QLatin1String("42703")) return engineError(kTooFewParameters, afterQuotes(primary), kSource);
    // 22001 (value too long) is matched before the rest of class 22. Those data exceptions, and
    // 42804 (datatype mismatch), become a conversion error.
    if (code == QLatin1String("22001")) return engineError(kFieldTooSmall, {}, kSource);
    if (code.startsWith(QLatin1String("22")) || code == QLatin1String("42804"))
        return engineError(kConversion, {}, kSource);
    if (code == QLatin1String("42501"))
        return ErrorPrograma(kReadOnly, kSource,
                             QStringLiteral("Su usuario del servidor no tiene permiso para esta operación."));
    // A RAISE from jet_falla reads like "[13] No coinciden los tipos (función CLng)": the error
    // number becomes 13 and the text is the rest. A P0001 without that prefix falls through to the
    // generic error.
    if (code == QLatin1String("P0001")) {
        // The server's Jet functions fail as the file's do: "[n] text".
        static const QRegularExpression numbered(QStringLiteral("^\\[(\\d+)\\] (.*)$"));
        const QRegularExpressionMatch m = numbered.match(msg);
        if (m.hasMatch()) return ErrorPrograma(m.captured(1).toLong(), kSource, m.captured(2));
    }
    // An undefined function (42883) with a jet_ name becomes error 5. "function jet_left(text)
    // does not exist" gives "Left", with only the first letter raised.
    if (code == QLatin1String("42883")) {
        // A Jet function called with the wrong arguments: the file's message for it.
        static const QRegularExpression jet(QStringLiteral("^function jet_(\\w+)\\("));
        const QRegularExpressionMatch m = jet.match(msg);
        if (m.hasMatch()) {
            QString name = m.captured(1);
            name[0] = name[0].toUpper();
            return ErrorPrograma(5, kSource, QStringLiteral("Número incorrecto de argumentos (función %1)").arg(name));
        }
    }
    // The remaining class 42 codes are syntax or access-rule errors. This test must stay below the
    // specific 42xxx codes handled above.
    if (code.startsWith(QLatin1String("42"))) return engineError(kSyntaxError, msg, kSource);
    return ErrorPrograma(kGeneric, kSource, msg);
}

// Finds the highest $n outside quoted text, which is how many parameters the statement takes:
// SELECT $2, '$5', "$3" gives 2. A quote with no closing quote ends the scan. A doubled quote
// inside a string reads as two adjacent strings, which skips the same text.
int ServerLink::parameterCount(const std::string& sql) {
    int highest = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t close = sql.find(c, i + 1);
            if (close == std::string::npos)
                break;
            i = close;
        } else if (c == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            int n = 0;
            while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))
                n = n * 10 + (sql[++i] - '0');
            highest = std::max(highest, n);
        }
    }
    return highest;
}

// Rewrites a statement in the file's dialect for the server, in one left-to-right pass that leaves
// string literals untouched. Names, bracketed or not, become upper case and quoted, and ?
// placeholders become $n. 0 and 1 next to a comparison or inside VALUES become quoted literals.
// INSERT INTO Clientes (Id, Activo) VALUES (?, 1) becomes INSERT INTO "CLIENTES" ("ID", "ACTIVO")
// VALUES ($1, '1').
std::string ServerLink::fromFileDialect(const std::string& sql) {
    const QString s = QString::fromStdString(sql);
    QString out;
    out.reserve(s.size() + 16);
    // next is the highest placeholder number given so far. A bare ? takes next + 1, and ?n raises
    // next to at least n, so "?, ?5, ?" becomes $1, $5, $6.
    int next = 0;
    QString previousWord; // the word before, upper case: a name follows TABLE, INTO, EXISTS and ON
    bool values = false;  // inside the rows of INSERT ... VALUES
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        // A string literal is copied as it is up to its closing quote; a doubled quote inside it
        // is stepped over as two characters.
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && !(s[j] == QLatin1Char('\'') && (j + 1 >= n || s[j + 1] != QLatin1Char('\''))))
                j += s[j] == QLatin1Char('\'') ? 2 : 1;
            out += s.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']');
            QString name;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (s[j] == close) {
                    if (close == QLatin1Char('"') && j + 1 < n && s[j + 1] == close) {
                        name += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                name += s[j];
            }
            out += quotedUpper(name);
            i = j + 1;
        } else if (c == QLatin1Char('?')) {
            qsizetype j = i + 1;
            while (j < n && s[j].isDigit())
                ++j;
            if (j > i + 1) {
                const int k = s.mid(i + 1, j - i - 1).toInt();
                next = std::max(next, k);
                out += QLatin1Char('$') + QString::number(k);
            } else {
                out += QLatin1Char('$') + QString::number(++next);
            }
            i = j;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('.')))
                ++j;
            const QString number = s.mid(i, j - i);
            // before holds the last two non-space characters written so far; a test for a final
            // '=' covers =, <= and >=.
            const QString before = QStringView(out).trimmed().right(2).toString();
            const bool compared = before.endsWith(QLatin1Char('=')) || before == QLatin1String("<>");
            // 0 and 1 into or against a column: a Yes/No column on the server takes them only untyped.
            const bool signed_ = before.endsWith(QLatin1Char('-')) || before.endsWith(QLatin1Char('+'));
            // Digits are scanned together with letters and dots, so 12.5 and 1e3 pass through
            // whole and 10 is never taken for 1. A sign just before, as in = -1, leaves the number
            // as written.
            if ((number == QLatin1String("0") || number == QLatin1String("1")) && (compared || values) && !signed_)
                out += QLatin1Char('\'') + number + QLatin1Char('\'');
            else
                out += number;
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('$')))
                ++j;
            const QString w = s.mid(i, j - i);
            const QString upper = w.toUpper();
            qsizetype k = j;
            while (k < n && s[k].isSpace())
                ++k;
            // After TABLE, INTO, EXISTS or ON, a word followed by '(' is a table name with its
            // column list, as in CREATE INDEX I ON T (..), and not a call.
            const bool named = previousWord == QLatin1String("TABLE") || previousWord == QLatin1String("INTO") ||
                               previousWord == QLatin1String("EXISTS") || previousWord == QLatin1String("ON");
            const bool call = k < n && s[k] == QLatin1Char('(') && !named;
            const QString typeWord = serverTypeWord(upper);
            // Type words are rewritten first. _ROWID_ becomes the server's row address ctid, and
            // TEXT( becomes varchar(. Keywords and unqualified calls keep their spelling, so
            // built-in and jet_ functions resolve. Anything else, including a name after a dot
            // even when '(' follows, is quoted in upper case.
            if (!typeWord.isEmpty())
                out += typeWord;
            else if (upper == QLatin1String("_ROWID_"))
                out += QStringLiteral("ctid");
            else if (upper == QLatin1String("TEXT") && call)
                out += QStringLiteral("varchar"); // TEXT(n): a limited text column
            else if (isSqlWord(upper) || (call && !(i > 0 && s[i - 1] == QLatin1Char('.'))))
                out += w;
            else
                out += quotedUpper(w);
            previousWord = upper;
            static const QStringList endsRows = {QStringLiteral("RETURNING"), QStringLiteral("ON"),
                                                 QStringLiteral("SELECT"), QStringLiteral("WHERE"),
                                                 QStringLiteral("SET"), QStringLiteral("FROM")};
            // values stays on from VALUES until a word that ends the row list or a ';', so 0 and 1
            // after those words are quoted only beside a comparison.
            values = upper == QLatin1String("VALUES") || (values && !endsRows.contains(upper));
            i = j;
        } else {
            if (c == QLatin1Char(';'))
                values = false;
            out += c;
            ++i;
        }
    }
    return out.toStdString();
}

// Outside a transaction a lost link is reopened first; inside one it is not, since a reset would
// silently drop the transaction.
ServerLink::Result ServerLink::run(const std::string& sql, const std::vector<Valor>& params, bool inTransaction) {
    if (!inTransaction)
        reconnectIfLost();
    // The parameter count comes from the SQL itself. Extra entries in params are ignored, and too
    // few is an error naming how many are missing: $3 with one value gives "Se esperaba 2".
    const int count = parameterCount(sql);
    if (static_cast<int>(params.size()) < count)
        throw ErrorPrograma(kTooFewParameters, kSource,
                            QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(count - int(params.size())));
    // texts owns the bytes each values pointer refers to, and must outlive PQexecParams.
    std::vector<QByteArray> texts(static_cast<size_t>(count));
    std::vector<const char*> values(static_cast<size_t>(count), nullptr);
    for (size_t i = 0; i < size_t(count); ++i) {
        // A null or empty Valor is sent as SQL NULL, a null pointer. Every value goes as text with
        // no type given, so the server infers each parameter's type from the statement.
        if (params[i].isNullOrEmpty())
            continue;
        texts[i] = serverText(params[i]);
        values[i] = texts[i].constData();
    }
    // Inside a transaction a failed statement must not end the whole transaction (the file goes on
    // after one): each statement runs under a savepoint of its own.
    if (inTransaction)
        script("SAVEPOINT vorn_sentencia");
    Result res;
    // Parameter types and formats are left null, and the result format is 0, so both directions
    // use text.
    res.r = PQexecParams(conn_, sql.c_str(), count, nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(res.r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        // The error is read before any rollback, because running the rollback script replaces the
        // connection's last error message.
        const ErrorPrograma e = errorOf(res.r);
        // Rolling back to the savepoint undoes only this statement and leaves the transaction
        // usable. When the link is gone there is nothing to roll back.
        if (inTransaction && PQstatus(conn_) == CONNECTION_OK)
            script("ROLLBACK TO SAVEPOINT vorn_sentencia; RELEASE SAVEPOINT vorn_sentencia");
        throw e;
    }
    // Releasing on success keeps savepoints from piling up, since each statement opens and closes
    // exactly one.
    if (inTransaction)
        script("RELEASE SAVEPOINT vorn_sentencia");
    const char* tuples = PQcmdTuples(res.r);
    // PQcmdTuples gives the row count as text; it is empty for commands without one, which counts
    // as 0.
    changes_ = tuples && *tuples ? std::atoi(tuples) : 0;
    return res;
}

// Copies the whole result into a Recordset, with field types from fieldType and cells row by row,
// so row r, column c sits at r * nf + c.
Recordset ServerLink::query(const std::string& sql, const std::vector<Valor>& params, bool inTransaction) {
    const Result res = run(sql, params, inTransaction);
    const int nf = PQnfields(res.r), nr = PQntuples(res.r);
    std::vector<Field> fields(static_cast<size_t>(nf));
    std::vector<Oid> types(static_cast<size_t>(nf));
    for (int c = 0; c < nf; ++c) {
        fields[size_t(c)].name = QString::fromUtf8(PQfname(res.r, c));
        types[size_t(c)] = PQftype(res.r, c);
        fields[size_t(c)].type = fieldType(types[size_t(c)]);
    }
    std::vector<Valor> cells;
    cells.reserve(static_cast<size_t>(nf) * static_cast<size_t>(nr));
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nf; ++c)
            cells.push_back(cellOf(res.r, r, c, types[size_t(c)]));
    return Recordset(std::move(fields), std::move(cells));
}

// With an error pointer, a failure is stored there and -1 returned; without one, it is rethrown.
// On success the result is changes_, the count run just set.
int ServerLink::execute(const std::string& sql, const std::vector<Valor>& params, bool inTransaction,
                        ErrorPrograma* error) {
    try {
        run(sql, params, inTransaction);
        return changes_;
    } catch (const ErrorPrograma& e) {
        if (!error)
            throw;
        *error = e;
        return -1;
    }
}

// Sends text with no parameters through PQexec, which accepts several statements separated by ';';
// an empty text succeeds. It serves session settings and savepoints, so it neither reconnects nor
// opens a savepoint itself.
void ServerLink::script(const std::string& sql) {
    Result res;
    res.r = PQexec(conn_, sql.c_str());
    const ExecStatusType st = PQresultStatus(res.r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && st != PGRES_EMPTY_QUERY)
        throw errorOf(res.r);
}

// The name is upper-cased to match the names quotedUpper produces. Relation kinds r, v and p are
// tables, views and partitioned tables. pg_table_is_visible limits the match to what the
// search_path reaches unqualified.
bool ServerLink::tableExists(const QString& table) {
    const Recordset r = query("SELECT 1 FROM pg_class c WHERE c.relname = $1 AND c.relkind IN ('r', 'v', 'p') "
                              "AND pg_table_is_visible(c.oid)",
                              {Valor(table.toUpper())}, false);
    return r.RecordCount() > 0;
}

std::vector<ColumnInfo> ServerLink::tableSchema(const QString& table) {
    // to_regclass on the quoted upper-case name yields null for a missing table, so no rows come
    // back instead of an error. Columns are in definition order, without system columns (attnum ≤
    // 0) or dropped ones. Primary key membership comes from the table's primary index.
    const Recordset r = query(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.atthasdef, "
        "coalesce((SELECT true FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary "
        "AND a.attnum = ANY(i.indkey)), false), coalesce(col_description(a.attrelid, a.attnum), '') "
        "FROM pg_attribute a WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
        "ORDER BY a.attnum",
        {Valor(quotedUpper(table))}, false);
    if (r.RecordCount() == 0)
        throw engineError(kTableNotFound, table, kSource);
    std::vector<ColumnInfo> columns;
    for (int i = 0; i < r.RecordCount(); ++i) {
        ColumnInfo c;
        c.name = r.at(i, 0).str();
        c.declaredType = declaredOf(r.at(i, 1).str(), r.at(i, 5).str());
        c.type = daoTypeFromDeclared(c.declaredType);
        // A declared type that daoTypeFromDeclared does not recognise reads as Text.
        if (!c.type)
            c.type = dbText;
        // The size is the number inside the declared type's parentheses, so TEXT(50) gives 50;
        // types without one keep the default size.
        const int open = c.declaredType.indexOf(QLatin1Char('('));
        if (open >= 0)
            c.size = c.declaredType.mid(open + 1).section(QLatin1Char(')'), 0, 0).toInt();
        c.notNull = r.at(i, 2).toBool();
        c.hasDefault = r.at(i, 3).toBool();
        c.primaryKey = r.at(i, 4).toBool();
        columns.push_back(std::move(c));
    }
    return columns;
}

} // namespace db
