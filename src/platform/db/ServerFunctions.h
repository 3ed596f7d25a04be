#pragma once

#include <QString>

namespace db {

// The server's part of the Jet dialect: the Spanish collation of text columns, the jet_* functions
// the PostgreSQL translation calls, and the counter rows of numbered keys. Safe to run again (it
// replaces what it made and keeps the counters).
QString serverFunctionsScript();

} // namespace db
