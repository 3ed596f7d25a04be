/*
 * Opens and drives one database connection, either an encrypted local file through the cipher
 * engine or a server through ServerLink, and gives callers the same calls for both. Each call
 * branches on `server_`: server work goes to the link (file-dialect SQL is translated for it
 * first), file work goes through `prepare`, `bindAll` and `run`, which share a cache of prepared
 * statements. Engine result codes and messages are mapped to the program's numbered errors in
 * `errorFor`. `depth_` counts nested transactions: the outer level is a real transaction and each
 * inner level a savepoint named after its depth, so `begin`, `commit` and `rollback` must be
 * called in balanced pairs. Table schemas are kept per lower-cased table name and read again only
 * after the schema may have changed.
 */
#include "Connection.h"

#include "Collation.h"
#include "Conversion.h"
#include "DatabaseFiles.h"
#include "EngineErrors.h"
#include "JetTranslator.h"
#include "ServerLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace db {

namespace {

// Source name carried by every error this file raises.
const QString kSource = QStringLiteral("DAO.Database");

// Which error to report when the key does not open the file: a file that has the size and shape
// of an encrypted database is taken as a wrong password, anything else as not a database.
long classifyUnreadable(const QString& path) {
    // The size is read before the file is opened, so an empty file or one whose size is not a
    // multiple of 1024 bytes never gets as far as being opened.
    QFile f(path);
    const qint64 size = f.size();
    if (size <= 0 || size % 1024 != 0) return kUnrecognizedFormat;
    if (!f.open(QIODevice::ReadOnly)) return f.error() == QFileDevice::PermissionsError ? kPermissionDenied : kIoError;
    const QByteArray head = f.read(16);
    // A file that begins with the engine's plain, unencrypted header is reported as not a
    // recognised database rather than as a wrong password.
    if (head == QByteArray("SQLite format 3\0", 16)) return kUnrecognizedFormat;
    return kWrongPassword;
}

// Keeps what follows the first colon of an engine message, e.g. "NOT NULL constraint failed: T.C"
// gives "T.C"; a message with no colon is kept whole.
QString afterColon(const char* msg) {
    const QString m = QString::fromUtf8(msg);
    const int colon = m.indexOf(QLatin1Char(':'));
    return colon < 0 ? m : m.mid(colon + 1).trimmed();
}

} // namespace

// Always throws; used after any failing engine call.
void Connection::raise(int rc) const { throw errorFor(rc); }

ErrorPrograma Connection::errorFor(int rc) const {
    // With an open handle the connection's last message is used; without one only the generic text
    // for the code.
    const char* msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // Masking drops the extended part of the code, so every constraint variant lands in the
    // SQLITE_CONSTRAINT case while `rc` still tells them apart.
    const int primary = rc & 0xff;
    const QString m = QString::fromUtf8(msg);
    switch (primary) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE ||
            m.contains(QLatin1String("UNIQUE")))
            return engineError(kDuplicateKey, {}, kSource);
        // Only NOT NULL failures report the column, taken from after the colon; other constraint
        // failures keep the whole message.
        if (rc == SQLITE_CONSTRAINT_NOTNULL) return engineError(kRequired, afterColon(msg), kSource);
        return engineError(kGeneric, m, kSource);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return engineError(kRecordLocked, {}, kSource);
    case SQLITE_READONLY: return engineError(kReadOnly, {}, kSource);
    case SQLITE_IOERR:
    case SQLITE_FULL: return engineError(kIoError, {}, kSource);
    case SQLITE_CORRUPT: return engineError(kCorrupt, path_, kSource);
    case SQLITE_NOTADB: return engineError(kUnrecognizedFormat, path_, kSource);
    case SQLITE_MISMATCH: return engineError(kConversion, {}, kSource);
    case SQLITE_CANTOPEN: return engineError(kFileNotFound, path_, kSource);
    default: break;
    }
    // Errors raised inside the program's SQL functions carry their own number: "[13] ...".
    static const QRegularExpression numerado(QStringLiteral("^\\[(\\d+)\\] (.*)$"));
    // A match such as "[13] Mensaje" becomes error 13 with text "Mensaje", bypassing the generic
    // mapping.
    const QRegularExpressionMatch n = numerado.match(m);
    if (n.hasMatch()) return ErrorPrograma(n.captured(1).toLong(), kSource, n.captured(2));
    // Message text is only checked when the code matched none of the cases above.
    if (m.startsWith(QLatin1String("no such table"))) return engineError(kTableNotFound, afterColon(msg), kSource);
    if (m.startsWith(QLatin1String("no such column"))) return engineError(kTooFewParameters, afterColon(msg), kSource);
    return engineError(kSyntaxError, m, kSource);
}

