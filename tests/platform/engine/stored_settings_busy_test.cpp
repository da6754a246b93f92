// The game's store when writes meet a busy or full file, when its file opens only after the
// start, and a game action's sets committed as one.
#include <chrono>
#include <functional>

#include "platform/engine/stored_settings_fixture.h"

using namespace testing_support;

TEST_F(BusyStoreTest, AWriteThatMeetsABusyStoreNeverHoldsTheFrameAndLandsOnceItIsFree) {
    for (const Blocker& b : Blockers()) {
        SCOPED_TRACE(b.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        auto h = OpenGame();
        eng::StoredSettings::SetInt("CUR_LEVEL_KEY", 3);
        eng::StoredSettings::SetInt("TOTAL_COIN_KEY", 200);
        b.block(*this);
        const double start = vfs.sleptMs();
        eng::StoredSettings::SetInt("CUR_LEVEL_KEY", 4);  // the win
        eng::StoredSettings::SetInt("TOTAL_COIN_KEY", 300);
        EXPECT_LE(vfs.sleptMs() - start, 5.0) << "ms the win's frame waited";
        EXPECT_EQ(eng::StoredSettings::GetInt("CUR_LEVEL_KEY"), 4) << "reads see the latest values at once";
        EXPECT_EQ(eng::StoredSettings::GetInt("TOTAL_COIN_KEY"), 300);
        const double framesStart = vfs.sleptMs();
        h->Step(60);
        EXPECT_LE(vfs.sleptMs() - framesStart, 5.0) << "ms 60 frames waited in all";
        EXPECT_EQ(Stored("CUR_LEVEL_KEY"), 3) << "not on disk yet";
        b.unblock(*this);
        h->Step();
        EXPECT_EQ(Stored("CUR_LEVEL_KEY"), 4) << "saved by the next frame";
        EXPECT_EQ(Stored("TOTAL_COIN_KEY"), 300);
        EXPECT_EQ(Count(eng::LogLevel::Error), 0) << AllLines();
        EXPECT_GE(Count(eng::LogLevel::Warning), 1) << "the wait is reported: " << AllLines();
    }
}

TEST_F(BusyStoreTest, ShutdownSavesWhatWaitsAndGivesUpInBoundedTime) {
    for (const Blocker& b : Blockers()) {
        SCOPED_TRACE(b.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        // Freed before the end: the close saves it.
        {
            auto h = OpenGame();
            eng::StoredSettings::SetInt("CUR_LEVEL_KEY", 3);
            b.block(*this);
            eng::StoredSettings::SetInt("CUR_LEVEL_KEY", 4);
            b.unblock(*this);
        }
        EXPECT_EQ(Stored("CUR_LEVEL_KEY"), 4);
        // Still busy at the end: the close waits a bounded time, then says what is lost.
        lines.clear();
        {
            auto h = OpenGame();
            b.block(*this);
            eng::StoredSettings::SetInt("CUR_LEVEL_KEY", 5);
            const double start = vfs.sleptMs();
            h.reset();
            EXPECT_LE(vfs.sleptMs() - start, 3000.0) << "ms the close waited";
        }
        ASSERT_GE(Count(eng::LogLevel::Error), 1) << AllLines();
        EXPECT_NE(AllLines().find("CUR_LEVEL_KEY"), std::string::npos) << AllLines();
        b.unblock(*this);
        EXPECT_EQ(Stored("CUR_LEVEL_KEY"), 4) << "the file holds the last value that was saved";
    }
}

// ---- a file that cannot be opened at the start ----------------------------------------------

TEST_F(BusyStoreTest, AFileThatOpensOnlyAfterTheStartGetsTheSessionsChangesMergedWithoutHoldingAFrame) {
    struct Case {
        const char* what;
        bool copyRead;  // the file could still be read at the start
    };
    for (const Case c : {Case{"a full disk, the file readable", true}, Case{"the file not even readable", false}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        {
            SqliteFile f(file());
            f.Must(
                "PRAGMA journal_mode=DELETE; CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT;"
                "INSERT INTO kv VALUES('CUR_LEVEL_KEY', 41), ('TOTAL_COIN_KEY', 900), ('COUNT_GAME_PLAY', 7),"
                "('SETTING_SFX_KEY', 0), ('USE_SKIN_ID_KEY', '03');");
        }
        lines.clear();
        // Room is short for a moment: every open for writing fails, reading too when asked.
        vfs.openError = SQLITE_FULL;
        vfs.openFailures = 1 << 30;
        vfs.onlyForWriting = c.copyRead;
        auto h = OpenGame();  // its report of the failed open is made before anyone listens
        const int level = eng::StoredSettings::GetInt("CUR_LEVEL_KEY");
        EXPECT_EQ(level, c.copyRead ? 41 : 0);
        // The session plays on: 20 wins (level counter, coins, the rating check's count), a
        // skin worn, one setting removed.
        const double start = vfs.sleptMs();
        for (int win = 1; win <= 20; ++win) {
            eng::StoredSettings::Batch batch;
            eng::StoredSettings::SetCounter("CUR_LEVEL_KEY", level + win);
            eng::StoredSettings::SetInt("TOTAL_COIN_KEY", eng::StoredSettings::GetInt("TOTAL_COIN_KEY") + 100);
            eng::StoredSettings::SetCounter("COUNT_GAME_PLAY", eng::StoredSettings::GetInt("COUNT_GAME_PLAY") + 1);
            h->Step(30);
        }
        eng::StoredSettings::SetString("USE_SKIN_ID_KEY", "05");
        eng::StoredSettings::DeleteKey("SETTING_SFX_KEY");
        h->Step(60);
        EXPECT_LE(vfs.sleptMs() - start, 5.0) << "ms the frames of the session waited in all";
        vfs.openError = 0;  // the test's own look at the file
        EXPECT_EQ(SqliteFile(file(), SQLITE_OPEN_READONLY).Setting("CUR_LEVEL_KEY"), 41)
            << "nothing written while it cannot open";
        vfs.openError = SQLITE_FULL;
        h->Step(200);
        // Room again.
        vfs.openError = 0;
        const double freed = vfs.sleptMs();
        h->RunSeconds(2.5);
        EXPECT_LE(vfs.sleptMs() - freed, 5.0) << "ms the frames that opened it waited";
        SqliteFile file_(file());
        EXPECT_EQ(file_.Setting("CUR_LEVEL_KEY"), c.copyRead ? 61 : 41) << "a counter never goes backwards";
        EXPECT_EQ(file_.Setting("TOTAL_COIN_KEY"), c.copyRead ? 2900 : 2000) << "the session's value is the newer";
        EXPECT_EQ(file_.Setting("COUNT_GAME_PLAY"), c.copyRead ? 27 : 20);
        EXPECT_EQ(file_.Text("SELECT value FROM kv WHERE key='USE_SKIN_ID_KEY'"), "05");
        EXPECT_EQ(file_.Setting("SETTING_SFX_KEY"), std::nullopt) << "the session removed it";
        // The game reads what the file now holds.
        EXPECT_EQ(eng::StoredSettings::GetInt("CUR_LEVEL_KEY"), c.copyRead ? 61 : 41);
        EXPECT_EQ(eng::StoredSettings::GetInt("TOTAL_COIN_KEY"), c.copyRead ? 2900 : 2000);
        EXPECT_EQ(Count(eng::LogLevel::Error), 0) << AllLines();
        EXPECT_NE(AllLines().find("opened '" + file() + "' on try"), std::string::npos) << AllLines();
        // And from now on every set lands at once.
        eng::StoredSettings::SetInt("TOTAL_COIN_KEY", 5);
        EXPECT_EQ(SqliteFile(file()).Setting("TOTAL_COIN_KEY"), 5);
        h.reset();
        EXPECT_EQ(Count(eng::LogLevel::Error), 0) << AllLines();
    }
}

TEST_F(BusyStoreTest, AFileThatNeverOpensSaysOnClosingWhatIsLost) {
    Save({{"CUR_LEVEL_KEY", 41}});
    vfs.openError = SQLITE_FULL;
    vfs.openFailures = 1 << 30;
    vfs.onlyForWriting = true;
    {
        auto h = OpenGame();
        eng::StoredSettings::SetCounter("CUR_LEVEL_KEY", 42);
        h->RunSeconds(10.0);
        const double start = vfs.sleptMs();
        h.reset();
        EXPECT_LE(vfs.sleptMs() - start, 1000.0) << "ms the close waited";
    }
    vfs.openError = 0;
    ASSERT_EQ(Count(eng::LogLevel::Error), 1) << "the close's report: " << AllLines();
    EXPECT_NE(lines.back().text.find("'CUR_LEVEL_KEY'"), std::string::npos) << lines.back().text;
    EXPECT_EQ(SqliteFile(file()).Setting("CUR_LEVEL_KEY"), 41);
}

TEST_F(BusyStoreTest, TheSetsOfABatchAreOneCommitAtItsEnd) {
    auto h = OpenGame();
    const int before = vfs.syncs;
    {
        eng::StoredSettings::Batch purchase;
        eng::StoredSettings::SetInt("TOTAL_COIN_KEY", 0);
        {
            eng::StoredSettings::Batch unlock;  // batches nest: the outermost one commits
            eng::StoredSettings::SetInt("UNLOCKED_SKIN_ID_KEY05", 1);
            eng::StoredSettings::SetString("USE_SKIN_ID_KEY", "05");
        }
        EXPECT_EQ(eng::StoredSettings::GetString("USE_SKIN_ID_KEY"), "05") << "reads see a set at once";
        EXPECT_EQ(vfs.syncs - before, 0) << "nothing written before the batch ends";
        EXPECT_EQ(Stored("UNLOCKED_SKIN_ID_KEY05"), std::nullopt);
        h->Step(3);  // frames in between do not cut the batch either
        EXPECT_EQ(Stored("UNLOCKED_SKIN_ID_KEY05"), std::nullopt);
    }
    EXPECT_EQ(vfs.syncs - before, 1) << "syncs for the batch";
    EXPECT_EQ(Stored("TOTAL_COIN_KEY"), 0);
    EXPECT_EQ(Stored("UNLOCKED_SKIN_ID_KEY05"), 1);
    EXPECT_EQ(SqliteFile(file()).Text("SELECT value FROM kv WHERE key='USE_SKIN_ID_KEY'"), "05");
}
