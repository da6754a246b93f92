#include "platform/engine/settings_writer.h"

#include <fmt/format.h>

#include "platform/engine/settings_log.h"
#include "platform/engine/settings_pool.h"

namespace eng {

namespace {

constexpr int kSetBusyMs = 2;         // longest a set waits for another connection's lock (ms)
constexpr int kCloseBusyMs = 2000;    // how long closing waits to save changes still waiting (ms)
constexpr size_t kWaitingAhead = 16;  // changes that can wait for a busy file before the list grows

std::string Changes(size_t n) { return n == 1 ? "1 change" : std::to_string(n) + " changes"; }

}  // namespace

SettingsWriter::SettingsWriter(const std::string& path) : path_(path) {
    // Room for the changes the game makes in play.
    spare_.key.reserve(SettingsPool::kRoomChars);
    spare_.text.reserve(SettingsPool::kRoomChars);
    waiting_.reserve(kWaitingAhead);
}

SqliteFailure SettingsWriter::Attach(SqliteConnection& db, const SettingsTables& tables) {
    Detach();
    for (auto [statement, sql] :
         {std::pair{&set_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
          std::pair{&delete_, "DELETE FROM kv WHERE key=?1"}, std::pair{&clear_, "DELETE FROM kv"},
          std::pair{&begin_, "BEGIN IMMEDIATE"}, std::pair{&commit_, "COMMIT"}, std::pair{&rollback_, "ROLLBACK"}})
        if (const int rc = statement->Prepare(db, sql); rc != SQLITE_OK) {
            const SqliteFailure f = db.FailureOf(rc);
            Detach();
            return f;
        }
    db_ = &db;
    tables_ = &tables;
    return {};
}

void SettingsWriter::Detach() {
    for (Statement* s : {&set_, &delete_, &clear_, &begin_, &commit_, &rollback_}) s->Finalize();
    db_ = nullptr;
    tables_ = nullptr;
}

void SettingsWriter::SetInt(std::string_view key, int64_t value) { SetNumber(key, value, false); }

void SettingsWriter::SetCounter(std::string_view key, int64_t value) { SetNumber(key, value, true); }

void SettingsWriter::SetNumber(std::string_view key, int64_t value, bool counter) {
    Change c = Spare(Change::Kind::Set, key);
    c.isText = false;
    c.counter = counter;
    c.number = value;
    Queue(std::move(c));
}

void SettingsWriter::SetText(std::string_view key, std::string_view text) {
    Change c = Spare(Change::Kind::Set, key);
    c.isText = true;
    c.counter = false;
    c.text.assign(text);
    Queue(std::move(c));
}

void SettingsWriter::Delete(std::string_view key) { Queue(Spare(Change::Kind::Delete, key)); }

void SettingsWriter::DeleteAll() { Queue(Spare(Change::Kind::DeleteAll, {})); }

void SettingsWriter::EndBatch() {
    if (batches_ > 0 && --batches_ == 0 && db_ && !waiting_.empty()) Settle(Commit(troubled_ ? 0 : kSetBusyMs));
}

void SettingsWriter::Flush() {
    // A batch open across frames is still one action: it is committed when it ends.
    if (!waiting_.empty() && db_ && batches_ == 0) Settle(Commit(0));
}

int SettingsWriter::MergeInto(SettingsView& view, std::pmr::memory_resource* memory) {
    int kept = 0;
    std::erase_if(waiting_, [&](const Change& c) {
        switch (c.kind) {
            case Change::Kind::DeleteAll:
                view.clear();
                return false;
            case Change::Kind::Delete:
                if (auto it = view.find(std::string_view(c.key)); it != view.end()) view.erase(it);
                return false;
            case Change::Kind::Set:
                break;
        }
        StoredValue& v = SettingOf(view, std::string_view(c.key));
        if (c.isText) {
            v.SetText(c.text, memory);
            return false;
        }
        if (c.counter) {
            const std::optional<int> stored = v.AsInt();
            if (stored && *stored > c.number) {
                v.SetInt(*stored);  // the file's value, now as the game's own kind
                ++kept;
                return true;
            }
        }
        v.SetInt(c.number);
        return false;
    });
    return kept;
}

void SettingsWriter::SaveOnClose() {
    if (waiting_.empty()) return;
    batches_ = 0;
    int rc = SQLITE_CANTOPEN;
    if (db_)
        rc = Commit(kCloseBusyMs);
    else
        lastError_ = "the file never opened";
    if (rc != SQLITE_OK) {
        std::string keys;
        for (const Change& c : waiting_)
            keys +=
                (keys.empty() ? "" : ", ") + (c.kind == Change::Kind::DeleteAll ? "(all deleted)" : "'" + c.key + "'");
        LogStore(LogLevel::Error, fmt::format("could not save {} to '{}' before closing ({}): {}; "
                                              "the file keeps the values saved before",
                                              Changes(waiting_.size()), path_, lastError_, keys));
    } else if (troubled_) {
        LogStore(LogLevel::Log, "saved the changes that waited, on closing");
    }
}

// A change made in the storage of the last one committed, so that a set of a long key or
// text does not allocate each time.
SettingsWriter::Change SettingsWriter::Spare(Change::Kind kind, std::string_view key) {
    Change c = std::move(spare_);
    c.kind = kind;
    c.key.assign(key);
    return c;
}

void SettingsWriter::Queue(Change c) {
    if (!db_ && !keepDetached_) return;  // running on a copy: memory only, as said at the start
    if (c.kind == Change::Kind::DeleteAll)
        waiting_.clear();
    else
        std::erase_if(waiting_, [&](const Change& w) { return w.kind != Change::Kind::DeleteAll && w.key == c.key; });
    waiting_.push_back(std::move(c));
    if (!db_ || batches_ > 0) return;  // the file opens later, or the batch ends later
    // Once the store is known to be busy a set does not wait at all.
    Settle(Commit(troubled_ ? 0 : kSetBusyMs));
}

// Commits every waiting change in one transaction; SQLite's result code.
int SettingsWriter::Commit(int busyMs) {
    if (waiting_.empty() || !db_) return SQLITE_OK;
    db_->SetBusyTimeout(busyMs);
    int rc = Run(begin_);
    for (const Change& c : waiting_) {
        if (rc != SQLITE_OK) break;
        rc = Apply(c);
    }
    if (rc == SQLITE_OK) rc = Run(commit_);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_->get());
        if (!sqlite3_get_autocommit(db_->get())) Run(rollback_);
        return rc;
    }
    spare_ = std::move(waiting_.back());
    waiting_.clear();
    return SQLITE_OK;
}

int SettingsWriter::Apply(const Change& c) {
    switch (c.kind) {
        case Change::Kind::Set:
            set_.Reset();
            set_.Bind(1, c.key);
            if (c.isText)
                set_.Bind(2, c.text);
            else
                set_.Bind(2, c.number);
            return Run(set_);
        case Change::Kind::Delete: {
            delete_.Reset();
            delete_.Bind(1, c.key);
            const int rc = Run(delete_);
            return rc == SQLITE_OK ? tables_->DeleteFromFound(*db_, c.key) : rc;
        }
        case Change::Kind::DeleteAll: {
            clear_.Reset();
            const int rc = Run(clear_);
            return rc == SQLITE_OK ? tables_->DeleteAllFromFound(*db_) : rc;
        }
    }
    return SQLITE_MISUSE;
}

// Runs a statement that returns no rows and makes it ready for the next run.
int SettingsWriter::Run(Statement& s) {
    const int rc = s.Step();
    s.Reset();
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_->get());
}

// Says once when changes start to wait, and once when they are saved.
void SettingsWriter::Settle(int rc) {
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

}  // namespace eng
