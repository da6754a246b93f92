// SqliteDb: the SQLite file of a local service in the data folder (WAL, synchronous=FULL, so
// a committed change survives a killed process), with its tables made on first open.
// A file SQLite reports as no database or malformed is set aside (see damaged_file.h) and a
// fresh one started (once: a fresh file that fails too is not moved again); a file that
// cannot be set aside, or be opened for another reason (not a regular file among them),
// leaves the service running in memory for this run, and the log says so. Each problem is logged once with `tag`, the
// failures of its statements (Statement::Row, Done) among them.
#pragma once

#include <string>

#include "platform/engine/sqlite/sqlite_connection.h"
#include "platform/engine/sqlite/sqlite_statement.h"

namespace eng {

class SqliteDb {
  public:
    // `path` empty: in memory only. `schema`: statements that make the tables if missing.
    SqliteDb(std::string path, std::string schema, std::string tag);
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // The connection, opened on first use; never closed (in memory when the file failed).
    SqliteConnection& connection();
    sqlite3* db() { return connection().get(); }
    const std::string& path() const { return path_; }
    // Runs statements without parameters; false (logged) on failure.
    bool Exec(const char* sql);
    // Logs a problem of this service once per text.
    void Problem(const std::string& what);

  private:
    bool OpenFile(const std::string& file, bool mayMoveAside = true);

    std::string path_;
    std::string schema_;
    std::string tag_;
    std::string lastProblem_;
    SqliteConnection connection_;
};

}  // namespace eng
