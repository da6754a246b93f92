// SqliteDb: one SQLite file of a local service in the data folder (WAL, synchronous=FULL, so
// a committed change survives a killed process), with its tables made on first open, and
// Statement, a prepared statement with bound parameters that is finalised when it goes.
// A file SQLite reports as no database or malformed is set aside (<name>.corrupt-<unix
// time>) and a fresh one started; a file that cannot be opened for another reason leaves the
// service running in memory for this run. Each problem is logged once with `tag`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::local {

class SqliteDb {
  public:
    // `path` empty: in memory only. `schema`: statements that make the tables if missing.
    SqliteDb(std::string path, std::string schema, std::string tag);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // The connection, opened on first use; never null (in memory when the file failed).
    sqlite3* db();
    const std::string& path() const { return path_; }
    // Runs statements without parameters; false (logged) on failure.
    bool Exec(const char* sql);
    // Logs a problem of this service once per text.
    void Problem(const std::string& what);

  private:
    bool OpenFile(const std::string& file);

    std::string path_;
    std::string schema_;
    std::string tag_;
    std::string lastProblem_;
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(SqliteDb& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view text);
    // True while there is a row; false at the end (a failure is logged).
    bool Row();
    // Runs to the end; false (logged) on failure.
    bool Done();
    int64_t Int(int column) const;
    std::string Text(int column) const;

  private:
    SqliteDb& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace eng::local
