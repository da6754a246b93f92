// ConfigCache: the last fetched remote configuration document of each source, with the
// time it was fetched, and the times of recent fetches that reached a source (for the
// throttle), in SQLite in the data folder (WAL, synchronous=NORMAL: a cache, so a power cut
// may take its last writes). Used from one worker thread only; opened on first use. A
// cache that cannot be opened or written is run without: every fetch then goes to the
// source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/sqlite/sqlite_connection.h"

namespace eng::local {

class ConfigCache {
  public:
    // `path` empty: kept in memory for this run only.
    explicit ConfigCache(std::string path);
    ~ConfigCache();
    ConfigCache(const ConfigCache&) = delete;
    ConfigCache& operator=(const ConfigCache&) = delete;

    struct Entry {
        std::string document;
        int64_t fetchedAt = 0;  // Unix seconds
    };
    std::optional<Entry> Find(const std::string& key);
    void Store(const std::string& key, const std::string& document, int64_t fetchedAt);

    // Times (Unix seconds, oldest first) of fetches that reached a source at or after `since`.
    std::vector<int64_t> AttemptsSince(int64_t since);
    // Records one; attempts older than `forgetBefore` are dropped.
    void RecordAttempt(int64_t at, int64_t forgetBefore);

    // The last problem met, for the log; empty when none.
    const std::string& problem() const { return problem_; }

  private:
    bool Open();

    std::string path_;
    SqliteConnection db_;
    bool tried_ = false;
    std::string problem_;
};

}  // namespace eng::local
