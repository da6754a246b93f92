// Stored settings in SQLite: WAL mode with synchronous=FULL, so a committed set survives a
// killed process and a power cut. Every setting is also kept in memory: reads never touch the
// file and always see the latest set.
//
// Opening: only a file SQLite reports as no database or malformed is set aside (under a name
// of its own, settings.db.corrupt-<unix time>[-N], with its -wal and -shm) and a fresh store
// is started. Any other failure (a lock, a full disk, no descriptors left) is tried again a
// few times; if the file still cannot be opened for writing the game goes on with an
// in-memory copy of what could be read, says so once, and leaves the file as it is.
//
// A kv table of another shape than the game's (other or extra columns, no STRICT) is
// renamed to kv_found_<unix time>[_N] in one transaction and a fresh kv table takes the
// writes. Found tables stay in the file and are read, under kv, at every start, with their
// values read as integers where that is unambiguous (see stored_value.h): nothing in them is
// lost, and nothing is guessed when they have no key and value columns.
//
// Writing: a set is committed before it returns when the file is free. When it is not (a
// lock held by another connection, a full disk) the change waits in memory, and the store
// tries again once a frame (Flush) without waiting, and on close for a bounded time.
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory_resource>
#include <set>
#include <string_view>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/settings_pool.h"
#include "platform/engine/sqlite_setup.h"
#include "platform/engine/stored_value.h"

namespace eng {

namespace {

constexpr int kSetBusyMs = 2;         // longest a set waits for another connection's lock (ms)
constexpr int kOpenBusyMs = 100;      // lock wait of one attempt to open (ms)
constexpr int kOpenTries = 3;         // attempts to open for writing before running on a copy
constexpr int kOpenPauseMs = 50;      // pause between two attempts (ms)
constexpr int kCloseBusyMs = 2000;    // how long closing waits to save changes still waiting (ms)
constexpr size_t kWaitingAhead = 16;  // changes that can wait for a busy file before the list grows

constexpr const char* kCreateTable = "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT";
constexpr const char* kFoundPrefix = "kv_found_";

void LogStore(LogLevel l, const std::string& msg) {
    if (Engine::Exists()) Engine::Get().log().Write(l, "STORE: " + msg);
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

long long UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A file: URI for SQLite (characters other than letters, digits and -._~/ percent-encoded).
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("-._~/", c))
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + query;
}

// A report of SQLite's on one line of a sensible length.
std::string OneLine(std::string text) {
    constexpr size_t kLongest = 160;  // characters kept
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

std::string Changes(size_t n) { return n == 1 ? "1 change" : std::to_string(n) + " changes"; }

// An SQLite result code and what it means here.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
    explicit operator bool() const { return code != SQLITE_OK; }
};

Failure FailureOf(sqlite3* db, int rc) { return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)}; }

class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) { rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return s_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return rc_ == SQLITE_OK ? sqlite3_step(s_) : rc_; }
    std::string Text(int col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : "";
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

// What a table looks like, as far as the store cares.
struct TableShape {
    bool exists = false;
    bool own = false;          // exactly the game's table
    bool keyAndValue = false;  // it has columns named key and value to read
    std::string columns;       // for messages: "key TEXT, value TEXT"
};

Failure ReadShape(sqlite3* db, const std::string& table, TableShape& shape) {
    shape = {};
    bool strict = false;
    {
        Statement s(db, "PRAGMA table_list(" + Quoted(table) + ")");
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW)
            if (s.Text(0) == "main") {
                shape.exists = true;
                strict = sqlite3_column_int(s.get(), 5) != 0 && s.Text(2) == "table";
            }
        if (rc != SQLITE_DONE) return FailureOf(db, rc);
    }
    if (!shape.exists) return {};
    Statement s(db, "PRAGMA table_xinfo(" + Quoted(table) + ")");
    bool key = false, value = false, exact = true;
    int count = 0, rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const std::string name = s.Text(1), type = s.Text(2);
        const int pk = sqlite3_column_int(s.get(), 5);
        if (!shape.columns.empty()) shape.columns += ", ";
        shape.columns += type.empty() ? name : name + " " + type;
        key = key || name == "key";
        value = value || name == "value";
        ++count;
        if (count == 1) exact = exact && name == "key" && type == "TEXT" && pk == 1;
        if (count == 2) exact = exact && name == "value" && type == "ANY" && pk == 0;
    }
    if (rc != SQLITE_DONE) return FailureOf(db, rc);
    shape.keyAndValue = key && value;
    shape.own = strict && exact && count == 2;
    if (!strict) shape.columns += "; not STRICT";
    return {};
}

