/*
 * Opens the settings database for writing and, where that fails, lets the game go on with what
 * could be read into memory. Open makes a few attempts, sets a damaged file aside for a fresh one,
 * or falls back to RunOnCopy. Attempts to write go through OpenForWriting, which brings up db_,
 * tables_ and writer_ in that order. retrying_ carries the outcome from Open to Reopen: only while
 * it is true does Reopen touch the file again.
 */
#include "platform/engine/settings_file.h"

#include <fmt/format.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/engine/data_dir_file.h"
#include "platform/engine/settings_log.h"
#include "platform/engine/sqlite/damaged_file.h"
#include "platform/engine/sqlite/sqlite_statement.h"

namespace eng {

namespace {

constexpr int kOpenBusyMs = 100;  // lock wait of one attempt to open (ms)
constexpr int kOpenTries = 3;     // attempts to open for writing before running on a copy
// Three attempts have two pauses between them, 100 ms in all, on top of the lock waits.
constexpr int kOpenPauseMs = 50;  // pause between two attempts (ms)

// A file: URI for SQLite (characters other than letters, digits and -._~/ percent-encoded).
std::string FileUri(const std::string& path, const char* query) {
    // Encoding keeps the name from being read as URI syntax: a '?' in it would start the query, so
    // it becomes %3F, and a space becomes %20. The bytes are taken as unsigned because isalnum is
    // undefined for negative values.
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
    // A cut text ends up 163 characters long with its dots.
    constexpr size_t kLongest = 160;  // characters kept
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace

void SettingsFile::Open(SettingsView& view, std::pmr::memory_resource* memory) {
    // A SqliteFailure tests true when something failed; a default one means success. The first
    // failure is kept so that the log can name it when a later attempt works.
    SqliteFailure f, first;
    int tries = 0;
    retrying_ = false;
    while (true) {
        ++tries;
        f = OpenForWriting(view, memory, kOpenBusyMs);
        if (tries == 1) first = f;
        // Damage is not tried again, since waiting only helps against passing trouble such as a
        // lock. Leaving here also skips the pause after the last attempt.
        if (!f || f.damaged() || tries == kOpenTries) break;
        sqlite3_sleep(kOpenPauseMs);
    }
    if (f && f.damaged()) {
        // Lets go of the file before it is set aside.
        Close();
        std::string aside, error;
        if (!SetAsideDamagedFile(path_, aside, error)) {
            // retrying_ is still false here, so Reopen will leave the damaged file alone.
            RunOnCopy(f, "it is no usable database and cannot be set aside (" + error + ")", view, memory);
            return;
        }
        const SqliteFailure fresh = OpenForWriting(view, memory, kOpenBusyMs);
        if (fresh) {
            // Has to be set before RunOnCopy, which words its message by retrying_. The count
            // starts again at 1, for the one attempt on the fresh file.
            retrying_ = !fresh.damaged();
            tries_ = 1;
            RunOnCopy(fresh, "it was set aside as '" + aside + "' (" + f.message + ") and a fresh one cannot be made",
                      view, memory);
            return;
        }
        LogStore(LogLevel::Error, fmt::format("'{}' is no readable settings database ({}); kept it as '{}' and "
                                              "started with fresh settings",
                                              path_, f.message, aside));
        return;
    }
    if (f) {
        // Reopen counts on from here: after three failed attempts its first one is number 4.
        tries_ = tries;
        retrying_ = true;
        RunOnCopy(f, fmt::format("{}; tried {} times", f.message, tries), view, memory);
        return;
    }
    if (tries > 1)
        LogStore(LogLevel::Warning, fmt::format("opened '{}' on try {} (before: {})", path_, tries, first.message));
    tables_.ReportFound(path_);
}

// Makes one attempt and returns true only if the file is now open for writing, with its settings
// in `fresh`. False means either that no retry is wanted or that this one failed.
bool SettingsFile::Reopen(SettingsView& fresh, std::pmr::memory_resource* memory, int busyMs) {
    if (!retrying_) return false;
    ++tries_;
    const SqliteFailure f = OpenForWriting(fresh, memory, busyMs);
    if (!f) {
        retrying_ = false;
        tables_.ReportFound(path_);
        return true;
    }
    // The attempt may have failed after the tables were loaded, for example in writer_.Attach, so
    // what it left in `fresh` and tables_ is dropped.
    Close();
    fresh.clear();
    tables_.Clear();
    // Unlike Open, this does not set a damaged file aside; it only ends the retries.
    if (f.damaged()) {
        retrying_ = false;
        LogStore(LogLevel::Error, fmt::format("'{}' opened at last but is no readable settings database ({}); "
                                              "left as it is, and nothing is saved this session",
                                              path_, f.message));
    }
    return false;
}

// The writer works on db_, so it lets go before the connection closes.
void SettingsFile::Close() {
    writer_.Detach();
    db_.Close();
}

// A failure returns at once and leaves db_ as far as it got. Callers rely on the next Close, here
// or in RunOnCopy, to clear that up.
SqliteFailure SettingsFile::OpenForWriting(SettingsView& view, std::pmr::memory_resource* memory, int busyMs) {
    Close();
    if (SqliteFailure f = db_.Open(path_, busyMs)) return f;
    // Every set is committed with synchronous=FULL.
    if (SqliteFailure f = db_.SetUp(SqliteDurability::Full, [this] { return CheckFile(); })) return f;
    if (SqliteFailure f = tables_.Load(db_, view, memory)) return f;
    if (SqliteFailure f = writer_.Attach(db_, tables_)) return f;
    // Another journal mode is only worth a warning; the file is used all the same.
    if (db_.journalMode() != "wal")
        LogStore(LogLevel::Warning, fmt::format("'{}' runs in {} journal mode, not WAL", path_, db_.journalMode()));
    return {};
}

// The file can be written, is whole, and has the game's kv table.
SqliteFailure SettingsFile::CheckFile() {
    // SQLite may open a write-protected file read-only without an error, so this has to be asked
    // for.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) return {SQLITE_READONLY, "the file can only be read"};
    {
        Statement s(db_, "PRAGMA quick_check");
        // quick_check reports damage as rows of text, not as an error code, so a first row other
        // than "ok" is turned into SQLITE_CORRUPT here. The block ends the statement before
        // Prepare runs.
        const int rc = s.Step();
        if (rc != SQLITE_ROW) return db_.FailureOf(rc);
        if (s.Text(0) != "ok") return {SQLITE_CORRUPT, "malformed: " + OneLine(s.Text(0))};
    }
    return tables_.Prepare(db_);
}

// The file cannot be opened for writing: read what can be read into memory and go on
// without ever writing to the file.
void SettingsFile::RunOnCopy(const SqliteFailure& why, const std::string& what, SettingsView& view,
                             std::pmr::memory_resource* memory) {
    // Drops whatever a failed attempt has already loaded, so the copy starts empty.
    Close();
    view.clear();
    tables_.Clear();
    std::string how;
    SqliteFailure r = ReadCopy(path_, SQLITE_OPEN_READONLY, view, memory);
    if (r && (!std::filesystem::exists(path_) || !DataFileKindProblem(path_).empty())) {
        // nothing to read (or not a file: never opened, a pipe would block)
    } else if (r) {
        // Locked for itself by another program: the file as last checkpointed.
        const SqliteFailure unlocked =
            ReadCopy(FileUri(path_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, view, memory);
        if (!unlocked) {
            // Clearing r makes the lines below treat this reading as a success.
            r = {};
            how = " (read without locking, so it may miss the latest changes)";
        }
    }
    Close();
    // If r is still set, neither way of reading worked and the view is empty.
    const std::string copy = r ? fmt::format("settings in memory only (the file cannot be read either: {})", r.message)
                               : fmt::format("an in-memory copy of the {} settings it could read{}", view.size(), how);
    // The caller has already decided retrying_; this only puts it into words.
    const char* after = retrying_ ? "the file is left as it is for now and tried again in the background; once "
                                    "it opens, this session's changes are saved to it"
                                  : "nothing is saved this session and the file is left as it is";
    LogStore(LogLevel::Error, fmt::format("cannot open '{}' for writing ({}); the game goes on with {}; {}", path_,
                                          what.empty() ? why.message : what, copy, after));
}

// Loads the settings into `view` and closes the file again, so nothing holds it while the game
// runs on the copy. A load that fails midway leaves `view` empty, so a second way of reading does
// not mix with the first.
SqliteFailure SettingsFile::ReadCopy(const std::string& name, int flags, SettingsView& view,
                                     std::pmr::memory_resource* memory) {
    Close();
    if (SqliteFailure f = db_.Open(name, kOpenBusyMs, flags)) return f;
    SqliteFailure f = tables_.Load(db_, view, memory);
    if (f) view.clear();
    Close();
    return f;
}

}  // namespace eng
