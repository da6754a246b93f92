/*
 * Checks that settings put in the game's store reach its file, and what the store does when that
 * file is damaged, locked, failing or laid out by another program. Some tests go through a whole
 * engine and its static settings calls; the others open the store straight on the file, with a
 * fault VFS beneath that injects errors and counts syncs and waiting time. Most tests follow one
 * path: prepare the file with plain SQL or raw bytes, arm the faults, use the store in an inner
 * block so that it closes, then look at the file and the log. The faults, the log lines and the
 * data directory outlive a single case, so looping tests reset what they use before each one.
 */
#include <chrono>
#include <functional>

#include "platform/engine/stored_settings_fixture.h"
#include "support/engine_fixture.h"
#include "support/fault_vfs.h"
#include "support/sqlite_file.h"

using namespace testing_support;

namespace {

// Runs the game's store inside an engine. The directories belong to the test and not to the
// engine, so a second Open() finds what the first one left, as a restart would.
class StoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Harness> Open() {
        eng::HarnessOptions o;
        o.contentDir = content.str();
        // Without this the harness could keep its settings in memory, and nothing would reach the
        // data directory.
        o.memoryStore = false;
        o.dataDir = data.str();
        return std::make_unique<eng::Harness>(o);
    }
    TempDir content, data;
};

}  // namespace

// The inner block destroys the first engine before the second opens the same directory, so the
// values can only come from the file. The deleted key is checked too: a removal has to last as
// well as a write.
TEST_F(StoreTest, ValuesSurviveARestart) {
    {
        auto h = Open();
        eng::StoredSettings::SetInt("CUR_LEVEL_KEY", 41);
        eng::StoredSettings::SetString("SKIN", "robot");
        eng::StoredSettings::SetInt("GONE", 1);
        eng::StoredSettings::DeleteKey("GONE");
    }
    auto h = Open();
    EXPECT_EQ(eng::StoredSettings::GetInt("CUR_LEVEL_KEY", 0), 41);
    EXPECT_EQ(eng::StoredSettings::GetString("SKIN"), "robot");
    EXPECT_FALSE(eng::StoredSettings::HasKey("GONE"));
    EXPECT_EQ(eng::StoredSettings::GetInt("GONE", 9), 9);
    // A text is not an integer and the other way round: the default comes back.
    EXPECT_EQ(eng::StoredSettings::GetInt("SKIN", -1), -1);
    EXPECT_EQ(eng::StoredSettings::GetString("CUR_LEVEL_KEY", "d"), "d");
}

TEST_F(StoreTest, ValueIsCommittedWhenSetReturns) {
    // This engine stays alive to the end of the test, so its closing cannot be what saved the
    // value.
    auto h = Open();
    eng::StoredSettings::SetInt("TOTAL_COIN_KEY", 1234);
    // A second connection (as after a kill and restart) sees it without any close or save.
    auto store = eng::MakeSqliteStore(data.str() + "/settings.db");
    // A missing key turns into 0 and fails the comparison, where reading an empty optional would
    // be undefined.
    EXPECT_EQ(store->FindInt("TOTAL_COIN_KEY").value_or(0), 1234);
}

TEST_F(StoreTest, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    // Two pages' worth of 'x' has no SQLite header, so the file is refused as no database.
    data.Write("settings.db", std::string(8192, 'x'));
    std::vector<std::string> errors;
    auto h = Open();
    EXPECT_FALSE(eng::StoredSettings::HasKey("anything"));
    eng::StoredSettings::SetInt("after", 3);
    EXPECT_EQ(eng::StoredSettings::GetInt("after"), 3);
    bool aside = false;
    // The end of the set-aside name varies, so the directory is searched for its fixed beginning;
    // rfind from position 0 is a test for a prefix.
    for (auto& e : std::filesystem::directory_iterator(data.path()))
        aside = aside || e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}

// ---- a store that fails to open, a store of another shape, a busy store ---------------------