std::unique_ptr<Connection> Connection::open(const QString& path, const QString& password, bool create,
                                             int lockWaitMs) {
    const QFileInfo fi(path);
    // Rejected before anything is opened: an empty path, a parent folder that does not exist, or a
    // path naming a folder.
    if (path.isEmpty() || !fi.absoluteDir().exists() || fi.isDir()) throw engineError(kInvalidPath, path, kSource);
    if (!fi.exists() && !create) throw engineError(kFileNotFound, path, kSource);

    std::unique_ptr<Connection> c(new Connection);
    c->path_ = path;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // The path goes through the platform's file-name encoding, not plain UTF-8.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &c->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // An existing file, or one being created, that cannot be opened is an access problem; only
        // a missing file opened without `create` counts as not found.
        if (fi.exists() || create) throw fileAccessError(path, kSource);
        throw engineError(kFileNotFound, path, kSource);
    }
    // Extended codes are needed by `errorFor` to tell primary-key and unique failures from other
    // constraints.
    sqlite3_extended_result_codes(c->db_, 1);
    const QByteArray key = password.toUtf8();
    // Setting the key reads nothing yet; a wrong key is only found by the first real read further
    // down.
    sqlite3_key(c->db_, key.constData(), key.size());

    // The data must never silently stay unencrypted: the engine must be the cipher build.
    {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(c->db_, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr;
        sqlite3_finalize(st);
        if (!ok)
            throw ErrorPrograma(kGeneric, kSource,
                                QStringLiteral("El motor de base de datos no admite el cifrado de los datos."));
    }
    // An existing empty file is refused when not creating, since it would otherwise be treated as
    // a new, empty database.
    if (fi.exists() && !create && fi.size() == 0) throw engineError(kUnrecognizedFormat, path, kSource);
    // Before the schema is read: its text columns name the collation.
    registerJetFunctions(c->db_);
    registerSpanishCollation(c->db_);

    // Another program's commit holds the file for a moment: the first read waits it out, as long as
    // the generic table access would retry, before the open gives up with a lock error.
    sqlite3_busy_timeout(c->db_, lockWaitMs);
    // This is the first read of the file, so a wrong key surfaces here as SQLITE_NOTADB and is
    // classified from the file's size and header.
    rc = sqlite3_exec(c->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB) throw engineError(classifyUnreadable(path), path, kSource);
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw engineError(kRecordLocked, {}, kSource);
        // Any other failure is mapped by `errorFor` and thrown.
        c->raise(rc);
    }
    sqlite3_exec(c->db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Savepoint sub-journals stay in memory: nested transactions are frequent.
    sqlite3_exec(c->db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    // Every page read from the file is decrypted: keep up to 32 MiB of them, so a list shown again
    // (after a save, on another form) is not read and decrypted again from the start.
    sqlite3_exec(c->db_, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // From here on a lock is answered by the callers' own retry loop, which the user sees.
    sqlite3_busy_timeout(c->db_, 50);
    return c;
}

std::unique_ptr<Connection> Connection::openServer(const QString& conninfo, const QString& password) {
    std::unique_ptr<Connection> c(new Connection);
    // For a server connection `path_` holds the link's description, which is what `errorFor` then
    // puts in its messages.
    c->server_ = ServerLink::open(conninfo, password);
    c->path_ = c->server_->description();
    return c;
}

std::unique_ptr<Connection> Connection::openAnother() const {
    // Only a server connection can be duplicated; a file connection throws because the password is
    // not kept.
    if (!server_) throw engineError(kGeneric, QStringLiteral("segunda conexión a un fichero sin su contraseña"), kSource);
    std::unique_ptr<Connection> c(new Connection);
    c->server_ = server_->openAnother();
    c->path_ = path_;
    return c;
}

namespace {

// A statement that may change a table's columns: the kept schemas are read again afterwards.
bool changesSchema(const std::string& sql) {
    // Only the first 16 bytes, trimmed and upper-cased, are looked at; this check is used on the
    // server paths, while file connections detect changes through the schema version instead.
    const QString head = QString::fromStdString(sql.substr(0, 16)).trimmed().toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP")) ||
           head.startsWith(QLatin1String("ALTER"));
}

} // namespace

Connection::~Connection() {
    if (server_ && depth_ > 0) {
        try {
            // An open server transaction is rolled back; errors are swallowed because a destructor
            // must not throw.
            server_->script("ROLLBACK");
        } catch (...) {
        }
    }
    // Cached statements are finalized before the handle is closed.
    for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
    if (db_) {
        if (depth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
}

// Statements are cached by their exact SQL text, so a pointer returned earlier is reset and reused
// by a later prepare of the same text, and every earlier pointer is finalized when the cache is
// emptied; callers must finish with a statement before preparing again.
sqlite3_stmt* Connection::prepare(const std::string& sql) {
    auto it = stmts_.find(sql);
    if (it != stmts_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(rc);
    }
    // SQL holding only blanks or comments compiles to no statement and is reported as a syntax
    // error.
    if (!st) throw engineError(kSyntaxError, QStringLiteral("instrucción vacía"), kSource);
    // Past 256 cached statements the whole cache is finalized and emptied before the new one is
    // added.
    if (stmts_.size() > 256) {
        for (auto& [s, old] : stmts_) sqlite3_finalize(old);
        stmts_.clear();
    }
    stmts_.emplace(sql, st);
    return st;
}

void Connection::bindAll(sqlite3_stmt* st, const std::vector<Valor>& params) {
    const int expected = sqlite3_bind_parameter_count(st);
    // Missing values are an error that names how many are missing, e.g. 3 placeholders and 1 value
    // give "Se esperaba 2."; extra values are ignored.
    if (static_cast<int>(params.size()) < expected)
        throw ErrorPrograma(kTooFewParameters, kSource,
                            QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(expected - int(params.size())));
    for (int i = 0; i < expected; ++i) {
        const Valor& v = params[static_cast<size_t>(i)];
        const int idx = i + 1;
        switch (v.tipo()) {
        case Valor::Tipo::Empty:
        case Valor::Tipo::Null: sqlite3_bind_null(st, idx); break;
        case Valor::Tipo::Boolean: sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0); break;
        case Valor::Tipo::Integer:
        // Integer and Long both go through `toInt32` and are bound as 64-bit integers.
        case Valor::Tipo::Long: sqlite3_bind_int64(st, idx, v.toInt32()); break;
        case Valor::Tipo::Double: sqlite3_bind_double(st, idx, v.toDouble()); break;
        case Valor::Tipo::Date: {
            // Dates are stored as ISO text; SQLITE_TRANSIENT makes the engine copy the bytes,
            // since the QByteArray dies at the end of the case.
            const QByteArray t = isoDateText(v.toDate()).toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        case Valor::Tipo::Text: {
            const QByteArray t = v.textRef().toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

namespace {

// Turns a cell into a Valor using the column's program type, falling back to the cell's own
// storage when that type does not fit it.
Valor readCell(sqlite3_stmt* st, int i, int type) {
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL) return Valor::nulo();
    switch (type) {
    case dbBoolean: return Valor(sqlite3_column_int64(st, i) != 0);
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, i);
            // Whole numbers are narrowed as far as the type allows: for dbInteger 120 gives an
            // entero, 40000 a largo, 2.5 a double; dbLong never gives an entero.
            if (d == std::trunc(d) && type != dbLong && d >= -32768 && d <= 32767)
                return Valor::entero(static_cast<int16_t>(d));
            if (d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min() &&
                d <= std::numeric_limits<int32_t>::max())
                return Valor::largo(static_cast<int32_t>(d));
            return Valor(d);
        }
        break;
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Valor(sqlite3_column_double(st, i));
        break;
    case dbDate:
        if (storage == SQLITE_TEXT) {
            const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                sqlite3_column_bytes(st, i));
            QDateTime dt;
            // A date column holding text that does not parse as a date is returned as that text.
            if (parseDate(t, dt)) return Valor(dt);
            return Valor(t);
        }
        break;
    default: break;
    }
    switch (storage) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_column_int64(st, i);
        // Integers outside 32 bits come back as doubles.
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
            return Valor::largo(static_cast<int32_t>(n));
        return Valor(static_cast<double>(n));
    }
    case SQLITE_FLOAT: return Valor(sqlite3_column_double(st, i));
    default:
        return Valor(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                       sqlite3_column_bytes(st, i)));
    }
}

// Program type for a column with no declared type, from the storage of its first non-null cell.
int typeOfStorage(int storage) {
    switch (storage) {
    case SQLITE_INTEGER: return dbLong;
    case SQLITE_FLOAT: return dbDouble;
    default: return dbText;
    }
}

} // namespace

Recordset Connection::run(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    std::vector<Field> fields(static_cast<size_t>(n));
    std::vector<bool> typed(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        fields[size_t(i)].name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        // Columns of expressions have no declared type; they are typed below from the first row
        // that holds a value for them.
        const int t = decl ? daoTypeFromDeclared(QString::fromUtf8(decl)) : 0;
        if (t) {
            fields[size_t(i)].type = t;
            typed[size_t(i)] = true;
        }
    }
    std::vector<Valor> cells;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            if (!typed[size_t(i)]) {
                const int storage = sqlite3_column_type(st, i);
                if (storage != SQLITE_NULL) {
                    fields[size_t(i)].type = typeOfStorage(storage);
                    typed[size_t(i)] = true;
                }
            }
            // Cells are stored row after row in one flat vector, `n` per row.
            cells.push_back(readCell(st, i, fields[size_t(i)].type));
        }
    }
    if (rc != SQLITE_DONE) {
        // The statement is reset before the error is thrown so the cached statement can be stepped
        // again.
        sqlite3_reset(st);
        raise(rc);
    }
    sqlite3_reset(st);
    return Recordset(std::move(fields), std::move(cells));
}

