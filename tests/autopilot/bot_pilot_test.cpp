// The autopilot on the headless virtual clock: it wins every shipped level through the
// --bot path, and keeps winning when the run does not go as planned (a revive after a loss,
// late frames, other frame rates, a tap that is not its own), because it plans again from
// what the game shows.
#include "autopilot/bot_pilot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

#include "app/component_table.h"
#include "app/game_options.h"
#include "core/core_fixture.h"
#include "core/object_base.h"

using namespace tarvex;
using testing_support::CoreTest;

namespace {

class BotPilotTest : public CoreTest {
  protected:
    // A fresh engine and services, with frames of `frameTime` seconds.
    void Reboot(double frameTime = 1.0 / 60.0) {
        harness.reset();
        services.reset();
        trace.clear();
        GameManager::isReplay = false;
        services = std::make_unique<testing_support::ServiceScope>();
        eng::HarnessOptions o;
        o.registerComponents = RegisterGameComponents;
        o.frameTime = frameTime;
        o.services = services->Services();
        harness = std::make_unique<eng::Harness>(o);
        engine().tracer().SetSink([this](const nlohmann::json& j) { trace.push_back(j); });
    }

    // Boots into the level shown as "LEVEL n", starts the run and hands it to the autopilot.
    void StartWithBot(int level) {
        BootToLevel(level - 1);
        eng::GameObject::Create("BotPilot")->AddComponent<BotPilot>();
        StartRun();
    }

    // Frames of delta(i) seconds (i counts from 0) until the run ends or `seconds` of game time
    // pass; the results traced so far.
    std::vector<nlohmann::json> PlayOn(const std::function<double(int)>& delta, double seconds = 40.0) {
        const double until = eng::Time::TimeAsDouble() + seconds;
        for (int i = 0; !gm()->isGameOver && eng::Time::TimeAsDouble() < until; ++i) engine().Frame(delta(i));
        return Traced("result");
    }

    // Why the autopilot planned (the "why" of its trace lines), in order.
    std::string Plans() const {
        std::string out;
        for (const auto& j : Traced("bot"))
            out += j.value("why", "?") + (j.contains("no_win") ? "(" + j["no_win"].get<std::string>() + ") " : " ");
        return out;
    }
};

}  // namespace

TEST_F(BotPilotTest, WinsEveryShippedLevelThroughTheBotOption) {
    const int levels = levelRecordCount;
    int won = 0;
    double gameSeconds = 0.0;
    std::string lost;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int level = 1; level <= levels; ++level) {
        Reboot();
        // As `tarvex --headless --play-now --bot --level N` does.
        GameOptions o;
        o.playNow = true;
        o.bot = true;
        o.level = level;
        ApplyGameOptions(engine(), o);
        harness->LoadScene(0);
        harness->RunUntil([&] { return !Traced("result").empty(); }, 60.0);
        const auto results = Traced("result");
        const bool win = results.size() == 1 && results[0].value("win", false) && results[0].value("level", 0) == level;
        if (win) {
            ++won;
            gameSeconds += results[0]["t"].get<double>();
        } else {
            lost += " " + std::to_string(level) + " (plans: " + Plans() + ")";
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << "the autopilot won " << won << " of " << levels << " levels (" << gameSeconds
              << " s of game time from boot to result, " << wall << " s to run)\n";
    RecordProperty("levels_won", won);
    EXPECT_EQ(won, levels) << "lost:" << lost;
}

namespace {

class RevivedTable : public BotPilotTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(RevivedTable, AfterAReviveItPlansFromWhereTheRunnerStoppedAndWins) {
    const int level = GetParam();
    // No taps: the runner meets the first obstacle on its lane and the revive is offered.
    BootToLevel(level - 1);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return gm()->isGameOver; }, 30.0));
    ASSERT_FALSE(Traced("result").at(0)["win"].get<bool>());
    ASSERT_TRUE(RunUntil([&] { return ReviveShown(); }, 4.0));
    // The autopilot takes over, and the paid advertisement's handler revives the runner
    // inside the obstacle, while the ring's obstacles have kept moving.
    eng::GameObject::Create("BotPilot")->AddComponent<BotPilot>();
    ui()->uiRevive->callbackReviveSuccess();
    ASSERT_FALSE(gm()->isGameOver);
    const auto results = PlayOn([&](int) { return harness->frameTime(); });
    ASSERT_EQ(results.size(), 2u) << "no result after the revive; plans: " << Plans();
    EXPECT_TRUE(results[1]["win"].get<bool>()) << "plans: " << Plans();
}

INSTANTIATE_TEST_SUITE_P(Levels, RevivedTable, ::testing::Values(2, 13, 37, 64, 88, 110));

namespace {

// Long frames now and then: every `every` frames one of `late` seconds. Before the autopilot
// moved its next tap earlier where the level leaves room, such frames read a tap planned
// for the last moment too late and these levels were lost.
struct LateCase {
    int level;
    int every;
    double late;
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << "level " << c.level << ", every " << c.every << "th frame " << c.late << " s";
}

class LateFrameTable : public BotPilotTest, public ::testing::WithParamInterface<LateCase> {};

}  // namespace

