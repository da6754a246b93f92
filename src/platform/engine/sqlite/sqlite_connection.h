// SqliteConnection: one connection to a small SQLite file of the game's (the stored settings,
// a local service's records, the remote configuration cache), closed when it goes. Every
// file is opened the same way: the process-wide set-up first (PrepareSqlite), extended result
// codes, a bounded wait for another connection's lock, then the WAL journal and the
// durability its caller names.
//
//   SqliteConnection db;
//   if (SqliteFailure f = db.Open(path, 100)) ...;               // nothing read yet
//   if (SqliteFailure f = db.SetUp(SqliteDurability::Full, [&] { return db.Exec(kSchema); })) ...;
//   Statement s(db, "SELECT ...");
//
// A failed SetUp leaves the connection open for the caller to close (its statements first);
// the caller decides what a damaged file means to it (see damaged_file.h). One thread.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/engine/callback.h"
#include "platform/engine/sqlite/sqlite_failure.h"

namespace eng {

enum class SqliteDurability {
    Full,    // synchronous=FULL: a committed change survives a killed process and a power cut
    Normal,  // synchronous=NORMAL: the journal is synced at checkpoints only (a cache)
};

class SqliteConnection {
  public:
    static constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    SqliteConnection() = default;
    ~SqliteConnection() { Close(); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens `name` (a path, ":memory:", or a file: URI when `flags` has SQLITE_OPEN_URI),
    // closing the connection held before. Nothing of the file is read yet; whether it is new
    // (absent or empty) is noted for SetUp. On failure nothing stays open.
    SqliteFailure Open(const std::string& name, int busyMs, int flags = kReadWrite);

    // The WAL journal and `durability`, with the caller's set-up `makeTables` (its tables,
    // its checks) in between. The first statement reads the file's header: a file that is no
    // database fails here. At Full durability a file made now holds nothing to lose, so its
    // set-up runs without waiting for the disk (a first start would otherwise sync a handful
    // of times before the first frame) and Full applies from the first write after it; a
    // set-up cut short by a power loss leaves a file that reads as damaged.
    SqliteFailure SetUp(SqliteDurability durability, const Callback<SqliteFailure()>& makeTables);

    // Closes the connection; its statements must be finalised first.
    void Close();

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }
    // The journal mode the file runs in after SetUp: "wal" unless the file system refused it.
    const std::string& journalMode() const { return journalMode_; }

    // Runs statements without parameters.
    SqliteFailure Exec(const char* sql);
    SqliteFailure Exec(const std::string& sql) { return Exec(sql.c_str()); }
    // `rc` with SQLite's message for it on this connection.
    SqliteFailure FailureOf(int rc) const;
    void SetBusyTimeout(int ms) { sqlite3_busy_timeout(db_, ms); }

    // Where the failures of this connection's statements that nobody asked the result code
    // of (Statement::Row, Done, a failed prepare) are told, with SQLite's message; none by
    // default.
    void TellProblemsTo(Callback<void(std::string_view)> sink) { sink_ = std::move(sink); }
    void Tell(std::string_view what) const {
        if (sink_) sink_(what);
    }

  private:
    sqlite3* db_ = nullptr;
    bool fresh_ = false;  // the file was absent or empty when opened
    std::string journalMode_;
    Callback<void(std::string_view)> sink_;
};

}  // namespace eng