TEST_F(StoreFileTest, AFailureToOpenKeepsTheFileAndPlaysOnACopyOfWhatCouldBeRead) {
    struct Case {
        const char* what;
        int openError;        // the opening of the database file fails with this
        bool onlyForWriting;  // ... only when opened for writing (a read still works)
        int writeError;       // every write fails with this
        bool copyHasValues;   // the game's copy holds the stored values
    };
    // The first case blocks reading too, so the copy starts empty. In the next two a read-only
    // open still works, and in the last the open succeeds but its first write fails; in all three
    // the copy holds 41 and 900.
    const Case cases[] = {
        {"descriptor limit reached", SQLITE_CANTOPEN, false, 0, false},
        {"file not writable", SQLITE_CANTOPEN, true, 0, true},
        {"I/O error when opened for writing", SQLITE_IOERR, true, 0, true},
        {"disk full", 0, false, SQLITE_FULL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        {
            // A store in rollback-journal mode: opening it for the game must write (to turn
            // on WAL), so a full disk fails the open.
            SqliteFile f(file());
            f.Must(
                "PRAGMA journal_mode=DELETE; CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) "
                "STRICT;"
                "INSERT INTO kv VALUES('CUR_LEVEL_KEY', 41), ('TOTAL_COIN_KEY', 900);");
        }
        // Taken once the fixture's connection has closed and before a fault is armed, so a later
        // difference can only come from the store.
        const auto before = Snapshot(data.path());
        lines.clear();
        vfs.openError = c.openError;
        // About a thousand million failures, more than the retries can use up: the fault lasts
        // until it is cleared below.
        vfs.openFailures = 1 << 30;
        vfs.onlyForWriting = c.onlyForWriting;
        vfs.writeError = c.writeError;
        {
            // The store closes at the end of this block with the faults still armed. Clearing them
            // earlier would let the close save the changes, and the deletion would reach the file.
            auto s = OpenStore();
            EXPECT_EQ(s->FindInt("CUR_LEVEL_KEY"), c.copyHasValues ? std::optional<int>(41) : std::nullopt);
            EXPECT_EQ(s->FindInt("TOTAL_COIN_KEY"), c.copyHasValues ? std::optional<int>(900) : std::nullopt);
            s->SetInt("CUR_LEVEL_KEY", 42);  // the session goes on in memory
            EXPECT_EQ(s->FindInt("CUR_LEVEL_KEY"), 42);
            // This also replaces the pending 42, which is why the closing report is expected to
            // say that all was deleted and not to name a key.
            s->DeleteAll();
            EXPECT_FALSE(s->HasKey("TOTAL_COIN_KEY"));
        }
        vfs.openError = 0;
        vfs.writeError = 0;
        // The failed open, and on closing (the file still failing) what the session loses.
        EXPECT_EQ(Count(eng::LogLevel::Error), 2) << AllLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].text.find(file()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("memory"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("tried again in the background"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines.back().text.find("(all deleted)"), std::string::npos) << lines.back().text;
        EXPECT_EQ(Snapshot(data.path()), before) << "nothing moved, removed or written";
        // With the faults gone the old values are back: neither the 42 nor the deletion was
        // carried over from the failed session.
        auto again = OpenStore();
        EXPECT_EQ(again->FindInt("CUR_LEVEL_KEY"), 41);
        EXPECT_EQ(again->FindInt("TOTAL_COIN_KEY"), 900);
    }
}

TEST_F(StoreFileTest, AFailureThatClearsOnARetryOpensTheStoreAsUsual) {
    Save({{"CUR_LEVEL_KEY", 41}});
    vfs.openError = SQLITE_CANTOPEN;
    // One failure only: the first try uses it up and the second gets through.
    vfs.openFailures = 1;
    // The fault VFS counts sleeps in microseconds, so the bound below divides this by 1000 before
    // comparing in milliseconds. For example, a pause of 50000 us counts as 50 ms, well under the
    // limit of 1000.
    const long long slept = vfs.sleptUs;
    {
        auto s = OpenStore();
        EXPECT_EQ(s->FindInt("CUR_LEVEL_KEY"), 41);
        s->SetInt("CUR_LEVEL_KEY", 42);
    }
    EXPECT_GT(vfs.sleptUs, slept) << "a pause before the second try";
    EXPECT_LT(vfs.sleptMs() - static_cast<double>(slept) / 1000.0, 1000.0) << "a brief one";
    EXPECT_EQ(Count(eng::LogLevel::Error), 0) << AllLines();
    // A failure to open says nothing about the contents, so it must not be treated as damage.
    EXPECT_TRUE(FilesStartingWith(data.path(), "settings.db.corrupt").empty());
    EXPECT_EQ(OpenStore()->FindInt("CUR_LEVEL_KEY"), 42);
}

TEST_F(StoreFileTest, AStoreLockedByAnotherConnectionIsLeftAloneWithItsWalAndShm) {
    {
        // Committed settings that are still in the WAL (no checkpoint when this one closes).
        SqliteFile f(file());
        // The last connection to close normally copies the WAL into the database and deletes it.
        // Switched off here, the two settings exist only in the -wal file, so a store that moved
        // or removed that file would lose them.
        sqlite3_db_config(f.db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        f.Must(
            "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT;"
            "INSERT INTO kv VALUES('CUR_LEVEL_KEY', 41), ('TOTAL_COIN_KEY', 900);");
    }
    ASSERT_TRUE(std::filesystem::exists(file() + "-wal"));
    // Another program holds the file for itself.
    SqliteFile holder(file());
    // Both parts are needed. In WAL mode BEGIN EXCLUSIVE alone still lets others read; the
    // exclusive locking mode shuts readers out as well, so the store cannot even make a copy.
    holder.Must("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;");
    // Taken after the lock, so that whatever locking did to the files is not blamed on the store.
    const auto before = Snapshot(data.path());
    {
        auto s = OpenStore();
        s->SetInt("CUR_LEVEL_KEY", 1);
    }
    // The failed open, and on closing (still locked) what the session loses.
    EXPECT_EQ(Count(eng::LogLevel::Error), 2) << AllLines();
    EXPECT_NE(lines.back().text.find("'CUR_LEVEL_KEY'"), std::string::npos) << lines.back().text;
    EXPECT_EQ(Snapshot(data.path()), before) << "the database, its -wal and -shm stay as they were";
    // The lock has to go before the last look, or this open would fail like the first.
    holder.Must("COMMIT;");
    holder.Close();
    auto again = OpenStore();
    EXPECT_EQ(again->FindInt("CUR_LEVEL_KEY"), 41);
    EXPECT_EQ(again->FindInt("TOTAL_COIN_KEY"), 900);
}

TEST_F(StoreFileTest, OnlyAFileThatIsNoDatabaseOrIsMalformedIsSetAside) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path, std::ios::trunc) << std::string(8192, 'x'); }},
        {"a damaged table page",
         [](const std::string& path) {
             // Page 1 (the header and schema) stays; the pages after it are overwritten.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Offset 4096 is where page 2 begins, with pages of 4096 bytes. The 8192 bytes
             // written cover pages 2 and 3, while the intact header still makes the file look like
             // a database, so the damage shows only when a table page is read.
             f.seekp(4096);
             const std::string junk(8192, '\x55');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        // The game's table over a few pages.
        SqliteFile(file()).Must(
            "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
            "INSERT INTO kv SELECT 'K' || i, printf('%.100c', 'v') FROM n;");
        // The 300 rows of 100 characters take over 30000 bytes, so this holds with room to spare.
        // More than three pages means the junk overwrites existing pages and does not lengthen the
        // file.
        ASSERT_GT(std::filesystem::file_size(file()), 3 * 4096u);
        c.spoil(file());
        // Read after the spoiling and before the store opens: the set-aside copy must match these
        // bytes, not the healthy file.
        const std::string spoiled = ReadBytes(file());
        lines.clear();
        {
            auto s = OpenStore();
            // The new store starts empty; no rows are salvaged from the damaged file.
            EXPECT_FALSE(s->HasKey("K1"));
            s->SetInt("after", 3);
        }
        std::vector<std::string> aside;  // the database files set aside, without their -wal and -shm
        // The prefix also matches side files moved along with the database, so those are filtered
        // out before counting.
        for (const std::string& n : FilesStartingWith(data.path(), "settings.db.corrupt-"))
            if (!n.ends_with("-wal") && !n.ends_with("-shm")) aside.push_back(n);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(data.path() / aside[0]) == spoiled) << "the set-aside copy is the file as it was";
        EXPECT_EQ(Count(eng::LogLevel::Error), 1) << AllLines();
        EXPECT_EQ(OpenStore()->FindInt("after"), 3) << "the fresh store keeps what is set after";
    }
}

