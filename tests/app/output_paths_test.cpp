// Output options never write over the saved game: a trace or screenshot path that is one of
// the data folder's files (by name, through a link, or by another name) is refused before
// anything is opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/engine_fixture.h"
#include "support/game_binary.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Gives each test a data folder that a real game has just written, so there is a save to lose. The
// checks work by comparing the folder's contents before and after a run.
class OutputPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        data = dir.str() + "/data";
        GameProcess first({"--headless", "--play-now", "--bot", "--seconds", "5", "--data-dir", data},
                          dir.str() + "/first.txt");
        // Without a finished first run there would be no save, and an unchanged folder would prove
        // nothing.
        ASSERT_EQ(first.Wait(), 0) << first.StandardError();
        ASSERT_TRUE(fs::exists(data + "/settings.db"));
        fs::create_directories(dir.str() + "/elsewhere");
    }
    // The data folder's files and their bytes.
    std::map<std::string, std::string> Saved() const { return Snapshot(data); }

    TempDir dir;
    std::string data;
};

TEST_F(OutputPaths, ATraceOrScreenshotOverADataFileIsRefusedAndTheSaveIsKept) {
    fs::create_symlink(data + "/settings.db", dir.str() + "/elsewhere/link.jsonl");
    // A hard link is the same file under a second name. No link can be followed back to
    // installation_id, so comparing resolved paths is not enough.
    fs::create_hard_link(data + "/installation_id", dir.str() + "/elsewhere/hard.jsonl");
    struct Case {
        std::string option, path, named;
    };
    // The path with /../data/./ is settings.db spelled differently. store_review.db doesn't exist
    // yet, so it has to be known by name. For the two links, `named` is the data file behind them,
    // not the link.
    const std::vector<Case> cases = {
        {"--trace", data + "/settings.db", "settings.db"},
        {"--trace", data + "/../data/./settings.db", "settings.db"},
        {"--trace", data + "/settings.db-wal", "settings.db-wal"},
        {"--trace", data + "/analytics.jsonl", "analytics.jsonl"},
        {"--trace", data + "/store_review.db", "store_review.db"},  // not made yet
        {"--trace", dir.str() + "/elsewhere/link.jsonl", "settings.db"},
        {"--trace", dir.str() + "/elsewhere/hard.jsonl", "installation_id"},
        {"--screenshot", data + "/settings.db", "settings.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path);
        // Taken in each round, so a change is blamed on the case that made it.
        const auto before = Saved();
        std::vector<std::string> args = {c.option, c.path, "--seconds", "2", "--data-dir", data};
        // The screenshot case runs without --headless.
        if (c.option == "--trace") args.insert(args.begin(), "--headless");
        GameProcess game(args, dir.str() + "/err.txt");
        EXPECT_EQ(game.Wait(), 2);
        const std::string err = game.StandardError();
        EXPECT_NE(err.find(c.option), std::string::npos) << err;
        if (c.option == "--trace") {
            EXPECT_NE(err.find(c.named), std::string::npos) << err;
        }
        // Compares names as well as bytes, so a new or deleted file fails too.
        EXPECT_EQ(Saved(), before) << "the data folder is as it was";
    }
}

// Shows that the refusal goes by file and not by folder: a new name among the saved files is
// allowed.
TEST_F(OutputPaths, ATraceBesideTheDataFilesIsWritten) {
    const std::string trace = data + "/run-trace.jsonl";
    GameProcess game({"--headless", "--seconds", "2", "--trace", trace, "--data-dir", data}, dir.str() + "/err.txt");
    EXPECT_EQ(game.Wait(), 0) << game.StandardError();
    EXPECT_GT(fs::file_size(trace), 0u);
}

}  // namespace