// A change the game made that is not in the file yet. The text keeps its storage when an
// integer is set, for the next text.
struct Change {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;
    bool isText = false;  // the value set is `text`, else `number`
    int64_t number = 0;
    std::string text;
};

class SqliteStore final : public KeyValueStore {
  public:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {
        Open();
        // Room for the settings and changes the game makes in play, beyond those just read.
        pool_.ReserveEntries<View>();
        spare_.key.reserve(SettingsPool::kRoomChars);
        spare_.text.reserve(SettingsPool::kRoomChars);
        waiting_.reserve(kWaitingAhead);
    }

    ~SqliteStore() override {
        if (!waiting_.empty()) {
            const int rc = Commit(kCloseBusyMs);
            if (rc != SQLITE_OK) {
                std::string keys;
                for (const Change& c : waiting_)
                    keys += (keys.empty() ? "" : ", ") +
                            (c.kind == Change::Kind::DeleteAll ? "(all deleted)" : "'" + c.key + "'");
                LogStore(LogLevel::Error, fmt::format("could not save {} to '{}' before closing ({}): {}; "
                                                      "the file keeps the values saved before",
                                                      Changes(waiting_.size()), path_, lastError_, keys));
            } else if (troubled_) {
                LogStore(LogLevel::Log, "saved the changes that waited, on closing");
            }
        }
        Close();
    }

    std::optional<int> FindInt(std::string_view k) const override {
        auto it = view_.find(k);
        if (it == view_.end()) return std::nullopt;
        std::string problem;
        std::optional<int> v = it->second.AsInt(&problem);
        if (!v && !problem.empty() && reported_.emplace(k).second)
            LogStore(LogLevel::Warning,
                     fmt::format("'{}' in '{}' {}; the game reads it as not set", k, path_, problem));
        return v;
    }
    std::optional<std::string> FindString(std::string_view k) const override {
        auto it = view_.find(k);
        return it == view_.end() ? std::nullopt : it->second.AsText();
    }
    bool HasKey(std::string_view k) const override { return view_.find(k) != view_.end(); }

    void SetInt(std::string_view k, int v) override {
        Entry(k).SetInt(v);
        Unreport(k);
        Change c = Spare(Change::Kind::Set, k);
        c.isText = false;
        c.number = v;
        Queue(std::move(c));
    }
    void SetString(std::string_view k, std::string_view v) override {
        Entry(k).SetText(v, pool_.resource());
        Unreport(k);
        Change c = Spare(Change::Kind::Set, k);
        c.isText = true;
        c.text.assign(v);
        Queue(std::move(c));
    }
    void DeleteKey(std::string_view k) override {
        if (auto it = view_.find(k); it != view_.end()) view_.erase(it);
        Queue(Spare(Change::Kind::Delete, k));
    }
    void DeleteAll() override {
        view_.clear();
        Queue(Spare(Change::Kind::DeleteAll, {}));
    }
    void Flush() override {
        if (!waiting_.empty()) Settle(Commit(0));
    }

  private:
    using View = std::pmr::map<std::pmr::string, StoredValue, std::less<>>;

    // ---- opening ------------------------------------------------------------------------

    void Open() {
        Failure f, first;
        int tries = 0;
        while (true) {
            ++tries;
            f = OpenForWriting();
            if (tries == 1) first = f;
            if (!f || IsCorruption(f.code) || tries == kOpenTries) break;
            sqlite3_sleep(kOpenPauseMs);
        }
        if (f && IsCorruption(f.code)) {
            Close();
            std::string aside, error;
            if (!SetAside(aside, error)) {
                RunOnCopy(f, "it is no usable database and cannot be set aside (" + error + ")");
                return;
            }
            const Failure fresh = OpenForWriting();
            if (fresh) {
                RunOnCopy(fresh,
                          "it was set aside as '" + aside + "' (" + f.message + ") and a fresh one cannot be made");
                return;
            }
            LogStore(LogLevel::Error, fmt::format("'{}' is no readable settings database ({}); kept it as '{}' and "
                                                  "started with fresh settings",
                                                  path_, f.message, aside));
            return;
        }
        if (f) {
            RunOnCopy(f, fmt::format("{}; tried {} times", f.message, tries));
            return;
        }
        if (tries > 1)
            LogStore(LogLevel::Warning, fmt::format("opened '{}' on try {} (before: {})", path_, tries, first.message));
        ReportFoundTable();
    }

