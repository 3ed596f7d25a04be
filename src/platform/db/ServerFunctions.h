#pragma once

#include <QString>

namespace db {

// The server's part of the Jet dialect: the Spanish collation of text columns and the jet_*
// functions the PostgreSQL translation calls. Safe to run again (it replaces what it made).
QString serverFunctionsScript();

} // namespace db
