// The game binary and its data folder: one game at a time on a folder, and never a shared
// temporary folder when the user has no home.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/engine/data_dir_lock.h"
#include "support/engine_fixture.h"
#include "support/game_binary.h"

using namespace testing_support;

// The lock is taken by the test process itself, so the game meets a real holder. The bot would
// play for 30 seconds if it were let in, which gives the missing settings.db its meaning.
TEST(GameDataFolder, ASecondGameOnTheSameFolderRefusesToStartAndTouchesNothing) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    std::filesystem::create_directories(data);
    // Has to stay in scope until the game has exited, as the destructor gives the folder up.
    eng::DataDirLock first(data);  // as the running game holds it
    ASSERT_TRUE(first.held()) << first.message();
    GameProcess second({"--headless", "--play-now", "--bot", "--seconds", "30", "--data-dir", data},
                       dir.str() + "/err.txt");
    EXPECT_EQ(second.Wait(), 2);
    // Read after Wait, when the process can write no more to its error file.
    const std::string err = second.StandardError();
    EXPECT_NE(err.find("another"), std::string::npos) << err;
    EXPECT_NE(err.find(data), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(data + "/settings.db")) << "no coins or level written";
}

// The first lock ends at its closing brace, before the game starts. Whatever it leaves in the
// folder must not count as a holder.
TEST(GameDataFolder, AGameRunsWhenTheFolderIsFreeAgain) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    std::filesystem::create_directories(data);
    { eng::DataDirLock earlier(data); }
    GameProcess game({"--headless", "--seconds", "1", "--data-dir", data}, dir.str() + "/err.txt");
    EXPECT_EQ(game.Wait(), 0) << game.StandardError();
}

TEST(GameDataFolder, WithNoHomeAnywhereTheGameRefusesInsteadOfSavingToATemporaryFolder) {
    constexpr uid_t kHomeless = 54321;  // a user id with no entry in the user database
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run the game as another user";
    // A null result means no entry, so the user database can't supply a home either. With an entry
    // the test would prove nothing.
    if (::getpwuid(kHomeless)) GTEST_SKIP() << "user " << kHomeless << " exists here";
    TempDir dir;
    // The folder belongs to root while the game runs as another user. Opened to all, it can't be
    // the cause of the refusal.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::filesystem::path shared = std::filesystem::temp_directory_path() / "tarvex";
    // A folder left by something else must not fail the test, so its absence is checked at the end
    // only if it was absent here.
    const bool sharedBefore = std::filesystem::exists(shared);
    ProcessOptions o;
    o.unsetEnv = {"HOME", "XDG_DATA_HOME"};
    o.uid = kHomeless;
    // No --data-dir here: it would name a folder outright and the search for a home would not
    // matter.
    GameProcess game({"--headless", "--seconds", "1"}, dir.str() + "/err.txt", o);
    EXPECT_EQ(game.Wait(), 2);
    const std::string err = game.StandardError();
    EXPECT_NE(err.find("--data-dir"), std::string::npos) << err;
    EXPECT_NE(err.find("HOME"), std::string::npos) << err;
    if (!sharedBefore) {
        EXPECT_FALSE(std::filesystem::exists(shared)) << "nothing in " << shared;
    }
}

TEST(GameDataFolder, ALockThatCannotBeTakenStopsTheGameLikeAHeldOne) {
    for (const bool directory : {true, false}) {
        SCOPED_TRACE(directory ? "the lock a directory" : "the lock a dangling link");
        TempDir dir;
        const std::string data = dir.str() + "/data";
        // The folder exists and is free. What stands at the lock's path is the one obstacle.
        std::filesystem::create_directories(data);
        if (directory)
            std::filesystem::create_directory(data + "/tarvex.lock");
        else
            std::filesystem::create_symlink(dir.str() + "/nowhere", data + "/tarvex.lock");
        GameProcess game({"--headless", "--play-now", "--bot", "--seconds", "30", "--data-dir", data},
                         dir.str() + "/err.txt");
        EXPECT_EQ(game.Wait(), 2);
        const std::string err = game.StandardError();
        EXPECT_NE(err.find("tarvex.lock"), std::string::npos) << err;
        EXPECT_NE(err.find(directory ? "directory" : "symbolic link"), std::string::npos) << err;
        // Failing to take the lock must end the run, not turn into a warning.
        EXPECT_EQ(err.find("going on without it"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(data + "/settings.db")) << "no coins or level written";
        // Creating a file through a dangling link makes its target, so this matters in the link
        // round. In the directory round nothing refers to the path.
        EXPECT_FALSE(std::filesystem::exists(dir.str() + "/nowhere")) << "nothing made through the link";
    }
}

TEST(GameDataFolder, TheFolderAndEveryFileInItAreThePlayersAlone) {
    TempDir dir;
    const std::string data = dir.str() + "/home/share/tarvex";  // made, with the folders above it
    // A child inherits the mask at its start, so it is set just around the constructor and put
    // back before an assertion can leave the test. Under 022 a file asked for as 0666 becomes
    // 0644, and 0644 & 077 is 044, which the check below rejects.
    const mode_t old = ::umask(022);  // the usual one: what the game makes must not depend on it
    GameProcess game({"--headless", "--play-now", "--bot", "--seconds", "5", "--data-dir", data},
                     dir.str() + "/err.txt");
    ::umask(old);
    ASSERT_EQ(game.Wait(), 0) << game.StandardError();
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the data folder";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        // lstat looks at the entry itself, so a link is not judged by its target's mode.
        ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << e.path() << " is readable or writable by others";
        ++files;
    }
    // The count keeps the loop from passing on an empty folder.
    EXPECT_GE(files, 4) << "settings, installation id, events, lock at least";
    for (const char* name : {"settings.db", "installation_id", "analytics.jsonl", "tarvex.lock"})
        EXPECT_TRUE(std::filesystem::exists(data + "/" + name)) << name;
}

// Opening a pipe to read normally blocks until a writer comes, and none ever does here. Unlike a
// lock that can't be taken, this must not stop the game: it reports the pipe and ends with 0.
TEST(GameDataFolder, ANamedPipeInPlaceOfADataFileIsReportedAndNeverWaitedOn) {
    for (const char* name : {"settings.db", "installation_id", "analytics.jsonl", "leaderboard.db", "notifications.db",
                             "store_review.db", "remote_config.db"}) {
        SCOPED_TRACE(name);
        // A fresh folder for each name, so a round has one pipe and its message can come from no
        // other.
        TempDir dir;
        const std::string data = dir.str() + "/data";
        std::filesystem::create_directories(data);
        const std::string pipe = data + "/" + name;
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        GameProcess game({"--headless", "--play-now", "--bot", "--seconds", "5", "--data-dir", data},
                         dir.str() + "/err.txt");
        // A plain Wait would hang along with the game. Sixty seconds leave ample room for a run of
        // five.
        const std::optional<int> code = game.WaitAtMost(60.0);
        ASSERT_TRUE(code.has_value()) << "the game hung on the pipe: " << game.StandardError();
        EXPECT_EQ(*code, 0) << game.StandardError();
        const std::string err = game.StandardError();
        EXPECT_NE(err.find(pipe), std::string::npos) << err;
        EXPECT_NE(err.find("named pipe"), std::string::npos) << err;
        struct stat st {};
        ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
        // The pipe must not have been deleted and replaced by a regular file.
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it is";
    }
}
