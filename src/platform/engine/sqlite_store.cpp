// Stored settings in SQLite: WAL mode with synchronous=FULL, so a committed set survives a
// killed process and a power cut. Every setting is also kept in memory: reads never touch the
// file and always see the latest set. Opening and what a file that cannot be opened means:
// settings_file.h; the tables: settings_tables.h; writing: settings_writer.h.
#include <fmt/format.h>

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

class SqliteStore final : public KeyValueStore {
  public:
    explicit SqliteStore(std::string path) : path_(std::move(path)) {
        file_.Open(view_, pool_.resource());
        // Room for the settings the game makes in play, beyond those just read.
        pool_.ReserveEntries<SettingsView>();
    }

    ~SqliteStore() override {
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
    void Flush() override { writer_.Flush(); }

  private:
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
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace eng