Recordset Connection::queryNative(const std::string& sql, const std::vector<Valor>& params) {
    // `depth_ > 0` tells the link whether the call is inside a transaction.
    if (server_) return server_->query(ServerLink::fromFileDialect(sql), params, depth_ > 0);
    sqlite3_stmt* st = prepare(sql);
    bindAll(st, params);
    return run(st);
}

int Connection::executeNative(const std::string& sql, const std::vector<Valor>& params) {
    if (server_) {
        if (changesSchema(sql)) schemas_.clear();
        return server_->execute(ServerLink::fromFileDialect(sql), params, depth_ > 0);
    }
    sqlite3_stmt* st = prepare(sql);
    bindAll(st, params);
    int rc;
    // Any rows a statement yields are stepped through and dropped.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) raise(rc);
    // Counts the rows changed by this statement.
    return sqlite3_changes(db_);
}

// Like `executeNative` but the failure is written to `error` and the call returns false instead of
// throwing.
bool Connection::tryExecuteNative(const std::string& sql, const std::vector<Valor>& params, ErrorPrograma& error) {
    if (server_) return server_->execute(ServerLink::fromFileDialect(sql), params, depth_ > 0, &error) >= 0;
    sqlite3_stmt* st = prepare(sql);
    bindAll(st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        error = errorFor(rc);
        return false;
    }
    sqlite3_reset(st);
    return true;
}

