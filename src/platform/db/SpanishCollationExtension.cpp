// The Spanish collation as a loadable extension of the engine's command-line shell, so a data
// file whose indexes use COLLATE ESPANOL can be opened, checked and repaired without the program:
//   sqlite> PRAGMA key = '...';
//   sqlite> .load /usr/lib/vorn/libvorn_espanol
// The comparison is Collation.cpp itself, built into this library too.
#include "Collation.h"

#include <sqlcipher/sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <cstddef>
#include <string_view>

namespace {

int collate(void*, int n1, const void* p1, int n2, const void* p2) {
    return db::compareSpanishUtf8(std::string_view(static_cast<const char*>(p1), std::size_t(n1)),
                                  std::string_view(static_cast<const char*>(p2), std::size_t(n2)));
}

} // namespace

// The entry point the shell derives from the file name "libvorn_espanol".
extern "C" __attribute__((visibility("default"))) int sqlite3_vornespanol_init(sqlite3* handle, char** /*error*/,
                                                                               const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(handle, db::kSpanishCollation, SQLITE_UTF8, nullptr, collate, nullptr);
}