TEST_F(StoreFileTest, ASetAsideCopyNeverReplacesAnEarlierOne) {
    // Earlier copies under every name the next ones could take in the coming seconds.
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The names end in a time in seconds. Filling 33 of them, from two seconds ago to thirty
    // ahead, makes the plain name for the present moment already taken.
    for (long long t = now - 2; t <= now + 30; ++t)
        data.Write("settings.db.corrupt-" + std::to_string(t), "earlier " + std::to_string(t));
    const auto earlier = FilesStartingWith(data.path(), "settings.db.corrupt-");
    for (const char* junk : {"first junk", "second junk"}) {
        // Each spoiled file ends in its own text, such as 4096 times 'f' and then "first junk".
        // The earlier copies do not contain " junk", so the count below finds just these two.
        data.Write("settings.db", std::string(4096, junk[0]) + junk);
        // The returned store is a temporary and closes at the end of this statement, before the
        // next round overwrites the file.
        OpenStore();
    }
    // The expected content is rebuilt from the name: a file ending in "-1700000000" must still
    // read "earlier 1700000000".
    for (const std::string& name : earlier)
        EXPECT_EQ(ReadBytes(data.path() / name), "earlier " + name.substr(name.rfind('-') + 1)) << name;
    int junks = 0;
    for (const std::string& name : FilesStartingWith(data.path(), "settings.db.corrupt-"))
        if (!name.ends_with("-wal") && !name.ends_with("-shm"))
            junks += ReadBytes(data.path() / name).find(" junk") != std::string::npos;
    EXPECT_EQ(junks, 2) << "both spoiled files kept, each under a name of its own";
}

