// Stored settings in SQLite (WAL mode). Each set is its own committed transaction, so a
// killed process loses nothing that was set. A file that is not a usable database is moved
// aside (settings.db.corrupt-<unix time>) and a fresh store is started.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/key_value_store.h"

namespace eng {

namespace {

void LogStore(LogLevel l, const std::string& msg) {
    if (Engine::Exists()) Engine::Get().log().Write(l, "STORE: " + msg);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

class SqliteStore final : public KeyValueStore {
public:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {
        if (!Open()) {
            MoveAside();
            if (!Open()) {
                LogStore(LogLevel::Error, "cannot open '" + path_ + "'; settings are kept in memory only");
                Close();
                sqlite3_open(":memory:", &db_);
                Prepare();
            }
        }
    }
    ~SqliteStore() override { Close(); }

    std::optional<int> FindInt(const std::string& k) const override {
        auto* s = Bind(select_, k);
        std::optional<int> r;
        if (s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER)
            r = static_cast<int>(sqlite3_column_int64(s, 0));
        if (s) sqlite3_reset(s);
        return r;
    }
    std::optional<std::string> FindString(const std::string& k) const override {
        auto* s = Bind(select_, k);
        std::optional<std::string> r;
        if (s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT)
            r = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        if (s) sqlite3_reset(s);
        return r;
    }
    void SetInt(const std::string& k, int v) override {
        auto* s = Bind(set_, k);
        if (!s) return;
        sqlite3_bind_int64(s, 2, v);
        Run(s, k);
    }
    void SetString(const std::string& k, const std::string& v) override {
        auto* s = Bind(set_, k);
        if (!s) return;
        sqlite3_bind_text(s, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        Run(s, k);
    }
    bool HasKey(const std::string& k) const override {
        auto* s = Bind(has_, k);
        const bool r = s && sqlite3_step(s) == SQLITE_ROW;
        if (s) sqlite3_reset(s);
        return r;
    }
    void DeleteKey(const std::string& k) override {
        if (auto* s = Bind(del_, k)) Run(s, k);
    }
    void DeleteAll() override { sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, nullptr); }

private:
    bool Open() {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            Close();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // The first statements touch the file header: a corrupt file fails here.
        const char* init =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value ANY) STRICT;";
        char* err = nullptr;
        if (sqlite3_exec(db_, init, nullptr, nullptr, &err) != SQLITE_OK || !Healthy()) {
            LogStore(LogLevel::Error, "'" + path_ + "' is not a usable settings store (" +
                                          (err ? err : sqlite3_errmsg(db_)) + ")");
            sqlite3_free(err);
            Close();
            return false;
        }
        Prepare();
        return true;
    }
    bool Healthy() {
        Statement s(db_, "PRAGMA quick_check");
        return s.get() && sqlite3_step(s.get()) == SQLITE_ROW &&
               std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))) == "ok";
    }
    void Prepare() {
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value ANY) STRICT;",
                     nullptr, nullptr, nullptr);
        // One statement each: the value's storage class tells integers from texts.
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key=?1", -1, &select_, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &set_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT 1 FROM kv WHERE key=?1", -1, &has_, nullptr);
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key=?1", -1, &del_, nullptr);
    }
    void Close() {
        for (sqlite3_stmt** s : {&select_, &set_, &has_, &del_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    void MoveAside() {
        namespace fs = std::filesystem;
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        const std::string aside = path_ + ".corrupt-" + std::to_string(stamp);
        std::error_code ec;
        fs::rename(path_, aside, ec);
        for (const char* ext : {"-wal", "-shm"}) fs::remove(path_ + ext, ec);
        LogStore(LogLevel::Error, "moved the unreadable settings file to '" + aside + "'; starting with fresh settings");
    }
    sqlite3_stmt* Bind(sqlite3_stmt* s, const std::string& k) const {
        if (!s) return nullptr;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        return s;
    }
    void Run(sqlite3_stmt* s, const std::string& k) {
        if (sqlite3_step(s) != SQLITE_DONE)
            LogStore(LogLevel::Error, "could not save '" + k + "': " + sqlite3_errmsg(db_));
        sqlite3_reset(s);
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt *select_ = nullptr, *set_ = nullptr, *has_ = nullptr, *del_ = nullptr;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace eng
