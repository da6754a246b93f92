// SettingsWriter: the settings store's writes to its file. A set is committed before it
// returns when the file is free. When it is not (a lock held by another connection, a full
// disk) the change waits in memory, and the writer tries again once a frame (Flush) without
// waiting, and on close for a bounded time. The changes that wait are committed together, in
// one transaction; a later change of a key replaces the one waiting before it. Changes made
// inside a batch (BeginBatch .. EndBatch, nested) wait until the outermost batch ends and are
// then committed in one transaction with whatever else waits. While no file is attached the
// changes are dropped, or, when the writer is told the file may open later (KeepDetached),
// they wait for it and are merged into what it holds (MergeInto). The first changes of a run
// take nothing from the heap: the last committed change's storage is reused.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/settings_tables.h"
#include "platform/engine/settings_view.h"
#include "platform/engine/sqlite/sqlite_connection.h"
#include "platform/engine/sqlite/sqlite_statement.h"

namespace eng {

class SettingsWriter {
  public:
    // `path` names the file in messages; it outlives the writer.
    explicit SettingsWriter(const std::string& path);
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Writes go to `db` (open for writing) from now on, deletes reaching `tables`' found
    // tables too; both outlive the writer's use of them (Detach).
    SqliteFailure Attach(SqliteConnection& db, const SettingsTables& tables);
    // Finalises the writer's statements; changes made from now on are kept in memory only.
    void Detach();

    // Changes made while no file is attached wait for one (`keep`) or are dropped.
    void KeepDetached(bool keep) { keepDetached_ = keep; }

    void SetInt(std::string_view key, int64_t value);
    // An integer that only ever rises: MergeInto keeps the larger of it and the file's.
    void SetCounter(std::string_view key, int64_t value);
    void SetText(std::string_view key, std::string_view text);
    void Delete(std::string_view key);
    void DeleteAll();
    void BeginBatch() { ++batches_; }
    // Commits what waits when the outermost batch ends.
    void EndBatch();
    // Tries once more to save changes that wait; never waits for the file.
    void Flush();
    // The changes that wait, applied in order over `view` (what a file that just opened holds;
    // texts on `memory`); a counter the file holds a larger value of keeps the file's, and its
    // change is dropped. Returns how many counters kept the file's value.
    int MergeInto(SettingsView& view, std::pmr::memory_resource* memory);
    size_t waiting() const { return waiting_.size(); }
    // Saves what waits, waiting for the file a bounded time, and says what could not be saved.
    void SaveOnClose();

  private:
    // A whole number set; a counter never goes backwards when the session merges into the file.
    void SetNumber(std::string_view key, int64_t value, bool counter);
    // A change the game made that is not in the file yet. The text keeps its storage when an
    // integer is set, for the next text.
    struct Change {
        enum class Kind { Set, Delete, DeleteAll };
        Kind kind = Kind::Set;
        std::string key;
        bool isText = false;   // the value set is `text`, else `number`
        bool counter = false;  // `number` only ever rises
        int64_t number = 0;
        std::string text;
    };

    Change Spare(Change::Kind kind, std::string_view key);
    void Queue(Change c);
    int Commit(int busyMs);
    int Apply(const Change& c);
    int Run(Statement& s);
    void Settle(int rc);

    const std::string& path_;
    SqliteConnection* db_ = nullptr;
    const SettingsTables* tables_ = nullptr;
    Statement begin_, commit_, rollback_;
    Statement set_, delete_, clear_;
    std::vector<Change> waiting_;  // not in the file yet, oldest first
    Change spare_;                 // the last change committed, its storage reused
    int batches_ = 0;              // batches open now
    bool keepDetached_ = false;    // changes wait while no file is attached
    bool troubled_ = false;        // changes are waiting and that was said
    std::string lastError_;        // why the last commit failed
};

}  // namespace eng