TEST_F(StoreFileTest, AKvTableOfAnotherShapeIsReportedReadAndKeepsTakingWrites) {
    struct Case {
        const char* what;
        const char* fixture;
        bool readable;  // the old values can be read without guessing
    };
    // In the first three the key and value columns are there, so 12 and 340 can be read whatever
    // their stored type. The last has only k and v, and the store starts without values instead of
    // guessing which column is which.
    const Case cases[] = {
        {"values in a TEXT column",
         "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);"
         "INSERT INTO kv VALUES('CUR_LEVEL_KEY', '12'), ('TOTAL_COIN_KEY', '340');",
         true},
        {"values stored as reals",
         "CREATE TABLE kv (key TEXT PRIMARY KEY, value REAL);"
         "INSERT INTO kv VALUES('CUR_LEVEL_KEY', 12.0), ('TOTAL_COIN_KEY', 340.0);",
         true},
        {"an extra column every row must fill",
         "CREATE TABLE kv (key TEXT PRIMARY KEY, value, updated INTEGER NOT NULL);"
         "INSERT INTO kv VALUES('CUR_LEVEL_KEY', 12, 1), ('TOTAL_COIN_KEY', 340, 1);",
         true},
        {"other columns",
         "CREATE TABLE kv (k TEXT PRIMARY KEY, v);"
         "INSERT INTO kv VALUES('CUR_LEVEL_KEY', 12), ('TOTAL_COIN_KEY', 340);",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        SqliteFile(file()).Must(c.fixture);
        lines.clear();
        {
            auto s = OpenStore();
            EXPECT_EQ(s->FindInt("CUR_LEVEL_KEY"), c.readable ? std::optional<int>(12) : std::nullopt);
            EXPECT_EQ(s->FindInt("TOTAL_COIN_KEY"), c.readable ? std::optional<int>(340) : std::nullopt);
            s->SetInt("CUR_LEVEL_KEY", 13);
            s->SetInt("TOTAL_COIN_KEY", 440);
        }
        // One line for the whole session: the odd table is reported, and the two sets that follow
        // add nothing.
        ASSERT_EQ(lines.size(), 1u) << AllLines();
        EXPECT_NE(lines[0].text.find(file()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("kv"), std::string::npos) << lines[0].text;
        lines.clear();
        // The second opening must find the new values without a report, so the first one has to
        // leave behind a table in the game's own shape.
        auto again = OpenStore();
        EXPECT_EQ(again->FindInt("CUR_LEVEL_KEY"), 13) << "writes were kept";
        EXPECT_EQ(again->FindInt("TOTAL_COIN_KEY"), 440);
        EXPECT_TRUE(lines.empty()) << "reported once: " << AllLines();
        // The rows as found are still in the file.
        SqliteFile f(file(), SQLITE_OPEN_READONLY);
        // Counts the tables that still hold both old rows, without assuming what the old table is
        // called now. A table holding the new 13 and 440 matches nothing in the list, so it is not
        // counted. The list has numbers and texts because the fixtures store both; a real 12.0
        // equals 12.
        int kept = 0;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.db(), "SELECT name FROM sqlite_schema WHERE type='table'", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            kept += f.Text("SELECT count(*) FROM \"" + t + "\" WHERE " + (c.readable ? "value" : "v") +
                           " IN (12, 340, '12', '340')") == "2";
        }
        sqlite3_finalize(st);
        EXPECT_EQ(kept, 1) << "one table still holds the two rows as they were";
    }
}

TEST_F(StoreFileTest, AValueIsReadAsAnIntegerOnlyWhenThatIsUnambiguous) {
    // A table without types, as another program may have made it.
    SqliteFile(file()).Must(
        "CREATE TABLE kv (key TEXT PRIMARY KEY, value);"
        "INSERT INTO kv VALUES ('int', 12), ('text', '12'), ('negative', '-3'), ('real', 12.0),"
        "('suffix', '12abc'), ('half', 12.5), ('huge', '99999999999'), ('spaced', ' 12');");
    struct Case {
        const char* key;
        std::optional<int> value;
        bool reported;
    };
    // The value column has no type, so SQLite keeps each value as it was inserted. A whole number
    // is accepted as integer, text or real. Refused are trailing letters, a fraction, a leading
    // space, and 99999999999, which is beyond the 2147483647 a 32-bit int can hold.
    const Case cases[] = {
        {"int", 12, false},
        {"text", 12, false},
        {"negative", -3, false},
        {"real", 12, false},
        {"suffix", std::nullopt, true},
        {"half", std::nullopt, true},
        {"huge", std::nullopt, true},
        {"spaced", std::nullopt, true},
    };
    auto s = OpenStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        lines.clear();
        // Read twice on purpose: the second read must give the same answer without adding a second
        // line to the log.
        EXPECT_EQ(s->FindInt(c.key), c.value);
        EXPECT_EQ(s->FindInt(c.key), c.value);
        if (c.reported) {
            ASSERT_EQ(lines.size(), 1u) << "once: " << AllLines();
            EXPECT_NE(lines[0].text.find(std::string("'") + c.key + "'"), std::string::npos) << lines[0].text;
        } else {
            EXPECT_TRUE(lines.empty()) << AllLines();
        }
    }
    // Being refused as an integer does not spoil the value; it can still be read as the text it
    // is.
    EXPECT_EQ(s->FindString("suffix"), "12abc") << "still a fine text";
}