    Failure OpenForWriting() {
        Close();
        PrepareSqlite();
        // A file made now holds no setting yet: its table is made without waiting for the disk
        // (a first start would otherwise sync several times before the first frame); every set
        // after it is committed with synchronous=FULL.
        std::error_code absent;
        const auto bytes = std::filesystem::file_size(path_, absent);
        const bool fresh = absent || bytes == 0;
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return FailureOf(db_, rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kOpenBusyMs);
        if (fresh)
            if (Failure f = Run("PRAGMA synchronous=OFF")) return f;
        // The first statement that reads the file header: a file that is no database fails here.
        std::string mode;
        {
            Statement s(db_, "PRAGMA journal_mode=WAL");
            if ((rc = s.Step()) != SQLITE_ROW) return FailureOf(db_, rc);
            mode = s.Text(0);
        }
        if (sqlite3_db_readonly(db_, "main") == 1) return {SQLITE_READONLY, "the file can only be read"};
        if (!fresh)
            if (Failure f = Run("PRAGMA synchronous=FULL")) return f;
        if (Failure f = CheckIntegrity()) return f;
        if (Failure f = PrepareTable()) return f;
        if (fresh)
            if (Failure f = Run("PRAGMA synchronous=FULL")) return f;
        if (Failure f = Load()) return f;
        for (auto [stmt, sql] : {std::pair{&set_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
                                 std::pair{&del_, "DELETE FROM kv WHERE key=?1"}, std::pair{&clear_, "DELETE FROM kv"}})
            if ((rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr)) != SQLITE_OK) return FailureOf(db_, rc);
        if (mode != "wal")
            LogStore(LogLevel::Warning, fmt::format("'{}' runs in {} journal mode, not WAL", path_, mode));
        return {};
    }

    Failure CheckIntegrity() {
        Statement s(db_, "PRAGMA quick_check");
        const int rc = s.Step();
        if (rc != SQLITE_ROW) return FailureOf(db_, rc);
        if (s.Text(0) != "ok") return {SQLITE_CORRUPT, "malformed: " + OneLine(s.Text(0))};
        return {};
    }

    // Makes kv the game's table: created when missing, a table of another shape renamed.
    Failure PrepareTable() {
        TableShape shape;
        if (Failure f = ReadShape(db_, "kv", shape)) return f;
        if (!shape.exists) return Run(kCreateTable);
        if (shape.own) return {};
        std::string name;
        if (Failure f = UniqueFoundName(name)) return f;
        Failure f = Run("BEGIN IMMEDIATE");
        if (!f) f = Run("ALTER TABLE kv RENAME TO " + Quoted(name));
        if (!f) f = Run(kCreateTable);
        if (!f) f = Run("COMMIT");
        if (f) {
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return f;
        }
        found_ = {name, shape.columns, shape.keyAndValue};
        return {};
    }

    Failure UniqueFoundName(std::string& name) {
        const std::string base = kFoundPrefix + std::to_string(UnixSeconds());
        for (int n = 0;; ++n) {
            name = n ? base + "_" + std::to_string(n) : base;
            TableShape s;
            if (Failure f = ReadShape(db_, name, s)) return f;
            if (!s.exists) return {};
        }
    }

    // Reads every setting into memory: the found tables, oldest first, then kv over them.
    Failure Load() {
        view_.clear();
        layers_.clear();
        std::vector<std::string> tables;
        {
            Statement s(db_, std::string("SELECT name FROM sqlite_schema WHERE type='table' AND "
                                         "name GLOB '") +
                                 kFoundPrefix + "*' ORDER BY name");
            int rc;
            while ((rc = s.Step()) == SQLITE_ROW) tables.push_back(s.Text(0));
            if (rc != SQLITE_DONE) return FailureOf(db_, rc);
        }
        tables.push_back("kv");
        for (const std::string& t : tables) {
            TableShape shape;
            if (Failure f = ReadShape(db_, t, shape)) return f;
            if (!shape.exists || !shape.keyAndValue) continue;
            const bool loose = !shape.own;
            if (t != "kv") layers_.push_back(t);
            Statement s(db_, "SELECT \"key\", \"value\" FROM " + Quoted(t));
            int rc, rows = 0;
            while ((rc = s.Step()) == SQLITE_ROW) {
                if (sqlite3_column_type(s.get(), 0) == SQLITE_NULL) continue;
                Entry(s.Text(0)) = Read(s.get(), loose);
                ++rows;
            }
            if (rc != SQLITE_DONE) return FailureOf(db_, rc);
            if (t == found_.name) found_.rows = rows;
        }
        return {};
    }

