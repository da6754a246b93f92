// The stored-settings tests' fixtures: stores opened straight on a settings file (StoreFileTest)
// and the game's store in an engine whose frames run its retries (BusyStoreTest).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/fault_vfs.h"
#include "support/sqlite_file.h"

namespace testing_support {

struct LogLine {
    eng::LogLevel level;
    std::string text;
};

// Stores opened straight on a settings file while an engine (with a memory store of its own)
// collects their STORE lines. Every connection goes through the fault VFS, whose clock counts
// the time SQLite would have waited.
class StoreFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::HarnessOptions o;
        o.contentDir = content.str();
        host = std::make_unique<eng::Harness>(o);
        host->engine().log().Subscribe([this](eng::LogLevel l, const std::string& t) {
            if (t.rfind("STORE: ", 0) == 0) lines.push_back({l, t});
        });
    }
    std::string file() const { return data.str() + "/settings.db"; }
    std::unique_ptr<eng::KeyValueStore> OpenStore() { return eng::MakeSqliteStore(file()); }
    // Writes settings with the game's store and closes it again.
    void Save(const std::vector<std::pair<std::string, int>>& values) {
        auto s = OpenStore();
        for (const auto& [k, v] : values) s->SetInt(k, v);
    }
    int Count(eng::LogLevel l) const {
        int n = 0;
        for (const LogLine& x : lines) n += x.level == l;
        return n;
    }
    std::string AllLines() const {
        std::string s;
        for (const LogLine& x : lines) s += x.text + "\n";
        return s;
    }

    FaultVfs vfs;  // declared first: outlives every connection
    TempDir content, data;
    std::unique_ptr<eng::Harness> host;
    std::vector<LogLine> lines;
};

// The game's store in an engine, so frames run its retries.
class BusyStoreTest : public StoreFileTest {
  protected:
    std::unique_ptr<eng::Harness> OpenGame() {
        host.reset();
        eng::HarnessOptions o;
        o.contentDir = content.str();
        o.memoryStore = false;
        o.dataDir = data.str();
        auto h = std::make_unique<eng::Harness>(o);
        h->engine().log().Subscribe([this](eng::LogLevel l, const std::string& t) {
            if (t.rfind("STORE: ", 0) == 0) lines.push_back({l, t});
        });
        return h;
    }
    std::optional<long long> Stored(const std::string& key) { return SqliteFile(file()).Setting(key); }

    // Ways of keeping writes from landing, each with its undoing.
    struct Blocker {
        const char* what;
        std::function<void(BusyStoreTest&)> block;
        std::function<void(BusyStoreTest&)> unblock;
    };
    static std::vector<Blocker> Blockers() {
        return {
            {"another connection's write transaction",
             [](BusyStoreTest& t) {
                 t.other = std::make_unique<SqliteFile>(t.file());
                 t.other->Must("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES('OTHER', 1);");
             },
             [](BusyStoreTest& t) {
                 t.other->Must("ROLLBACK");
                 t.other.reset();
             }},
            {"a full disk", [](BusyStoreTest& t) { t.vfs.writeError = SQLITE_FULL; },
             [](BusyStoreTest& t) { t.vfs.writeError = 0; }},
        };
    }
    std::unique_ptr<SqliteFile> other;
};

}  // namespace testing_support