Recordset Connection::query(const QString& jetSql, const std::vector<Valor>& params) {
    // The program's Jet SQL is translated to the server's dialect, or by default to the file
    // engine's.
    if (server_) return server_->query(JetTranslator::translate(jetSql, Dialect::Postgres), params, depth_ > 0);
    return queryNative(JetTranslator::translate(jetSql), params);
}

int Connection::execute(const QString& jetSql, const std::vector<Valor>& params) {
    if (server_) return server_->execute(JetTranslator::translate(jetSql, Dialect::Postgres), params, depth_ > 0);
    return executeNative(JetTranslator::translate(jetSql), params);
}

Recordset Connection::queryServer(const std::string& sql, const std::vector<Valor>& params) {
    // Server-only calls refuse to run on a file connection.
    if (!server_) throw engineError(kGeneric, QStringLiteral("instrucción del servidor sobre un fichero"), kSource);
    return server_->query(sql, params, depth_ > 0);
}

int Connection::executeServer(const std::string& sql, const std::vector<Valor>& params) {
    if (!server_) throw engineError(kGeneric, QStringLiteral("instrucción del servidor sobre un fichero"), kSource);
    if (changesSchema(sql)) schemas_.clear();
    return server_->execute(sql, params, depth_ > 0);
}

void Connection::executeServerScript(const QString& sql) {
    if (!server_) throw engineError(kGeneric, QStringLiteral("instrucción del servidor sobre un fichero"), kSource);
    // Any script may change tables, so every kept schema is dropped before it runs.
    schemas_.clear();
    server_->script(sql.toStdString());
}

