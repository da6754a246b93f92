// SettingsTables: the tables of a settings file. The game's own is kv (key TEXT PRIMARY KEY,
// value ANY, STRICT). A kv table of another shape than the game's (other or extra columns,
// no STRICT) is renamed to kv_found_<unix time>[_N] in one transaction and a fresh kv table
// takes the writes. Found tables stay in the file and are read, under kv, at every start,
// with their values read as integers where that is unambiguous (see stored_value.h): nothing
// in them is lost, and nothing is guessed when they have no key and value columns.
#pragma once

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/settings_view.h"
#include "platform/engine/sqlite/sqlite_connection.h"

namespace eng {

class SettingsTables {
  public:
    // Makes kv the game's table: created when missing, a table of another shape renamed.
    SqliteFailure Prepare(SqliteConnection& db);
    // Reads every setting into `view` (texts on `memory`): the found tables, oldest first,
    // then kv over them. On failure `view` holds what was read before it.
    SqliteFailure Load(SqliteConnection& db, SettingsView& view, std::pmr::memory_resource* memory);
    // Says what Prepare renamed on this start, if anything; `path` names the file.
    void ReportFound(const std::string& path) const;
    // Forgets what was found and read.
    void Clear();

    // A delete reaches the found tables read under kv too; SQLite's result code.
    int DeleteFromFound(SqliteConnection& db, std::string_view key) const;
    int DeleteAllFromFound(SqliteConnection& db) const;

  private:
    SqliteFailure UniqueFoundName(SqliteConnection& db, std::string& name);

    // A kv table of another shape renamed on this start, for its report.
    struct Found {
        std::string name;
        std::string columns;
        bool keyAndValue = false;
        int rows = 0;
    };

    std::vector<std::string> layers_;  // found tables read under kv (deletes reach them)
    Found found_;
};

}  // namespace eng
