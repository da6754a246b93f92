// SettingsWriter: the settings store's writes to its file. A set is committed before it
// returns when the file is free. When it is not (a lock held by another connection, a full
// disk) the change waits in memory, and the writer tries again once a frame (Flush) without
// waiting, and on close for a bounded time. The changes that wait are committed together, in
// one transaction; a later change of a key replaces the one waiting before it. The first
// changes of a run take nothing from the heap: the last committed change's storage is reused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/settings_tables.h"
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

    void SetInt(std::string_view key, int64_t value);
    void SetText(std::string_view key, std::string_view text);
    void Delete(std::string_view key);
    void DeleteAll();
    // Tries once more to save changes that wait; never waits for the file.
    void Flush();
    // Saves what waits, waiting for the file a bounded time, and says what could not be saved.
    void SaveOnClose();

  private:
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
    bool troubled_ = false;        // changes are waiting and that was said
    std::string lastError_;        // why the last commit failed
};

}  // namespace eng
