/*
 * Judges damage by the low byte, so extended code 267 counts as SQLITE_CORRUPT.
 */
#include "platform/engine/sqlite/sqlite_failure.h"

#include <sqlite3.h>

namespace eng {

bool SqliteFailure::damaged() const {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace eng
