// Statement: a prepared SQLite statement with bound parameters, finalised when it goes. Two
// ways to run it: Step gives SQLite's result code to a caller that handles it; Row and Done
// tell a failure to the connection's problem sink (SqliteConnection::TellProblemsTo).
//
//   Statement s(db, "SELECT score FROM best_scores WHERE leaderboard = ?1;");
//   s.Bind(1, board);
//   return s.Row() ? s.Int(0) : -1;
//
// A statement that failed to prepare binds nothing, has no row and reads as 0 or "".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace eng {

class SqliteConnection;
class SqliteDb;

class Statement {
  public:
    Statement() = default;
    Statement(SqliteConnection& db, const char* sql) { Prepare(db, sql); }
    Statement(SqliteConnection& db, const std::string& sql) : Statement(db, sql.c_str()) {}
    // On a service's database, opened now if it is not yet.
    Statement(SqliteDb& db, const char* sql);
    ~Statement() { Finalize(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares `sql` in place of the statement held before; SQLite's result code (a failure
    // is told).
    int Prepare(SqliteConnection& db, const char* sql);
    void Finalize();
    explicit operator bool() const { return stmt_ != nullptr; }

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view text);
    // SQLITE_ROW, SQLITE_DONE or an error code (a failed prepare's, when it failed).
    int Step();
    // True while there is a row; false at the end (a failure is told).
    bool Row();
    // Runs to the end; false on failure (told).
    bool Done();
    // Back to before the first step; the bindings stay.
    void Reset();

    int Type(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, SQLITE_NULL, ...
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    // The text of a column, valid until the next step, reset or finalise.
    std::string_view TextView(int column) const;

  private:
    void TellFailure() const;

    SqliteConnection* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = 0;  // the result code of the prepare
};

}  // namespace eng
