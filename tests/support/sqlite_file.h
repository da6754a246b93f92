// Test support: a plain SQLite connection of the test's own on a settings file (another
// process's view, a lock holder, a fixture writer), and a byte snapshot of files.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/sqlite/sqlite_setup.h"

namespace testing_support {

class SqliteFile {
  public:
    explicit SqliteFile(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        eng::PrepareSqlite();  // as every connection the game opens
        rc_ = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    }
    ~SqliteFile() { Close(); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void Close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* db() const { return db_; }

    // Runs statements; returns SQLite's result code (the message goes to `error()`).
    int Exec(const std::string& sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        error_ = err ? err : "";
        sqlite3_free(err);
        return rc;
    }
    // Runs statements that must succeed.
    void Must(const std::string& sql) { ASSERT_EQ(Exec(sql), SQLITE_OK) << sql << ": " << error_; }
    const std::string& error() const { return error_; }

    // The first column of the first row as text, if there is a row.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::optional<std::string> r;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
            sqlite3_column_type(s, 0) != SQLITE_NULL)
            r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return r;
    }
    // A stored integer setting as another connection reads it from the game's table.
    std::optional<long long> Setting(const std::string& key) {
        auto t = Text("SELECT value FROM kv WHERE key='" + key + "' AND typeof(value)='integer'");
        if (!t) return std::nullopt;
        return std::stoll(*t);
    }

  private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
    std::string error_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of a folder with its size and a hash of its bytes, to show that nothing was
// changed, moved or removed.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string bytes = ReadBytes(e.path());
        files[e.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Names of a folder's files that start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    return names;
}

}  // namespace testing_support