TEST_F(StoreFileTest, InTheGamesOwnTableATextStaysATextAndAWholeRealReadsAsAnInteger) {
    {
        auto s = OpenStore();
        s->SetString("LAST_TIME_SHOW_RATE", "1700000000");
    }
    // SetInt and SetString cannot store a real, so plain SQL puts them in, after the first store
    // has closed. The 12.0 is whole and reads as 12; the 2.5 would lose its fraction and is
    // refused.
    SqliteFile(file()).Must("INSERT INTO kv VALUES('CUR_LEVEL_KEY', 12.0), ('half', 2.5)");
    auto s = OpenStore();
    // The opposite of the untyped table above, where the text '12' reads as 12: here the store
    // wrote the text itself, so its type is to be trusted.
    EXPECT_EQ(s->FindInt("LAST_TIME_SHOW_RATE"), std::nullopt) << "set as a text";
    EXPECT_EQ(s->FindString("LAST_TIME_SHOW_RATE"), "1700000000");
    EXPECT_EQ(s->FindInt("CUR_LEVEL_KEY"), 12);
    EXPECT_EQ(s->FindInt("half"), std::nullopt);
}

TEST_F(StoreFileTest, ASetIsOnTheDiskBeforeItReturns) {
    // Not only handed to the operating system (which a kill survives) but synced, which a
    // power cut survives: each set is a commit that flushes the WAL.
    auto s = OpenStore();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Taken afresh for each set and after the store has opened, so syncs from the opening or
        // an earlier set cannot stand in for a missing one.
        const int before = vfs.syncs;
        s->SetInt("CUR_LEVEL_KEY", level);
        EXPECT_GE(vfs.syncs - before, 1) << "syncs for one set";
    }
}

TEST_F(StoreFileTest, AFirstStartMakesItsFileWithoutSyncingAndSyncsEverySetFromThenOn) {
    // A file made now holds nothing to lose; a first start should not wait for the disk to make it.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing file" : "a first start");
        const int beforeOpen = vfs.syncs;
        auto s = OpenStore();
        if (!existing) {
            EXPECT_EQ(vfs.syncs - beforeOpen, 0) << "syncs to make the file";
        }
        const int before = vfs.syncs;
        s->SetInt("CUR_LEVEL_KEY", existing ? 2 : 1);
        EXPECT_GE(vfs.syncs - before, 1) << "syncs for one set";
    }
    // The rounds write 1 and then 2, so reading 2 shows that the set on the existing file replaced
    // the earlier value.
    EXPECT_EQ(SqliteFile(file()).Setting("CUR_LEVEL_KEY"), 2);
}
