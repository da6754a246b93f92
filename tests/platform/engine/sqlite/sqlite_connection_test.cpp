// The one way the game's SQLite files are opened: the WAL journal and the durability each
// caller names, and the failures of statements told to the connection's sink only where
// nobody reads the result code.
#include "platform/engine/sqlite/sqlite_connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/sqlite/sqlite_statement.h"
#include "support/engine_fixture.h"
#include "support/fault_vfs.h"

namespace {

using eng::SqliteConnection;
using eng::SqliteDurability;
using eng::SqliteFailure;
using eng::Statement;

// Asks the connection itself which level is in force. -1 means no row came back, and no SQLite
// level has that number.
int64_t Synchronous(SqliteConnection& db) {
    Statement s(db, "PRAGMA synchronous");
    return s.Row() ? s.Int(0) : -1;
}

TEST(SqliteConnectionTest, EachFileRunsInWalWithTheDurabilityItsCallerNames) {
    testing_support::FaultVfs vfs;  // declared first: outlives every connection
    testing_support::TempDir dir;
    struct Case {
        SqliteDurability durability;
        int64_t synchronous;  // SQLite's number for it
        bool writeSynced;
    };
    for (const Case c : {Case{SqliteDurability::Full, 2, true}, Case{SqliteDurability::Normal, 1, false}}) {
        SCOPED_TRACE(c.synchronous);
        // The second pass reopens the file the first one made, whose connection closed at the end
        // of its pass. That is why the table is created with IF NOT EXISTS.
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(existing ? "an existing file" : "a file made now");
            SqliteConnection db;
            const std::string path = dir.str() + "/file" + std::to_string(c.synchronous) + ".db";
            // A SqliteFailure tests true when something went wrong, so ASSERT_FALSE means success
            // here and below.
            ASSERT_FALSE(db.Open(path, 100));
            const SqliteFailure f =
                db.SetUp(c.durability, [&db] { return db.Exec("CREATE TABLE IF NOT EXISTS t (v INTEGER);"); });
            ASSERT_FALSE(f) << f.message;
            EXPECT_EQ(db.journalMode(), "wal");
            EXPECT_EQ(Synchronous(db), c.synchronous);
            // The first write of a connection starts its journal file, synced at every durability.
            ASSERT_FALSE(db.Exec("INSERT INTO t VALUES (1);"));
            // Counted after the first insert, so the syncs that start the journal are left out. In
            // WAL mode, Full syncs the log at every commit, while Normal leaves that to
            // checkpoints.
            const int before = vfs.syncs;
            ASSERT_FALSE(db.Exec("INSERT INTO t VALUES (2);"));
            EXPECT_EQ(vfs.syncs > before, c.writeSynced) << "syncs for one write: " << vfs.syncs - before;
        }
    }
}

TEST(SqliteConnectionTest, AFileThatIsNoDatabaseFailsItsSetUpAsDamaged) {
    testing_support::TempDir dir;
    dir.Write("junk.db", "these bytes are no SQLite database header, and there are enough of them to read");
    SqliteConnection db;
    // Opening succeeds because SQLite does not read the header until the file is first used. The
    // damage therefore shows up in SetUp.
    ASSERT_FALSE(db.Open(dir.str() + "/junk.db", 100));
    // Shows that SetUp gives up before it calls back to create tables in a file it cannot read.
    bool madeTables = false;
    const SqliteFailure f = db.SetUp(SqliteDurability::Full, [&] {
        madeTables = true;
        return SqliteFailure{};
    });
    EXPECT_TRUE(f);
    EXPECT_TRUE(f.damaged()) << f.code << " " << f.message;
    EXPECT_FALSE(madeTables);
    // A locked database is a failure too, but the file is intact and must not count as damaged.
    EXPECT_FALSE((SqliteFailure{SQLITE_BUSY, "database is locked"}.damaged()));
}

TEST(SqliteConnectionTest, OnlyFailuresNobodyReadsTheCodeOfAreToldToTheSink) {
    SqliteConnection db;
    ASSERT_FALSE(db.Open(":memory:", 100));
    ASSERT_FALSE(db.SetUp(SqliteDurability::Full, [&db] { return db.Exec("CREATE TABLE t (v INTEGER UNIQUE);"); }));
    std::vector<std::string> told;
    db.TellProblemsTo([&told](std::string_view what) { told.emplace_back(what); });

    Statement insert(db, "INSERT INTO t VALUES (?1);");
    EXPECT_TRUE(insert.Bind(1, int64_t{1}).Done());
    insert.Reset();
    // Step returns the result code, so the caller can see the failure and the sink hears nothing.
    // The value 1 is still bound after Reset, which is what breaks the UNIQUE rule.
    EXPECT_NE(insert.Step(), SQLITE_DONE) << "the same value again";
    insert.Reset();
    // told.front() is evaluated only if the check fails, so it is never called on an empty list.
    EXPECT_TRUE(told.empty()) << "a result code read by the caller is not told: " << told.front();

    // Done gives only true or false, which hides the reason, so the same failure now goes to the
    // sink.
    EXPECT_FALSE(insert.Done());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("UNIQUE"), std::string::npos) << told[0];

    // The table does not exist, so preparing fails. Using the statement anyway gives no row, 0 and
    // empty text, and adds no further messages: the total of 2 is the UNIQUE failure plus this
    // one.
    Statement bad(db, "SELECT v FROM nowhere;");
    EXPECT_FALSE(bad);
    EXPECT_FALSE(bad.Row());
    EXPECT_EQ(bad.Int(0), 0);
    EXPECT_EQ(bad.Text(0), "");
    ASSERT_EQ(told.size(), 2u) << "a failed prepare is told once";
    EXPECT_NE(told[1].find("nowhere"), std::string::npos) << told[1];
}

}  // namespace
