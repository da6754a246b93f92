#include "platform/engine/sqlite/sqlite_setup.h"

#include <sqlite3.h>

#include <mutex>

namespace eng {

void PrepareSqlite() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only possible before SQLite initialises; if something else started it first, the
        // defaults stay (SQLITE_MISUSE) and nothing else changes.
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        sqlite3_initialize();
    });
}

}  // namespace eng
