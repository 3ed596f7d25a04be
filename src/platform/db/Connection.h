#pragma once

#include "ErrorPrograma.h"
#include "Recordset.h"
#include "Valor.h"

#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class ServerLink;

struct ColumnInfo {
    QString name;
    QString declaredType;
    int type = dbText; // DAO code
    int size = 0;      // declared size of text columns, 0 when none
    bool notNull = false;
    bool primaryKey = false;
    bool hasDefault = false;
};

// One open, password-protected database file. Failures surface as ErrorPrograma with the engine's
// numbers (see EngineErrors.h). Statements given in the Jet dialect go through JetTranslator;
// the *Native members take SQLite SQL as it is.
class Connection {
public:
    // Opens an existing file; `create` allows a new one. Nothing is created or changed on disk by
    // a failed open. A file another connection holds locked is waited for up to `lockWaitMs`.
    static constexpr int kOpenLockWaitMs = 10000;
    static std::unique_ptr<Connection> open(const QString& path, const QString& password, bool create = false,
                                            int lockWaitMs = kOpenLockWaitMs);
    // A connection to a PostgreSQL server instead of a file: `conninfo` is a libpq connection string
    // without the password (see checkServerString). Statements are the same; the Jet ones are
    // written in the server's dialect, the *Native ones are read as SQLite SQL and respelt.
    static std::unique_ptr<Connection> openServer(const QString& conninfo, const QString& password);
    // A second connection to the same server with the same login; only on a server.
    std::unique_ptr<Connection> openAnother() const;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The file, or "servidor host/base" for a server.
    const QString& path() const { return path_; }
    // The file's engine handle; null on a server.
    sqlite3* handle() const { return db_; }
    bool isServer() const { return server_ != nullptr; }

    Recordset query(const QString& jetSql, const std::vector<Valor>& params = {});
    int execute(const QString& jetSql, const std::vector<Valor>& params = {});
    Recordset queryNative(const std::string& sql, const std::vector<Valor>& params = {});
    int executeNative(const std::string& sql, const std::vector<Valor>& params = {});
    // As executeNative, but a failure is returned in `error` instead of thrown (for loops that
    // expect failures, such as stepping over duplicate keys).
    bool tryExecuteNative(const std::string& sql, const std::vector<Valor>& params, ErrorPrograma& error);
    // Statements already written for the server ($n parameters, its own SQL); only on a server.
    Recordset queryServer(const std::string& sql, const std::vector<Valor>& params = {});
    int executeServer(const std::string& sql, const std::vector<Valor>& params = {});
    void executeServerScript(const QString& sql);
    // Several statements separated by ";", no parameters (schema scripts); on a server they are
    // read as the file's SQL and respelt, as the *Native ones are.
    void executeScript(const QString& sql);

    // A stored query of the database file, opened by name with positional parameters.
    Recordset storedQuery(const QString& name, const std::vector<Valor>& params = {});

    bool tableExists(const QString& table);
    // Columns in table order; 3078 when the table does not exist.
    const std::vector<ColumnInfo>& tableSchema(const QString& table);

    // Transactions nest: the outermost is BEGIN IMMEDIATE, inner ones are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    // Converts a value for a column of the given DAO type; 3421 when it cannot be converted.
    static Valor convertForColumn(const Valor& v, int daoType);
    // As above for a column of a table: a text longer than the column's declared size is refused
    // with 3163, as the original engine did, instead of being stored in full.
    static Valor convertForColumn(const Valor& v, const ColumnInfo& column);

    // Rows changed by the last action statement.
    int changes() const;

    // Raises the error the engine reported for result code `rc`.
    [[noreturn]] void raise(int rc) const;
    ErrorPrograma errorFor(int rc) const;

private:
    Connection() = default;
    sqlite3_stmt* prepare(const std::string& sql);
    void bindAll(sqlite3_stmt* st, const std::vector<Valor>& params);
    Recordset run(sqlite3_stmt* st);

    sqlite3* db_ = nullptr;
    QString path_;
    int depth_ = 0;
    std::unordered_map<std::string, sqlite3_stmt*> stmts_;
    struct SchemaEntry {
        int version = -1;
        std::vector<ColumnInfo> columns;
    };
    std::unordered_map<std::string, SchemaEntry> schemas_;
    std::unique_ptr<ServerLink> server_;
};

// Rolls back in its destructor unless committed; never throws from the destructor.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                c_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        c_.commit();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& c_;
    bool done_ = false;
};

} // namespace db
