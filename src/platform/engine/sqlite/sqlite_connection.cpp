/*
 * Opens, configures and closes one SQLite handle, and turns result codes into SqliteFailure
 * values. Open has to succeed before SetUp, which chooses the journal and the sync level around
 * the caller's table-making and relies on the fresh_ flag Open recorded. FailureOf reads the
 * handle's last error, so it has to run before another call on that handle.
 */
#include "platform/engine/sqlite/sqlite_connection.h"

#include <cerrno>
#include <filesystem>

#include "platform/engine/data_dir_file.h"
#include "platform/engine/sqlite/sqlite_setup.h"
#include "platform/engine/sqlite/sqlite_statement.h"

namespace eng {

SqliteFailure SqliteConnection::Open(const std::string& name, int busyMs, int flags) {
    Close();
    PrepareSqlite();
    std::error_code absent;
    const auto bytes = std::filesystem::file_size(name, absent);
    fresh_ = name == ":memory:" || absent || bytes == 0;
    const bool plainPath = name != ":memory:" && !(flags & SQLITE_OPEN_URI);
    // Only a regular file is opened: SQLite would wait forever on a named pipe.
    if (const std::string kind = plainPath ? DataFileKindProblem(name) : ""; !kind.empty())
        return {SQLITE_CANTOPEN, kind};
    // Made for this user alone; its journals take the same permissions.
    if (plainPath && (flags & SQLITE_OPEN_CREATE) && absent) CreatePrivateFile(name);
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before Close, because a failed open usually still leaves a handle,
        // which holds the error text and must be closed.
        const SqliteFailure f = FailureOf(rc);
        Close();
        return f;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyMs);
    return {};
}

SqliteFailure SqliteConnection::SetUp(SqliteDurability durability, const Callback<SqliteFailure()>& makeTables) {
    const char* synchronous =
        durability == SqliteDurability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    const bool unsynced = fresh_ && durability == SqliteDurability::Full;
    if (unsynced)
        if (SqliteFailure f = Exec("PRAGMA synchronous=OFF")) return f;
    {
        // Step also returns a failed prepare's code, so one check covers both. The block finalises
        // the statement before makeTables runs.
        Statement s(*this, "PRAGMA journal_mode=WAL");
        const int rc = s.Step();
        if (rc != SQLITE_ROW) return FailureOf(rc);
        journalMode_ = s.Text(0);
    }
    // An existing file, or Normal durability, gets its level before makeTables writes anything;
    // only a fresh file at Full gets it afterwards.
    if (!unsynced)
        if (SqliteFailure f = Exec(synchronous)) return f;
    if (makeTables)
        if (SqliteFailure f = makeTables()) return f;
    if (unsynced)
        if (SqliteFailure f = Exec(synchronous)) return f;
    return {};
}

void SqliteConnection::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SqliteFailure SqliteConnection::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? SqliteFailure{} : FailureOf(rc);
}

SqliteFailure SqliteConnection::FailureOf(int rc) const {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // A full disk often comes back as an I/O error (growing the shared memory or the journal).
    const int sysErrno = db_ ? sqlite3_system_errno(db_) : 0;
    // Extended codes carry the primary code in the low byte: 778 (SQLITE_IOERR_WRITE) & 0xff is
    // 10, SQLITE_IOERR, which counts as full only with a matching errno.
    if ((rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && (sysErrno == ENOSPC || sysErrno == EDQUOT)))
        message = "the disk is full (" + message + ")";
    return {rc, message};
}

}  // namespace eng
