// SettingsFile: opening the settings store's SQLite file, and what happens when it cannot be
// opened. Only a file SQLite reports as no database or malformed is set aside (see
// damaged_file.h: settings.db.corrupt-<unix time>[-N], with its -wal and -shm) and a fresh
// store is started. Any other failure (a lock, a full disk, no descriptors left) is tried
// again a few times; if the file still cannot be opened for writing the game goes on with an
// in-memory copy of what could be read, says so once, and leaves the file as it is for now:
// the file is then `retrying`, and Reopen, which never waits for a lock, tries again.
#pragma once

#include <memory_resource>
#include <string>

#include "platform/engine/settings_tables.h"
#include "platform/engine/settings_view.h"
#include "platform/engine/settings_writer.h"
#include "platform/engine/sqlite/sqlite_connection.h"

namespace eng {

class SettingsFile {
  public:
    // `path` and `writer` outlive the file.
    SettingsFile(const std::string& path, SettingsWriter& writer) : path_(path), writer_(writer) {}
    ~SettingsFile() { Close(); }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Reads every setting into `view` (texts on `memory`) and attaches the writer to the file,
    // or, when it cannot be opened for writing, reads what it can and leaves the writer
    // detached (the settings are then kept in memory only).
    void Open(SettingsView& view, std::pmr::memory_resource* memory);
    // Detaches the writer and closes the file.
    void Close();

    // The file could not be opened at the start for a reason that may pass.
    bool retrying() const { return retrying_; }
    int tries() const { return tries_; }
    // Tries once more to open a retrying file for writing, waiting at most `busyMs` for a lock:
    // on success `fresh` holds what the file holds (texts on `memory`), the writer is
    // attached and the file no longer retrying. A file found damaged now stops the retries.
    bool Reopen(SettingsView& fresh, std::pmr::memory_resource* memory, int busyMs);

  private:
    SqliteFailure OpenForWriting(SettingsView& view, std::pmr::memory_resource* memory, int busyMs);
    SqliteFailure CheckFile();
    void RunOnCopy(const SqliteFailure& why, const std::string& what, SettingsView& view,
                   std::pmr::memory_resource* memory);
    SqliteFailure ReadCopy(const std::string& name, int flags, SettingsView& view, std::pmr::memory_resource* memory);

    const std::string& path_;
    SettingsWriter& writer_;
    SqliteConnection db_;
    SettingsTables tables_;
    bool retrying_ = false;
    int tries_ = 0;  // opens for writing tried
};

}  // namespace eng
