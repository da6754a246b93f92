/*
 * Keeps documents and fetch times in two SQLite tables, one row per source in the first and one
 * row per fetch in the second. The methods that read or write go through Open, which connects and
 * makes the tables on its first call and afterwards only reports whether there is a connection.
 * Without one, reads come back empty and writes do nothing, so a caller sees a missing cache as an
 * empty one.
 */
#include "platform/local/config_cache.h"

#include "platform/engine/sqlite/sqlite_statement.h"

namespace eng::local {

namespace {

constexpr int kBusyMs = 200;  // lock wait of a statement (ms)

}  // namespace

ConfigCache::ConfigCache(std::string path) : path_(std::move(path)) {}

ConfigCache::~ConfigCache() = default;

bool ConfigCache::Open() {
    // One try per object: after a failure later calls return false at once, and no statement is
    // prepared.
    if (tried_) return static_cast<bool>(db_);
    tried_ = true;
    const std::string file = path_.empty() ? ":memory:" : path_;
    if (const SqliteFailure f = db_.Open(file, kBusyMs)) {
        problem_ = "remote configuration cache " + file + ": " + f.message;
        return false;
    }
    // A cache: what a power cut takes is fetched again.
    const SqliteFailure f = db_.SetUp(SqliteDurability::Normal, [this] {
        SqliteFailure made = db_.Exec(
            "CREATE TABLE IF NOT EXISTS documents (source TEXT PRIMARY KEY, document TEXT NOT NULL, "
            "fetched_at INTEGER NOT NULL);");
        // Runs only if the first table succeeded, so the failure returned is the first one met.
        if (!made) made = db_.Exec("CREATE TABLE IF NOT EXISTS attempts (at INTEGER NOT NULL);");
        return made;
    });
    if (f) {
        problem_ = "remote configuration cache: " + f.message;
        db_.Close();
        return false;
    }
    return true;
}

std::optional<ConfigCache::Entry> ConfigCache::Find(const std::string& key) {
    if (!Open()) return std::nullopt;
    Statement s(db_, "SELECT document, fetched_at FROM documents WHERE source = ?1;");
    if (!s) return std::nullopt;
    if (s.Bind(1, key).Step() != SQLITE_ROW) return std::nullopt;
    return Entry{s.Text(0), s.Int(1)};
}

void ConfigCache::Store(const std::string& key, const std::string& document, int64_t fetchedAt) {
    if (!Open()) return;
    Statement s(db_, "INSERT OR REPLACE INTO documents (source, document, fetched_at) VALUES (?1, ?2, ?3);");
    if (!s) return;
    if (s.Bind(1, key).Bind(2, document).Bind(3, fetchedAt).Step() != SQLITE_DONE)
        problem_ = std::string("remote configuration cache: ") + sqlite3_errmsg(db_.get());
}

std::vector<int64_t> ConfigCache::AttemptsSince(int64_t since) {
    std::vector<int64_t> out;
    if (!Open()) return out;
    // The column is not unique, so two fetches in the same second are two rows and both come back.
    Statement s(db_, "SELECT at FROM attempts WHERE at >= ?1 ORDER BY at;");
    if (!s) return out;
    s.Bind(1, since);
    while (s.Step() == SQLITE_ROW) out.push_back(s.Int(0));
    return out;
}

void ConfigCache::RecordAttempt(int64_t at, int64_t forgetBefore) {
    if (!Open()) return;
    {
        Statement del(db_, "DELETE FROM attempts WHERE at < ?1;");
        // With forgetBefore 1000, an attempt at 999 goes and one at 1000 stays. A failed delete
        // does not stop the insert below.
        if (del) del.Bind(1, forgetBefore).Step();
    }
    Statement s(db_, "INSERT INTO attempts (at) VALUES (?1);");
    if (!s) return;
    if (s.Bind(1, at).Step() != SQLITE_DONE)
        problem_ = std::string("remote configuration cache: ") + sqlite3_errmsg(db_.get());
}

}  // namespace eng::local
