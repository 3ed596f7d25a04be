#pragma once

#include <QString>
#include <cstdint>

namespace db {

class Connection;

// The next number of a numbered key on a server, from the table's counter row. Called inside the
// save transaction, it holds the counter row until that transaction ends: another desk waits for
// it (or gets the lock error), so numbers follow one another, are never given twice, and a save
// rolled back gives its number back. The number is the table's highest + 1, as on the file.
int64_t nextServerNumber(Connection& server, const QString& table, const QString& column);

} // namespace db