    StoredValue Read(sqlite3_stmt* s, bool loose) {
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_INTEGER:
                return StoredValue::Int(sqlite3_column_int64(s, 1), loose);
            case SQLITE_FLOAT:
                return StoredValue::Real(sqlite3_column_double(s, 1), loose);
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                return StoredValue::Text(std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(s, 1))), loose,
                                         pool_.resource());
            }
            default:
                return StoredValue::Other(loose);
        }
    }

    void ReportFoundTable() {
        if (found_.name.empty()) return;
        if (found_.keyAndValue)
            LogStore(LogLevel::Warning, fmt::format("table kv in '{}' is not the one this game writes ({}); kept it as "
                                                    "table {}, read {} settings from it, and new settings go to a "
                                                    "fresh kv table",
                                                    path_, found_.columns, found_.name, found_.rows));
        else
            LogStore(LogLevel::Warning, fmt::format("table kv in '{}' is not the one this game writes ({}) and has no "
                                                    "key and value columns to read; kept it untouched as table {}, and "
                                                    "settings start afresh in a new kv table",
                                                    path_, found_.columns, found_.name));
    }

    // Moves the database (and its -wal and -shm) to a name no earlier copy has.
    bool SetAside(std::string& aside, std::string& error) {
        namespace fs = std::filesystem;
        const std::string base = path_ + ".corrupt-" + std::to_string(UnixSeconds());
        std::error_code ec;
        for (int n = 0; n < 10000; ++n) {
            aside = n ? base + "-" + std::to_string(n) : base;
            if (fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec)) continue;
            if (!MoveWithoutReplacing(path_, aside, error)) {
                if (error.empty()) continue;  // taken
                return false;
            }
            for (const char* ext : {"-wal", "-shm"})
                if (fs::exists(path_ + ext, ec)) MoveWithoutReplacing(path_ + ext, aside + ext, error);
            error.clear();
            return true;
        }
        error = "every name is taken";
        return false;
    }

    // False with an empty error when `to` exists already.
    static bool MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& error) {
        error.clear();
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) return false;
        if (errno != EINVAL && errno != ENOSYS) {
            error = std::strerror(errno);
            return false;
        }
        // A file system without RENAME_NOREPLACE: a hard link fails when the name is taken.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        if (errno == EEXIST) return false;
        error = std::strerror(errno);
        return false;
    }

    // The file cannot be opened for writing: read what can be read into memory and go on
    // without ever writing to the file.
    void RunOnCopy(const Failure& why, const std::string& what) {
        Close();
        view_.clear();
        layers_.clear();
        found_ = {};
        std::string how;
        Failure r = ReadCopy(path_, SQLITE_OPEN_READONLY);
        if (r && !std::filesystem::exists(path_)) {
            // nothing to read
        } else if (r) {
            // Locked for itself by another program: the file as last checkpointed.
            const Failure unlocked = ReadCopy(FileUri(path_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            if (!unlocked) {
                r = {};
                how = " (read without locking, so it may miss the latest changes)";
            }
        }
        Close();
        const std::string copy =
            r ? fmt::format("settings in memory only (the file cannot be read either: {})", r.message)
              : fmt::format("an in-memory copy of the {} settings it could read{}", view_.size(), how);
        LogStore(LogLevel::Error, fmt::format("cannot open '{}' for writing ({}); the game goes on with {}; nothing "
                                              "is saved this session and the file is left as it is",
                                              path_, what.empty() ? why.message : what, copy));
    }

    Failure ReadCopy(const std::string& name, int flags) {
        Close();
        PrepareSqlite();
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) return FailureOf(db_, rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kOpenBusyMs);
        Failure f = Load();
        if (f) view_.clear();
        Close();
        return f;
    }

    // ---- writing ------------------------------------------------------------------------

    void Queue(Change c) {
        if (!set_) return;  // running on a copy: memory only, as said at the start
        if (c.kind == Change::Kind::DeleteAll)
            waiting_.clear();
        else
            std::erase_if(waiting_,
                          [&](const Change& w) { return w.kind != Change::Kind::DeleteAll && w.key == c.key; });
        waiting_.push_back(std::move(c));
        // Once the store is known to be busy a set does not wait at all.
        Settle(Commit(troubled_ ? 0 : kSetBusyMs));
    }

    // The setting of key, made when it is new (its node, key and text on the pool).
    StoredValue& Entry(std::string_view k) {
        auto it = view_.lower_bound(k);
        if (it == view_.end() || it->first != k)
            it = view_.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(k), std::forward_as_tuple());
        return it->second;
    }

    // A set value is read again as it is: its old value's report may be made again.
    void Unreport(std::string_view k) {
        if (auto it = reported_.find(k); it != reported_.end()) reported_.erase(it);
    }

    // A change made in the storage of the last one committed, so that a set of a long key or
    // text does not allocate each time.
    Change Spare(Change::Kind kind, std::string_view key) {
        Change c = std::move(spare_);
        c.kind = kind;
        c.key.assign(key);
        return c;
    }

    // Commits every waiting change in one transaction; SQLite's result code.
    int Commit(int busyMs) {
        if (waiting_.empty() || !db_) return SQLITE_OK;
        sqlite3_busy_timeout(db_, busyMs);
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const Change& c : waiting_) {
            if (rc != SQLITE_OK) break;
            rc = Apply(c);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
        spare_ = std::move(waiting_.back());
        waiting_.clear();
        return SQLITE_OK;
    }

    int Apply(const Change& c) {
        switch (c.kind) {
            case Change::Kind::Set:
                sqlite3_reset(set_);
                sqlite3_bind_text(set_, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
                if (c.isText)
                    sqlite3_bind_text(set_, 2, c.text.data(), static_cast<int>(c.text.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_int64(set_, 2, c.number);
                return Done(set_);
            case Change::Kind::Delete: {
                sqlite3_reset(del_);
                sqlite3_bind_text(del_, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
                int rc = Done(del_);
                for (const std::string& t : layers_) {
                    if (rc != SQLITE_OK) break;
                    Statement s(db_, "DELETE FROM " + Quoted(t) + " WHERE \"key\"=?1");
                    sqlite3_bind_text(s.get(), 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
                    rc = s.Step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
                }
                return rc;
            }
            case Change::Kind::DeleteAll: {
                sqlite3_reset(clear_);
                int rc = Done(clear_);
                for (const std::string& t : layers_)
                    if (rc == SQLITE_OK)
                        rc = sqlite3_exec(db_, ("DELETE FROM " + Quoted(t)).c_str(), nullptr, nullptr, nullptr);
                return rc;
            }
        }
        return SQLITE_MISUSE;
    }

    int Done(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }

    // Says once when changes start to wait, and once when they are saved.
    void Settle(int rc) {
        if (rc == SQLITE_OK) {
            if (troubled_) LogStore(LogLevel::Log, fmt::format("saved the changes that waited to '{}'", path_));
            troubled_ = false;
            return;
        }
        if (troubled_) return;
        troubled_ = true;
        LogStore(LogLevel::Warning, fmt::format("cannot save to '{}' now ({}); the changes wait in memory and are "
                                                "tried again every frame",
                                                path_, lastError_));
    }

    Failure Run(const std::string& sql) {
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? Failure{} : FailureOf(db_, rc);
    }

    void Close() {
        for (sqlite3_stmt** s : {&set_, &del_, &clear_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    // A kv table of another shape renamed on this start, for its report.
    struct Found {
        std::string name;
        std::string columns;
        bool keyAndValue = false;
        int rows = 0;
    };

    std::string path_;
    SettingsPool pool_;  // before view_: outlives its nodes
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    View view_{pool_.resource()};      // every setting, as the game last set it
    std::vector<std::string> layers_;  // found tables read under kv (deletes reach them)
    Found found_;
    std::vector<Change> waiting_;                          // not in the file yet, oldest first
    Change spare_;                                         // the last change committed, its storage reused
    bool troubled_ = false;                                // changes are waiting and that was said
    std::string lastError_;                                // why the last commit failed
    mutable std::set<std::string, std::less<>> reported_;  // keys whose unreadable value was reported
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace eng
