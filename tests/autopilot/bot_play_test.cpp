// Whole runs of the real game: the autopilot through the shipped binary and through the
// game options, and the level solver's winning taps replayed through the game scene, which
// shows that the scene and templates match the solver's geometry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_options.h"
#include "autopilot/level_solver.h"
#include "core/core_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::TempDir;

namespace {

std::vector<nlohmann::json> ReadTrace(const std::string& path) { return testing_support::ReadJsonLines(path); }

}  // namespace

TEST(BotBinary, PlaysLevelOneToAResultInSixtySeconds) {
    const std::filesystem::path bin = testing_support::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(bin)) << bin << " is built with the tests";
    TempDir dir;
    const std::string tracePath = dir.str() + "/t.jsonl";
    testing_support::GameProcess game({"--headless", "--play-now", "--bot", "--seconds", "60", "--trace", tracePath,
                                       "--data-dir", dir.str() + "/data"},
                                      dir.str() + "/stderr.txt");
    const int status = game.Wait();
    EXPECT_EQ(status, 0);
    const auto lines = ReadTrace(tracePath);
    ASSERT_FALSE(lines.empty());
    std::vector<nlohmann::json> results;
    for (const auto& j : lines)
        if (j.value("kind", "") == "result") results.push_back(j);
    ASSERT_EQ(results.size(), 1u) << "one result for the one attempt";
    EXPECT_EQ(results[0]["level"], 1);
    EXPECT_TRUE(results[0]["win"].get<bool>()) << "the autopilot wins the first level";
    EXPECT_LT(results[0]["rt"].get<double>(), 60.0);
    EXPECT_EQ(lines.back().value("kind", ""), "end");
}

namespace {

// The same through the game options on the harness, for a few levels.
class BotLevelTable : public CoreTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(BotLevelTable, TheAutopilotWinsTheLevel) {
    GameOptions o;
    o.playNow = true;
    o.bot = true;
    o.level = GetParam();
    ApplyGameOptions(engine(), o);
    harness->LoadScene(0);
    harness->RunSeconds(60.0);
    const auto results = Traced("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["level"], GetParam());
    EXPECT_TRUE(results[0]["win"].get<bool>());
    EXPECT_EQ(StoredLevel(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, BotLevelTable, ::testing::Values(1, 10, 50, 110));

namespace {

// The solver's tap list for every shipped level, played on the frame grid through the real
// input path: each one must be won, about when the solver says.
class SolverReplayTable : public CoreTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(SolverReplayTable, TheSolversTapsWinInTheGame) {
    const int display = GetParam();
    const LevelData& record = LevelLibrary::Shared().records().at(static_cast<size_t>(display - 1));
    const SolveResult solved = LevelSolver().Solve(record);
    ASSERT_TRUE(solved.winnable) << solved.reason;
    BootToLevel(display - 1);
    ASSERT_EQ(levelManager()->levelData, record);
    StartRun();
    size_t next = 0;
    const double frame = harness->frameTime();
    ASSERT_TRUE(RunUntil(
        [&] {
            // A tap is read by the frame whose game time, counted from the run start, reaches it.
            const double upcoming = eng::Time::TimeAsDouble() + frame - runStartTime;
            if (next < solved.tapTimes.size() && upcoming + 1e-6 >= solved.tapTimes[next]) {
                harness->Key("space");
                ++next;
            }
            return gm()->isGameOver;
        },
        40.0))
        << "no result";
    std::string contacts;
    for (const auto& c : Traced("contact"))
        contacts += c["tag"].get<std::string>() + "@" + std::to_string(c["t"].get<double>() - runStartTime) + " ";
    const auto results = Traced("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]["win"].get<bool>()) << "level " << display << ": contacts " << contacts;
    EXPECT_EQ(next, solved.tapTimes.size()) << "every tap was played";
    // The solver counts a key only once the runner is settled inside it, so the game's
    // contact comes a little earlier than the solver's win, never later.
    const double won = eng::Time::TimeAsDouble() - runStartTime;
    EXPECT_LE(won, solved.winTime + 1e-3);
    EXPECT_GE(won, solved.winTime - 0.15);
}

INSTANTIATE_TEST_SUITE_P(Levels, SolverReplayTable, ::testing::Range(1, 111));
