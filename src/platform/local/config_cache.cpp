/*
 * Keeps fetched configuration documents and the times of fetch attempts in a SQLite database. Each
 * public operation first calls Open, which sets up the connection and tables on first use, then
 * runs short prepared statements on it. When the database can't be used, reads come back empty and
 * writes do nothing, so callers carry on without a cache. Several failures leave their text in
 * problem_.
 */
#include "platform/local/config_cache.h"

#include <sqlite3.h>

#include "platform/engine/sqlite_setup.h"

namespace eng::local {

namespace {

// A prepared statement that is finalised when it goes.
class Statement {
  public:
    // A failed prepare leaves stmt_ null, which is what the bool test reports; finalising null
    // does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

ConfigCache::ConfigCache(std::string path) : path_(std::move(path)) {}

ConfigCache::~ConfigCache() {
    // Statements live only inside single calls, so none is still open on this connection here.
    if (db_) sqlite3_close(db_);
}

bool ConfigCache::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    problem_ = std::string("remote configuration cache: ") + (message ? message : "SQLite error");
    sqlite3_free(message);
    return false;
}

bool ConfigCache::Open() {
    // Opening is tried once per object: after a failure, later calls return false at once instead
    // of trying the disk again.
    if (tried_) return db_ != nullptr;
    tried_ = true;
    // Without a path the cache lives in memory and is lost when the connection closes.
    const std::string file = path_.empty() ? ":memory:" : path_;
    PrepareSqlite();
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message, so it
        // is read before the close.
        problem_ = "remote configuration cache " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Waits up to about 200 ms for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 200);
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=NORMAL;") ||
        !Exec("CREATE TABLE IF NOT EXISTS documents (source TEXT PRIMARY KEY, document TEXT NOT NULL, "
              "fetched_at INTEGER NOT NULL);") ||
        !Exec("CREATE TABLE IF NOT EXISTS attempts (at INTEGER NOT NULL);")) {
        // Clearing the handle makes later Open calls report failure and keeps the destructor from
        // closing it again.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

std::optional<ConfigCache::Entry> ConfigCache::Find(const std::string& key) {
    if (!Open()) return std::nullopt;
    Statement s(db_, "SELECT document, fetched_at FROM documents WHERE source = ?1;");
    if (!s) return std::nullopt;
    // Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite take its own
    // copy of the text.
    sqlite3_bind_text(s.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    Entry e;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    // The text is fetched before its byte count, so the count matches the UTF-8 form; using it
    // also keeps any embedded zero bytes.
    e.document.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
    e.fetchedAt = sqlite3_column_int64(s.get(), 1);
    return e;
}

void ConfigCache::Store(const std::string& key, const std::string& document, int64_t fetchedAt) {
    if (!Open()) return;
    // The source is the primary key, so storing a key again replaces its document and time.
    Statement s(db_, "INSERT OR REPLACE INTO documents (source, document, fetched_at) VALUES (?1, ?2, ?3);");
    if (!s) return;
    sqlite3_bind_text(s.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.get(), 2, document.c_str(), static_cast<int>(document.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.get(), 3, fetchedAt);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        problem_ = std::string("remote configuration cache: ") + sqlite3_errmsg(db_);
}

std::vector<int64_t> ConfigCache::AttemptsSince(int64_t since) {
    std::vector<int64_t> out;
    if (!Open()) return out;
    Statement s(db_, "SELECT at FROM attempts WHERE at >= ?1 ORDER BY at;");
    if (!s) return out;
    sqlite3_bind_int64(s.get(), 1, since);
    while (sqlite3_step(s.get()) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s.get(), 0));
    return out;
}

void ConfigCache::RecordAttempt(int64_t at, int64_t forgetBefore) {
    if (!Open()) return;
    {
        // The inner scope finalises the delete before the insert starts. With forgetBefore 1000, a
        // row at 999 goes and one at 1000 stays, matching the inclusive bound in AttemptsSince.
        Statement del(db_, "DELETE FROM attempts WHERE at < ?1;");
        if (del) {
            sqlite3_bind_int64(del.get(), 1, forgetBefore);
            sqlite3_step(del.get());
        }
    }
    // Runs even if the delete failed. The table has no unique key, so two attempts at the same
    // time count as two.
    Statement s(db_, "INSERT INTO attempts (at) VALUES (?1);");
    if (!s) return;
    sqlite3_bind_int64(s.get(), 1, at);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        problem_ = std::string("remote configuration cache: ") + sqlite3_errmsg(db_);
}

}  // namespace eng::local
