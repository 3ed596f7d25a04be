#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class Connection;

// The server column type for a column the file declares so (TEXT(n), DOUBLE, BOOLEAN, ...).
QString serverColumnType(const QString& declaredType);

struct TableCopy {
    QString table;
    int fileRows = 0;
    int serverRows = 0;
};

// Makes the file's tables, indexes and stored queries on the server (in the connection's current
// schema) and copies every row, in one server transaction: on any failure nothing stays on the
// server. Tables that already exist there are an error. Returns the rows of each table.
std::vector<TableCopy> copyFileToServer(Connection& file, Connection& server);

// Compares every table of the file with the server's: row counts, then a dump of both (every row,
// every column, in a canonical text) sorted. Returns one Spanish line per difference; empty when
// they hold the same.
QStringList compareFileWithServer(Connection& file, Connection& server, std::vector<TableCopy>* counts = nullptr);

// Tables of a file database, as the copy sees them (no engine tables).
QStringList fileTables(Connection& file);

} // namespace db
