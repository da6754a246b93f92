// The game binary and its data folder: one game at a time on a folder, and never a shared
// temporary folder when the user has no home.
#include <gtest/gtest.h>
#include <pwd.h>

#include "platform/engine/data_dir_lock.h"
#include "support/engine_fixture.h"
#include "support/game_binary.h"

using namespace testing_support;

// Starts the real game binary as a child process and judges it by its exit code, its captured
// standard error and what it leaves on disk. A DataDirLock taken in the test process plays the
// part of a running game: while it lives the child must stop with status 2, and once it is
// destroyed a child must run to status 0. The last test removes the environment and the user
// database as sources of a home folder and expects a refusal.
TEST(GameDataFolder, ASecondGameOnTheSameFolderRefusesToStartAndTouchesNothing) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    std::filesystem::create_directories(data);
    eng::DataDirLock first(data);  // as the running game holds it
    ASSERT_TRUE(first.held()) << first.message();
    GameProcess second({"--headless", "--play-now", "--bot", "--seconds", "30", "--data-dir", data},
                       dir.str() + "/err.txt");
    EXPECT_EQ(second.Wait(), 2);
    const std::string err = second.StandardError();
    EXPECT_NE(err.find("another"), std::string::npos) << err;
    EXPECT_NE(err.find(data), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(data + "/settings.db")) << "no coins or level written";
}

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
    if (::getpwuid(kHomeless)) GTEST_SKIP() << "user " << kHomeless << " exists here";
    TempDir dir;
    // The child runs under another user id, so the scratch folder must be open to users other than
    // its owner.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::filesystem::path shared = std::filesystem::temp_directory_path() / "tarvex";
    // Noted before the run, because a folder that was already there says nothing about this child.
    const bool sharedBefore = std::filesystem::exists(shared);
    ProcessOptions o;
    // Both variables must go along with the unknown user id, or the game could still work out a
    // home folder and run.
    o.unsetEnv = {"HOME", "XDG_DATA_HOME"};
    o.uid = kHomeless;
    GameProcess game({"--headless", "--seconds", "1"}, dir.str() + "/err.txt", o);
    EXPECT_EQ(game.Wait(), 2);
    const std::string err = game.StandardError();
    EXPECT_NE(err.find("--data-dir"), std::string::npos) << err;
    EXPECT_NE(err.find("HOME"), std::string::npos) << err;
    if (!sharedBefore) {
        EXPECT_FALSE(std::filesystem::exists(shared)) << "nothing in " << shared;
    }
}
