/*
 * Opens a SQLite connection on first demand and runs prepared statements on it. Constructing a
 * Statement calls SqliteDb::db(), which opens the file or falls back to memory, so callers need no
 * separate open step. Errors from both classes go through Problem and otherwise show only as
 * false, zero or empty results. A Statement keeps a reference to its SqliteDb and must be
 * destroyed before it, since sqlite3_close refuses while statements are unfinalised.
 */
#include "platform/local/sqlite_db.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/sqlite_setup.h"

namespace eng::local {

namespace {

// Extended codes carry the primary one in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
// is 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SqliteDb::SqliteDb(std::string path, std::string schema, std::string tag)
    : path_(std::move(path)), schema_(std::move(schema)), tag_(std::move(tag)) {}

SqliteDb::~SqliteDb() {
    if (db_) sqlite3_close(db_);
}

// Compares with the last text only: a statement failing the same way again and again logs one
// line, and a different problem in between lets it be logged again.
void SqliteDb::Problem(const std::string& what) {
    if (what == lastProblem_) return;
    lastProblem_ = what;
    if (Engine::Exists()) Engine::Get().log().Write(LogLevel::Warning, tag_ + " " + what);
}

// Uses db_ as it stands and does not open it, so db() has to have run first.
bool SqliteDb::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    Problem(path_ + ": " + (message ? message : sqlite3_errstr(rc)));
    sqlite3_free(message);
    return false;
}

// Opens `file` and makes the tables; false with the connection closed when that fails.
bool SqliteDb::OpenFile(const std::string& file) {
    PrepareSqlite();
    // A file made now holds nothing to lose: its tables are made without waiting for the disk
    // (a first start would otherwise sync a handful of times before the first frame). A
    // set-up cut short by a power loss leaves a file that is set aside below and made again.
    std::error_code absent;
    const auto bytes = std::filesystem::file_size(file, absent);
    const bool fresh = file == ":memory:" || absent || bytes == 0;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message, so it
        // is read before the close.
        Problem(file + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open"));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 100);
    char* message = nullptr;
    const std::string setup =
        fresh ? "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; " + schema_ + " PRAGMA synchronous=FULL;"
              : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; " + schema_;
    // SQLite reads the file lazily, so damage shows up here and not in sqlite3_open_v2.
    const int rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    const std::string why = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    sqlite3_close(db_);
    db_ = nullptr;
    if (IsCorruption(rc) && file == path_) {
        // Set the damaged file aside, with its journal files, and start a fresh one.
        const std::string aside = path_ + ".corrupt-" + std::to_string(SystemSeconds());
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        // The log must move too, or the new database would start beside the old one's: "a.db-wal"
        // becomes "a.db.corrupt-<time>-wal".
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(path_ + suffix, aside + suffix, ec);
        Problem(path_ + ": " + why + "; set aside as " + aside + ", starting afresh");
        return OpenFile(path_);
    }
    Problem(file + ": " + why);
    return false;
}

sqlite3* SqliteDb::db() {
    if (db_) return db_;
    if (!path_.empty() && OpenFile(path_)) return db_;
    if (!path_.empty()) Problem(path_ + " cannot be used; kept in memory for this run");
    const std::string keepPath = path_;
    // Emptied so that OpenFile cannot take the memory database for the file on disk, then restored
    // so later messages still name the file. With db_ set, the file is not tried again.
    path_.clear();
    OpenFile(":memory:");
    path_ = keepPath;
    return db_;
}

// After a failed prepare stmt_ is null and every method does nothing: Bind is skipped, Row and
// Done return false, Int gives 0 and Text an empty string.
Statement::Statement(SqliteDb& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.db(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        db_.Problem(db_.path() + ": " + sqlite3_errmsg(db.db()));
        stmt_ = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the view may end after this call. Parameters
// count from 1, columns from 0.
Statement& Statement::Bind(int index, std::string_view text) {
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

// False means either the end or an error, and only the log tells them apart.
bool Statement::Row() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) db_.Problem(db_.path() + ": " + sqlite3_errmsg(db_.db()));
    return false;
}

bool Statement::Done() {
    if (!stmt_) return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE) return true;
    db_.Problem(db_.path() + ": " + sqlite3_errmsg(db_.db()));
    return false;
}

int64_t Statement::Int(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

std::string Statement::Text(int column) const {
    if (!stmt_) return {};
    // Must come before sqlite3_column_bytes, which then gives the length of this UTF-8 form. A
    // NULL column yields a null pointer, hence an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

}  // namespace eng::local
