// The services' SQLite files on a hostile disk: a damaged file that cannot be set aside, a
// named pipe in a file's place, a full disk, and files that are the player's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "platform/engine/debug_log.h"
#include "platform/engine/sqlite/sqlite_connection.h"
#include "platform/engine/sqlite/sqlite_db.h"
#include "platform/engine/sqlite/sqlite_statement.h"
#include "support/ends_within.h"
#include "support/engine_fixture.h"
#include "support/fault_vfs.h"
#include "support/sqlite_file.h"

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS t (v INTEGER);";

// Gathers the text of what the engine logs while a test runs, at whatever level, so a test can
// check what the player's log would say as well as what the service did.
class SqliteDbFilesTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().log().Subscribe([this](eng::LogLevel, const std::string& text) { lines.push_back(text); });
    }
    std::string Log() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }
    // The service works: a row written is read back.
    static void ExpectWorks(eng::SqliteDb& db) {
        // An ASSERT that fails here leaves this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(db.Exec("INSERT INTO t VALUES (7);"));
        eng::Statement s(db.connection(), "SELECT v FROM t");
        ASSERT_TRUE(s.Row());
        EXPECT_EQ(s.Int(0), 7);
    }

    testing_support::TempDir dir;
    std::vector<std::string> lines;
};

TEST_F(SqliteDbFilesTest, ADamagedFileThatCannotBeSetAsideIsSaidSoAndTheServiceRunsInMemory) {
    // A name so long that no set-aside name fits beside it: the move fails.
    const std::string path = dir.str() + "/" + std::string(237, 'n') + ".db";
    // The name is 237 + 3 = 240 bytes. Where a name may have 255, a suffix like ".corrupt-" with
    // ten digits (19 bytes) no longer fits, though "-wal" still would. The bytes written lack
    // SQLite's header, so the file is no database.
    const std::string damage(4096, 'd');
    std::ofstream(path, std::ios::binary) << damage;
    {
        eng::SqliteDb db(path, kSchema, "TEST:");
        ExpectWorks(db);
    }
    const std::string log = Log();
    EXPECT_NE(log.find("cannot be set aside"), std::string::npos) << log;
    EXPECT_NE(log.find("kept in memory"), std::string::npos) << log;
    EXPECT_EQ(log.find("set aside as"), std::string::npos) << "no false claim: " << log;
    EXPECT_EQ(testing_support::ReadBytes(path), damage) << "the damaged file is left as it was";
    EXPECT_LE(lines.size(), 4u) << log;
}

TEST_F(SqliteDbFilesTest, ANamedPipeInTheFilesPlaceIsNeverOpenedAndTheServiceRunsInMemory) {
    const std::string path = dir.str() + "/scores.db";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe can block until something opens its other end. The first try therefore runs
    // under a time limit, and the ASSERT keeps the plain opening below from hanging the whole run.
    ASSERT_TRUE(testing_support::EndsWithin(10, [&] {
        eng::SqliteDb db(path, kSchema, "TEST:");
        db.Exec("INSERT INTO t VALUES (7);");
    })) << "waited on the pipe";
    {
        eng::SqliteDb db(path, kSchema, "TEST:");
        ExpectWorks(db);
    }
    const std::string log = Log();
    EXPECT_NE(log.find(path + ": it is a named pipe"), std::string::npos) << log;
    EXPECT_NE(log.find("kept in memory"), std::string::npos) << log;
    // lstat looks at the directory entry without opening it or following a link, so it cannot
    // block, and a link put in the pipe's place would show.
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";
}

TEST_F(SqliteDbFilesTest, AFileAndItsJournalsAreReadableByTheirUserAlone) {
    const std::string path = dir.str() + "/scores.db";
    // Under this mask a file created in the ordinary way gets 0644, so 0600 has to come from the
    // service. The mask belongs to the whole process, hence the restore at the end.
    const mode_t old = ::umask(022);
    {
        eng::SqliteDb db(path, kSchema, "TEST:");
        ExpectWorks(db);
        struct stat st {};
        // Checked while the service is open and has written: SQLite removes -wal and -shm when the
        // last connection closes normally.
        for (const std::string& p : {path, path + "-wal", path + "-shm"}) {
            ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
        }
    }
    ::umask(old);
}

TEST(SqliteFullDisk, AFullDiskIsCalledOneEvenWhenSqliteSaysInputOutputError) {
    testing_support::FaultVfs vfs;  // declared first: outlives every connection
    testing_support::TempDir dir;
    for (const int code : {SQLITE_IOERR_WRITE, SQLITE_FULL}) {
        SCOPED_TRACE(code);
        vfs.writeError = code;
        vfs.writeErrno = ENOSPC;
        eng::SqliteConnection db;
        const std::string path = dir.str() + "/f" + std::to_string(code) + ".db";
        // Open gives back a failure, so false means it worked. The injected error strikes writes,
        // and the first of those comes in SetUp.
        ASSERT_FALSE(db.Open(path, 100));
        const eng::SqliteFailure f = db.SetUp(eng::SqliteDurability::Full, [&] { return db.Exec(kSchema); });
        ASSERT_TRUE(f);
        EXPECT_NE(f.message.find("the disk is full"), std::string::npos) << f.message;
    }
    // The same SQLite code as in the first pass above, with only errno changed from ENOSPC to EIO.
    // A message chosen by the SQLite code alone would fail one of the two checks.
    vfs.writeError = SQLITE_IOERR_WRITE;
    vfs.writeErrno = EIO;
    eng::SqliteConnection db;
    ASSERT_FALSE(db.Open(dir.str() + "/eio.db", 100));
    const eng::SqliteFailure f = db.SetUp(eng::SqliteDurability::Full, [&] { return db.Exec(kSchema); });
    ASSERT_TRUE(f);
    EXPECT_EQ(f.message.find("full"), std::string::npos) << "another fault is not a full disk: " << f.message;
}

}  // namespace
