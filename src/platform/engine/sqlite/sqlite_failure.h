// SqliteFailure: an SQLite result code and what it means here, as the SQLite helpers return
// it; empty (false) when nothing failed.
#pragma once

#include <string>

namespace eng {

struct SqliteFailure {
    int code = 0;  // SQLITE_OK
    std::string message;

    explicit operator bool() const { return code != 0; }
    // SQLite read the file as no database or as malformed: a damaged file, not a passing
    // trouble (a lock, a full disk) that another try may not meet.
    bool damaged() const;
};

}  // namespace eng
