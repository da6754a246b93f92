// The autopilot as a simulated player, through the shipped binary: with a skill it plays the
// level's solved taps (a perfect one wins levels that steering by sight loses; one that leaves
// out every tap loses), with --bot-play-on it goes on through the revive offer and the end
// screen level after level, and a seed replays the same player.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using testing_support::TempDir;

namespace {

struct BotRun {
    std::vector<nlohmann::json> results;  // trace lines of kind "result"
    std::vector<std::string> events;      // analytics event names, in order
    std::vector<nlohmann::json> params;   // their parameters
};

BotRun Play(const std::vector<std::string>& extra) {
    TempDir dir;
    std::vector<std::string> args{"--headless", "--play-now",       "--bot", "--trace", dir.str() + "/t.jsonl",
                                  "--data-dir", dir.str() + "/data"};
    args.insert(args.end(), extra.begin(), extra.end());
    testing_support::GameProcess game(args, dir.str() + "/stderr.txt");
    EXPECT_EQ(game.Wait(), 0) << game.StandardError();
    BotRun r;
    r.results = testing_support::ReadJsonLines(dir.path() / "t.jsonl", "result");
    for (const auto& e : testing_support::ReadJsonLines(dir.path() / "t.jsonl", "analytics")) {
        r.events.push_back(e["name"]);
        r.params.push_back(e["params"]);
    }
    return r;
}

size_t Count(const BotRun& r, const std::string& name) { return std::count(r.events.begin(), r.events.end(), name); }

class PerfectPlayer : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(PerfectPlayer, WinsTheLevelWithTheSolvedTaps) {
    const int level = GetParam();
    const BotRun r = Play({"--level", std::to_string(level), "--bot-miss", "0", "--seconds", "40"});
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_TRUE(r.results[0]["win"].get<bool>()) << "level " << level;
    EXPECT_EQ(r.results[0]["level"], level);
}

// Levels the autopilot steering by sight loses, and the last one.
INSTANTIATE_TEST_SUITE_P(Levels, PerfectPlayer, ::testing::Values(13, 14, 24, 87, 104, 110));

TEST(SkilledBot, APlayerWhoLeavesOutEveryTapLoses) {
    const BotRun r = Play({"--level", "2", "--bot-miss", "1", "--seconds", "40"});
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_FALSE(r.results[0]["win"].get<bool>());
}

TEST(SkilledBot, PlaysOnLevelAfterLevel) {
    const BotRun r = Play({"--bot-miss", "0", "--bot-play-on", "--seconds", "120"});
    ASSERT_GE(r.results.size(), 3u);
    for (size_t i = 0; i < r.results.size(); ++i) {
        EXPECT_TRUE(r.results[i]["win"].get<bool>());
        EXPECT_EQ(r.results[i]["level"], static_cast<int>(i) + 1) << "the next level each time";
    }
    EXPECT_GE(Count(r, "click_next_game_button"), r.results.size() - 1);
}

TEST(SkilledBot, AnswersTheReviveOfferAsItsChanceSaysAndTriesAgain) {
    for (const bool takes : {false, true}) {
        const BotRun r = Play(
            {"--level", "2", "--bot-miss", "1", "--bot-play-on", "--bot-revive", takes ? "1" : "0", "--seconds", "60"});
        ASSERT_GE(r.results.size(), 2u) << "lost, then played again";
        EXPECT_GE(Count(r, "revive_dialog_show"), 1u);
        EXPECT_GE(Count(r, "click_try_again_button"), 1u);
        const size_t asked = Count(r, "rewarded_click_to_show");
        if (takes)
            EXPECT_EQ(asked, Count(r, "revive_dialog_show")) << "every offer taken up";
        else
            EXPECT_EQ(asked, 0u);
        for (const auto& result : r.results) EXPECT_EQ(result["level"], 2) << "a loss plays the level again";
    }
}

TEST(SkilledBot, TheSameSeedIsTheSamePlayer) {
    const std::vector<std::string> args{"--bot-miss",   "0.15", "--bot-late", "0.01", "--bot-play-on",
                                        "--bot-revive", "0.5",  "--seed",     "77",   "--seconds",
                                        "180"};
    const BotRun a = Play(args), b = Play(args);
    ASSERT_GT(a.results.size(), 3u);
    ASSERT_EQ(a.results.size(), b.results.size());
    for (size_t i = 0; i < a.results.size(); ++i) {
        EXPECT_EQ(a.results[i]["win"], b.results[i]["win"]) << i;
        EXPECT_EQ(a.results[i]["frame"], b.results[i]["frame"]) << i;
    }
    // The play's events; the configuration fetch ends on a worker thread whenever it does.
    auto play = [](std::vector<std::string> events) {
        std::erase(events, "remoteconfig_fetched");
        return events;
    };
    EXPECT_EQ(play(a.events), play(b.events));
}