TEST_P(LateFrameTable, LateFramesDoNotDerailIt) {
    const LateCase c = GetParam();
    StartWithBot(c.level);
    const double frame = harness->frameTime();
    const auto results = PlayOn([&](int i) { return i % c.every == c.every - 1 ? c.late : frame; });
    ASSERT_EQ(results.size(), 1u) << "plans: " << Plans();
    EXPECT_TRUE(results[0]["win"].get<bool>()) << "plans: " << Plans();
}

INSTANTIATE_TEST_SUITE_P(Levels, LateFrameTable,
                         ::testing::Values(LateCase{12, 90, 0.1}, LateCase{13, 90, 0.1}, LateCase{23, 90, 0.05},
                                           LateCase{55, 90, 0.05}, LateCase{67, 47, 0.1}, LateCase{88, 47, 0.1},
                                           LateCase{104, 90, 0.05}, LateCase{110, 47, 0.1}));

TEST_F(BotPilotTest, AFrameThatPassesAPlannedTapBringsANewPlan) {
    StartWithBot(40);
    const double frame = harness->frameTime();
    // Normal frames until the latest plan's next tap is due two frames on (the autopilot
    // queues a tap one frame ahead, so it is not queued yet), then one frame of 0.1 s that
    // passes it.
    bool due = false;
    for (int i = 0; i < 1200 && !due && !gm()->isGameOver; ++i) {
        Step();
        const auto plans = Traced("bot");
        if (plans.empty() || plans.back().value("next_tap", -1.0) <= 0.0) continue;
        const double tapAt = plans.back()["t"].get<double>() + plans.back()["next_tap"].get<double>();
        const double now = eng::Time::TimeAsDouble();
        due = now + 2.25 * frame >= tapAt && now + 1.25 * frame < tapAt;
    }
    ASSERT_TRUE(due) << "no planned tap met";
    const size_t before = Traced("bot").size();
    engine().Frame(0.1);
    const auto results = PlayOn([&](int) { return frame; });
    const auto after = Traced("bot");
    ASSERT_GT(after.size(), before);
    EXPECT_EQ(after[before].value("why", ""), "late") << Plans();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]["win"].get<bool>()) << Plans();
}

namespace {

class FrameRateTable : public BotPilotTest, public ::testing::WithParamInterface<std::tuple<double, int>> {};

}  // namespace

TEST_P(FrameRateTable, ItTapsOnTheFramesThereAre) {
    const auto [hertz, level] = GetParam();
    Reboot(1.0 / hertz);
    StartWithBot(level);
    const auto results = PlayOn([&](int) { return harness->frameTime(); });
    ASSERT_EQ(results.size(), 1u) << "plans: " << Plans();
    EXPECT_TRUE(results[0]["win"].get<bool>()) << hertz << " Hz, plans: " << Plans();
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTable,
                         ::testing::Combine(::testing::Values(30.0, 144.0), ::testing::Values(16, 48, 87, 103)));

namespace {

// A tap that is not the autopilot's, `at` seconds into the run.
struct StrayCase {
    int level;
    double at;
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << "level " << c.level << ", from " << c.at << " s"; }

class StrayTapTable : public BotPilotTest, public ::testing::WithParamInterface<StrayCase> {};

}  // namespace

TEST_P(StrayTapTable, ATapOfSomeoneElseIsTakenIntoTheNextPlan) {
    const StrayCase c = GetParam();
    StartWithBot(c.level);
    const double frame = harness->frameTime();
    // The stray tap comes on a quiet stretch: settled, no obstacle within 25 degrees ahead.
    auto quiet = [&] {
        if (eng::Time::time() - player()->lastTimeJump < 0.5f) return false;
        const glm::vec3 me = model()->position();
        const float mine = glm::degrees(std::atan2(me.y, me.x));
        for (auto& obj : spawner()->listObjectBase) {
            if (!obj || !obj->gameObject()->activeInHierarchy() || !IsObstacle(obj->spawnedAs.type)) continue;
            const glm::vec3 p = obj->goObstacle->transform()->position();
            const float ahead = std::fmod(mine - glm::degrees(std::atan2(p.y, p.x)) + 720.0f, 360.0f);
            if (ahead < 25.0f) return false;
        }
        return true;
    };
    bool tapped = false;
    const auto results = PlayOn([&](int) {
        if (!tapped && eng::Time::TimeAsDouble() - runStartTime >= c.at && quiet()) {
            harness->Key("space");
            tapped = true;
        }
        return frame;
    });
    ASSERT_TRUE(tapped);
    ASSERT_EQ(results.size(), 1u) << "plans: " << Plans();
    EXPECT_TRUE(results[0]["win"].get<bool>()) << "plans: " << Plans();
}

INSTANTIATE_TEST_SUITE_P(Levels, StrayTapTable,
                         ::testing::Values(StrayCase{7, 1.0}, StrayCase{21, 2.5}, StrayCase{44, 4.0},
                                           StrayCase{69, 1.5}, StrayCase{91, 3.0}, StrayCase{109, 5.0}));