void Connection::executeScript(const QString& sql) {
    if (server_) {
        schemas_.clear();
        return server_->script(ServerLink::fromFileDialect(sql.toStdString()));
    }
    char* err = nullptr;
    // `sqlite3_exec` runs each statement of the script in turn; its own error text is freed and
    // the error is built from the connection's message by `raise`.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) raise(rc);
}

int Connection::changes() const { return server_ ? server_->changes() : sqlite3_changes(db_); }

Recordset Connection::storedQuery(const QString& name, const std::vector<Valor>& params) {
    Recordset def;
    try {
        // Stored queries are Jet SQL kept in SYS_CONSULTAS; a failure to read that table and a
        // missing row both report the query's name as a table not found.
        def = queryNative("SELECT TEXTO_SQL FROM SYS_CONSULTAS WHERE NOMBRE = ?", {Valor(name)});
    } catch (const ErrorPrograma&) {
        throw engineError(kTableNotFound, name, kSource);
    }
    if (def.RecordCount() == 0) throw engineError(kTableNotFound, name, kSource);
    return query(def.value(0).str(), params);
}

bool Connection::tableExists(const QString& table) {
    if (server_) return server_->tableExists(table);
    // Tables and views both count, matched without regard to case.
    Recordset r = queryNative("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                              {Valor(table)});
    return r.RecordCount() > 0;
}

const std::vector<ColumnInfo>& Connection::tableSchema(const QString& table) {
    // Schemas are kept under the lower-cased name, so "Clientes" and "CLIENTES" share an entry.
    const std::string key = table.toLower().toStdString();
    if (server_) {
        auto it = schemas_.find(key);
        if (it != schemas_.end()) return it->second.columns;
        SchemaEntry e;
        e.columns = server_->tableSchema(table);
        return (schemas_[key] = std::move(e)).columns;
    }
    sqlite3_stmt* v = prepare("PRAGMA schema_version");
    const int version = sqlite3_step(v) == SQLITE_ROW ? sqlite3_column_int(v, 0) : -1;
    sqlite3_reset(v);
    auto it = schemas_.find(key);
    if (it != schemas_.end() && it->second.version == version) return it->second.columns;

    QString quoted = table;
    // Double quotes inside the name are doubled so it stays one quoted identifier.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Recordset r = queryNative("PRAGMA table_info(\"" + quoted.toStdString() + "\")");
    // A name with no columns is taken as a table that does not exist.
    if (r.RecordCount() == 0) throw engineError(kTableNotFound, table, kSource);
    SchemaEntry e;
    e.version = version;
    for (int i = 0; i < r.RecordCount(); ++i) {
        ColumnInfo c;
        c.name = r.at(i, 1).str();
        c.declaredType = r.at(i, 2).str();
        c.type = daoTypeFromDeclared(c.declaredType);
        if (!c.type) c.type = dbText;
        const int open = c.declaredType.indexOf(QLatin1Char('('));
        // The size comes from the declared type, e.g. "TEXT(50)" gives 50; a type without
        // parentheses leaves the default.
        if (open >= 0) c.size = c.declaredType.mid(open + 1).section(QLatin1Char(')'), 0, 0).toInt();
        c.notNull = r.at(i, 3).toInt32() != 0;
        c.hasDefault = !r.at(i, 4).isNull();
        c.primaryKey = r.at(i, 5).toInt32() != 0;
        e.columns.push_back(std::move(c));
    }
    return (schemas_[key] = std::move(e)).columns;
}

void Connection::begin() {
    if (server_) {
        // A lost server link is reopened only when starting an outer transaction, never inside
        // one.
        if (depth_ == 0) server_->reconnectIfLost();
        server_->script(depth_ == 0 ? std::string("BEGIN") : "SAVEPOINT vorn_sp" + std::to_string(depth_));
        ++depth_;
        return;
    }
    // The outer level takes the write lock at once; inner levels are savepoints named by the depth
    // before it grows, so the first nested begin creates vorn_sp1.
    if (depth_ == 0) executeNative("BEGIN IMMEDIATE");
    else executeNative("SAVEPOINT vorn_sp" + std::to_string(depth_));
    ++depth_;
}

void Connection::commit() {
    // A commit with no open transaction does nothing.
    if (depth_ == 0) return;
    if (server_) {
        // Releases the savepoint made when the depth was one less: after two begins the depth is 2
        // and commit releases vorn_sp1.
        server_->script(depth_ == 1 ? std::string("COMMIT") : "RELEASE SAVEPOINT vorn_sp" + std::to_string(depth_ - 1));
        --depth_;
        return;
    }
    if (depth_ == 1) executeNative("COMMIT");
    else executeNative("RELEASE vorn_sp" + std::to_string(depth_ - 1));
    --depth_;
}

void Connection::rollback() {
    if (depth_ == 0) return;
    // The depth is lowered before the statement runs, so it names the savepoint to undo and stays
    // lowered even if that statement throws.
    --depth_;
    if (server_) {
        const std::string sp = "vorn_sp" + std::to_string(depth_);
        server_->script(depth_ == 0 ? std::string("ROLLBACK") : "ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
        return;
    }
    if (depth_ == 0) {
        executeNative("ROLLBACK");
    } else {
        const std::string sp = "vorn_sp" + std::to_string(depth_);
        // Rolling back to a savepoint leaves it open, so it is then released to drop it.
        executeNative("ROLLBACK TO " + sp);
        executeNative("RELEASE " + sp);
    }
}

Valor Connection::convertForColumn(const Valor& v, int daoType) {
    // Empty and null both become a stored null.
    if (v.isNullOrEmpty()) return Valor::nulo();
    try {
        switch (daoType) {
        case dbBoolean: return Valor(v.toBool());
        case dbByte: {
            const int16_t n = v.toInt16();
            // A byte column takes only 0 to 255; anything else is a conversion error.
            if (n < 0 || n > 255) throw engineError(kConversion);
            return Valor::entero(n);
        }
        case dbInteger: return Valor::entero(v.toInt16());
        case dbLong: return Valor::largo(v.toInt32());
        case dbCurrency:
        case dbSingle:
        case dbDouble: return Valor(v.toDouble());
        case dbDate: return Valor(v.toDate());
        default: return Valor(v.str());
        }
    } catch (const ErrorPrograma&) {
        // Any failure while converting is reported as one conversion error from this source.
        throw engineError(kConversion, {}, kSource);
    }
}

Valor Connection::convertForColumn(const Valor& v, const ColumnInfo& column) {
    Valor out = convertForColumn(v, column.type);
    // A text longer than the column's declared size fails, e.g. 11 characters into TEXT(10); a
    // size of 0 means no limit is checked.
    if (column.size > 0 && out.isText() && out.textRef().size() > column.size)
        throw engineError(kFieldTooSmall, {}, kSource);
    return out;
}

} // namespace db
