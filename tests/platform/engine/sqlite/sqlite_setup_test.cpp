// A small local database costs SQLite only the pages it reads, not a block of twenty set
// aside at its first read.
#include "platform/engine/sqlite/sqlite_setup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/engine_fixture.h"

namespace {

TEST(SqliteSetupTest, ASmallDatabaseHoldsOnlyThePagesItReads) {
    eng::PrepareSqlite();
    eng::PrepareSqlite();  // a second call changes nothing
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/small.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    const sqlite3_int64 before = sqlite3_memory_used();
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO kv VALUES('a', 'b'); SELECT * FROM kv;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Three pages of 4 kB and the compiled statements; a block of twenty pages is 87 kB.
    EXPECT_LT(sqlite3_memory_used() - before, 48 * 1024);
    sqlite3_close(db);
}

}  // namespace
