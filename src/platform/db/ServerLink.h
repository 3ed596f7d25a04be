#pragma once

#include "ErrorPrograma.h"
#include "Recordset.h"
#include "Valor.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace db {

struct ColumnInfo;

// A connection string is accepted only without a password (it comes from the password sources,
// never from a setting) and, for any host but this machine, with sslmode require, verify-ca or
// verify-full. Throws ErrorPrograma with a Spanish message otherwise.
void checkServerString(const QString& conninfo);

// The libpq side of a Connection to a PostgreSQL server. Statements arrive in the server's
// dialect with $n parameters, which are always bound, never written into the text. Failures
// surface with the file's error numbers; a lock conflict is the file's lock error.
class ServerLink {
public:
    static std::unique_ptr<ServerLink> open(const QString& conninfo, const QString& password);
    // Another connection to the same server with the same login (libpq keeps what it connected
    // with; the program stores nothing).
    std::unique_ptr<ServerLink> openAnother() const;
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // "servidor" plus the host and database, for messages (never the password).
    const QString& description() const { return description_; }

    Recordset query(const std::string& sql, const std::vector<Valor>& params, bool inTransaction);
    // Rows changed; failures are returned in `error` when it is given, thrown otherwise.
    int execute(const std::string& sql, const std::vector<Valor>& params, bool inTransaction,
                ErrorPrograma* error = nullptr);
    // Several statements, no parameters (schema scripts, transaction control).
    void script(const std::string& sql);
    int changes() const { return changes_; }
    // Connects again when the server was lost (restarted, network cut); for the start of a
    // transaction, whose statements never reconnect half-way.
    void reconnectIfLost();

    bool tableExists(const QString& table);
    std::vector<ColumnInfo> tableSchema(const QString& table);

    // Statements written for the file (SQLite quoting, ? parameters, _rowid_) for the server:
    // "name" becomes the server's upper-case name, ? becomes $n, _rowid_ becomes ctid (a column
    // called ROWID stays a column).
    static std::string fromFileDialect(const std::string& sql);
    // Highest $n of a statement.
    static int parameterCount(const std::string& sql);

private:
    ServerLink() = default;
    struct Result;
    Result run(const std::string& sql, const std::vector<Valor>& params, bool inTransaction);
    ErrorPrograma errorOf(const void* result) const;
    void startSession();

    pg_conn* conn_ = nullptr;
    QString description_;
    int changes_ = 0;
};

} // namespace db
