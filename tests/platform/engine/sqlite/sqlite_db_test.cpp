// The services' SQLite files: a file made now is set up without waiting for the disk, and
// every write after it is synced, as before.
#include "platform/engine/sqlite/sqlite_db.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/fault_vfs.h"

namespace {

TEST(SqliteDbTest, AFileMadeNowIsSetUpWithoutSyncingAndEveryWriteIsSynced) {
    testing_support::FaultVfs vfs;  // declared first: outlives every connection
    testing_support::TempDir dir;
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing file" : "a file made now");
        eng::SqliteDb db(dir.str() + "/scores.db", "CREATE TABLE IF NOT EXISTS t (v INTEGER);", "TEST:");
        const int beforeOpen = vfs.syncs;
        ASSERT_NE(db.db(), nullptr);
        if (!existing) {
            EXPECT_EQ(vfs.syncs - beforeOpen, 0) << "syncs to make the file";
        }
        const int before = vfs.syncs;
        EXPECT_TRUE(db.Exec("INSERT INTO t VALUES (1);"));
        EXPECT_GE(vfs.syncs - before, 1) << "syncs for one write";
    }
    eng::SqliteDb reread(dir.str() + "/scores.db", "", "TEST:");
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reread.db(), "SELECT count(*) FROM t", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2) << "both writes are in the file";
    sqlite3_finalize(s);
}

}  // namespace
