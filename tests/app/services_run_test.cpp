// The services through the game binary: a remote configuration file reaches the advertisement
// settings, every event of a scripted run lands in analytics.jsonl in the order the game
// raised it, --now sets the clock the events and "days" read, and --analytics-fail keeps
// the service down.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using testing_support::GameProcess;
using testing_support::TempDir;

namespace {

using testing_support::ReadJsonLines;

struct Finished {
    int code = -1;
    std::string log;  // standard error: the debug log
};

Finished RunGame(const TempDir& dir, std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--data-dir", dir.str() + "/data"};
    all.insert(all.end(), args.begin(), args.end());
    GameProcess p(all, dir.str() + "/stderr.txt");
    Finished f;
    f.code = p.Wait();
    f.log = p.StandardError();
    return f;
}

}  // namespace

TEST(ServicesRun, ARemoteConfigFileReachesTheAdvertisementSettings) {
    TempDir dir;
    dir.Write("rc.json", R"({"inter_period": 5, "enable_banner": false})");
    const Finished f = RunGame(dir, {"--remote-config", dir.str() + "/rc.json", "--seconds", "200"});
    ASSERT_EQ(f.code, 0) << f.log;
    EXPECT_NE(f.log.find("VanLogEvent: remoteconfig_fetched"), std::string::npos) << f.log;
    const size_t fetched = f.log.find("Fetch completed successfully!");
    const size_t pushed = f.log.find("vanlog: ads config: inter_period 5, enable_banner false", fetched);
    EXPECT_NE(fetched, std::string::npos);
    EXPECT_NE(pushed, std::string::npos) << "the advertisement configuration holds 5: " << f.log;
}

TEST(ServicesRun, TheEventFileHoldsEveryEventOfAScriptedRunInOrder) {
    TempDir dir;
    dir.Write("run.script",
              "at 6.0 click btnStore\n"  // after the loading screen's 5 s limit, fetched or not
              "at 7.5 click btnClose\n"
              "at 9.0 click btnPlay\n"
              "at 40 quit\n");
    const Finished f = RunGame(dir, {"--script", dir.str() + "/run.script", "--seconds", "60", "--trace",
                                     dir.str() + "/trace.jsonl", "--now", "2026-12-24T10:30"});
    ASSERT_EQ(f.code, 0) << f.log;
    std::vector<nlohmann::json> traced;
    for (const auto& j : ReadJsonLines(dir.path() / "trace.jsonl"))
        if (j["kind"] == "analytics") traced.push_back(j);
    const auto lines = ReadJsonLines(dir.path() / "data" / "analytics.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["user_property"], "user_first_open_time");
    std::vector<nlohmann::json> events;
    for (const auto& l : lines)
        if (l.contains("name")) events.push_back(l);
    ASSERT_EQ(events.size(), traced.size()) << "every event the game raised is in the file";
    std::vector<std::string> names;
    for (size_t i = 0; i < events.size(); ++i) {
        names.push_back(events[i]["name"]);
        EXPECT_EQ(events[i]["name"], traced[i]["name"]) << "event " << i;
        ASSERT_EQ(events[i]["params"].size(), traced[i]["params"].size()) << "event " << i;
        for (size_t k = 0; k < events[i]["params"].size(); ++k)
            EXPECT_EQ(events[i]["params"][k][0], traced[i]["params"][k][0]) << "event " << i;
        // The clock starts where --now set it and goes on with the run's (virtual) time.
        EXPECT_EQ(events[i]["time"].get<int64_t>(),
                  1798108200 + static_cast<int64_t>(std::floor(traced[i]["rt"].get<double>())))
            << "event " << i;
    }
    // The fetch runs on its own thread, so its event may fall anywhere, and the banner's comes
    // when the ad network's load ends; the rest follow the script.
    std::vector<std::string> played;
    for (const std::string& n : names)
        if (n != "remoteconfig_fetched" && n != "banner_show") played.push_back(n);
    ASSERT_GE(played.size(), 4u) << ::testing::PrintToString(names);
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 4),
              (std::vector<std::string>{"level_show", "click_shop_button", "shop_open", "game_play"}));
}

TEST(ServicesRun, DaysCountsFromTheFirstRunsClock) {
    TempDir dir;
    ASSERT_EQ(RunGame(dir, {"--seconds", "5", "--now", "1798108200"}).code, 0);
    ASSERT_EQ(RunGame(dir, {"--seconds", "5", "--now", std::to_string(1798108200 + 25 * 3600)}).code, 0);
    std::vector<int64_t> days;
    for (const auto& l : ReadJsonLines(dir.path() / "data" / "analytics.jsonl"))
        if (l.value("name", "") == "level_show") days.push_back(l["params"][1][1].get<int64_t>());
    EXPECT_EQ(days, (std::vector<int64_t>{0, 1}));
}

TEST(ServicesRun, AFailedDependencyCheckKeepsEveryEventOutAndTheGameRuns) {
    TempDir dir;
    const Finished f = RunGame(dir, {"--seconds", "8", "--analytics-fail", "UnavailableMissing"});
    ASSERT_EQ(f.code, 0) << f.log;
    EXPECT_NE(f.log.find("[error] Could not resolve all analytics service dependencies: UnavailableMissing"),
              std::string::npos)
        << f.log;
    EXPECT_EQ(f.log.find("VanLogEvent"), std::string::npos);
    EXPECT_EQ(f.log.find("Fetching data..."), std::string::npos);
    EXPECT_TRUE(ReadJsonLines(dir.path() / "data" / "analytics.jsonl").empty());
    EXPECT_NE(f.log.find("SCENE: 1 active"), std::string::npos)
        << "the game scene came up on the loading screen's time limit";
}

TEST(ServicesRun, HeadlessRunsSeeTheRemoteDocumentAtTheSameFrameEveryTime) {
    // Several runs at once, so that a fetch left to the worker thread's timing would land at
    // different frames: on the virtual clock a file fetch has finished before the next frame.
    std::vector<TempDir> dirs(4);
    std::vector<std::unique_ptr<GameProcess>> games;
    for (TempDir& dir : dirs) {
        dir.Write("rc.json", R"({"inter_period": 20})");
        games.push_back(std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--data-dir", dir.str() + "/data", "--seed", "5", "--remote-config",
                                     dir.str() + "/rc.json", "--seconds", "3", "--trace", dir.str() + "/t.jsonl"},
            dir.str() + "/stderr.txt"));
    }
    std::vector<int64_t> frames;
    for (size_t i = 0; i < dirs.size(); ++i) {
        ASSERT_EQ(games[i]->Wait(), 0) << games[i]->StandardError();
        int64_t at = -1;
        for (const auto& j : ReadJsonLines(dirs[i].path() / "t.jsonl", "analytics"))
            if (j["name"] == "remoteconfig_fetched" && at < 0) at = j["frame"].get<int64_t>();
        frames.push_back(at);
    }
    ASSERT_GE(frames[0], 0) << "the document was fetched";
    EXPECT_LE(frames[0], 3) << "a file fetch takes no virtual time";
    for (int64_t f : frames) EXPECT_EQ(f, frames[0]);
}
