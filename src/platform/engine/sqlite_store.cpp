// Stored settings in SQLite: WAL mode with synchronous=FULL, so a committed set survives a
// killed process and a power cut. Every setting is also kept in memory: reads never touch the
// file and always see the latest set. Opening and what a file that cannot be opened means:
// settings_file.h; the tables: settings_tables.h; writing: settings_writer.h.
//
// A file that could not be opened at the start (for a reason that may pass: a full disk, a
// lock, no descriptors left) is tried again from Flush, paced by real time and never waiting
// for a lock, so no frame is held. The session's changes wait meanwhile; once the file opens
// they are applied over what it holds, in the order they were made (they are newer than
// anything in it: the data folder's lock keeps other games out), except that a counter
// keeps the larger value, and saved in one transaction.
#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/engine/key_value_store.h"
#include "platform/engine/settings_file.h"
#include "platform/engine/settings_log.h"
#include "platform/engine/settings_pool.h"
#include "platform/engine/settings_view.h"
#include "platform/engine/settings_writer.h"
#include "platform/engine/stored_value.h"

namespace eng {

namespace {

constexpr double kFirstRetrySeconds = 0.1;    // from the first frame to the first try to open again
constexpr double kLongestRetrySeconds = 2.0;  // the pause between tries doubles up to this
constexpr int kRetryBusyMs = 0;               // a try in play never waits for a lock
constexpr int kCloseRetryBusyMs = 500;        // the last try, on closing (ms)

class SqliteStore final : public KeyValueStore {
  public:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {
        file_.Open(view_, pool_.resource());
        writer_.KeepDetached(file_.retrying());
        // Room for the settings the game makes in play, beyond those just read.
        pool_.ReserveEntries<SettingsView>();
    }

    ~SqliteStore() override {
        if (file_.retrying() && writer_.waiting() > 0) Reopen(kCloseRetryBusyMs);
        writer_.SaveOnClose();
        file_.Close();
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
    std::optional<int64_t> FindWholeNumber(std::string_view k) const override {
        auto it = view_.find(k);
        return it == view_.end() ? std::nullopt : it->second.AsWholeNumber();
    }
    std::optional<std::string> FindString(std::string_view k) const override {
        auto it = view_.find(k);
        return it == view_.end() ? std::nullopt : it->second.AsText();
    }
    bool HasKey(std::string_view k) const override { return view_.find(k) != view_.end(); }

    void SetInt(std::string_view k, int v) override {
        SettingOf(view_, k).SetInt(v);
        Unreport(k);
        writer_.SetInt(k, v);
    }
    void SetCounter(std::string_view k, int v) override {
        SettingOf(view_, k).SetInt(v);
        Unreport(k);
        writer_.SetCounter(k, v);
    }
    void SetString(std::string_view k, std::string_view v) override {
        SettingOf(view_, k).SetText(v, pool_.resource());
        Unreport(k);
        writer_.SetText(k, v);
    }
    void DeleteKey(std::string_view k) override {
        if (auto it = view_.find(k); it != view_.end()) view_.erase(it);
        writer_.Delete(k);
    }
    void DeleteAll() override {
        view_.clear();
        writer_.DeleteAll();
    }
    void BeginBatch() override { writer_.BeginBatch(); }
    void EndBatch() override { writer_.EndBatch(); }
    void Flush(double now) override {
        if (file_.retrying()) {
            if (nextTry_ < 0.0) nextTry_ = now + kFirstRetrySeconds;
            if (now >= nextTry_) {
                pause_ = std::min(pause_ * 2.0, kLongestRetrySeconds);
                nextTry_ = now + pause_;
                Reopen(kRetryBusyMs);
            }
        }
        writer_.Flush();
    }

  private:
    // One more try to open a file that could not be opened at the start; on success the
    // session's changes are merged over what it holds and committed.
    void Reopen(int busyMs) {
        SettingsView fresh{pool_.resource()};
        if (!file_.Reopen(fresh, pool_.resource(), busyMs)) {
            if (!file_.retrying()) writer_.KeepDetached(false);
            return;
        }
        const size_t changes = writer_.waiting();
        const int kept = writer_.MergeInto(fresh, pool_.resource());
        view_.swap(fresh);
        reported_.clear();
        writer_.KeepDetached(false);
        writer_.Flush();
        LogStore(
            LogLevel::Warning,
            fmt::format("opened '{}' on try {}; merged this session's {} into the {} settings it holds{}", path_,
                        file_.tries(), changes == 1 ? "1 change" : std::to_string(changes) + " changes", view_.size(),
                        kept ? fmt::format(" ({} counters kept the file's larger value)", kept) : ""));
    }

    // A set value is read again as it is: its old value's report may be made again.
    void Unreport(std::string_view k) {
        if (auto it = reported_.find(k); it != reported_.end()) reported_.erase(it);
    }

    std::string path_;
    SettingsPool pool_;                    // before view_: outlives its nodes
    SettingsView view_{pool_.resource()};  // every setting, as the game last set it
    SettingsWriter writer_{path_};
    SettingsFile file_{path_, writer_};
    mutable std::set<std::string, std::less<>> reported_;  // keys whose unreadable value was reported
    double nextTry_ = -1.0;                                // real time of the next try to open; -1: not yet set
    double pause_ = kFirstRetrySeconds / 2.0;              // between two tries to open (s)
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace eng
