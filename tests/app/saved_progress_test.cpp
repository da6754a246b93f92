// A won level's progress against what can happen to the saved game: another connection
// holding the store while the level is won, and the game killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/component_table.h"
#include "app/game_options.h"
#include "core/game_manager.h"
#include "economy/key_game.h"
#include "support/engine_fixture.h"
#include "support/fault_vfs.h"
#include "support/game_binary.h"

using namespace testing_support;
using tarvex::KeyGame;

TEST(SavedProgress, AWinWhileAnotherConnectionHoldsTheStoreIsSavedOnceItLetsGo) {
    FaultVfs vfs;  // counts the time SQLite would wait
    TempDir data;
    const std::string file = data.str() + "/settings.db";
    tarvex::GameManager::isReplay = false;
    eng::HarnessOptions o;
    o.memoryStore = false;
    o.dataDir = data.str();
    o.registerComponents = RegisterGameComponents;
    auto h = std::make_unique<eng::Harness>(o);
    std::vector<nlohmann::json> results;
    h->engine().tracer().SetSink([&](const nlohmann::json& j) {
        if (j.value("kind", "") == "result") results.push_back(j);
    });
    GameOptions g;
    g.playNow = true;
    g.bot = true;
    ApplyGameOptions(h->engine(), g);
    h->LoadScene(0);
    h->Step(5);

    SqliteFile other(file);
    other.Must("BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES('OTHER', 1);");
    const double start = vfs.sleptMs();
    ASSERT_TRUE(h->RunUntil([&] { return !results.empty(); }, 60.0)) << "no result";
    ASSERT_TRUE(results[0]["win"].get<bool>());
    h->RunSeconds(5.0);  // the win screen pays the coins
    EXPECT_LE(vfs.sleptMs() - start, 5.0) << "ms all frames of the level and its win waited";
    EXPECT_EQ(eng::StoredSettings::GetInt(KeyGame::CURRENT_LEVEL_KEY), 1) << "the game sees its win at once";
    EXPECT_EQ(eng::StoredSettings::GetInt(KeyGame::TOTAL_COIN_KEY), 100);
    EXPECT_NE(SqliteFile(file).Setting(KeyGame::CURRENT_LEVEL_KEY), 1) << "not on disk while locked";

    other.Must("ROLLBACK");
    h->Step();
    SqliteFile reader(file);
    EXPECT_EQ(reader.Setting(KeyGame::CURRENT_LEVEL_KEY), 1) << "saved by the next frame";
    EXPECT_EQ(reader.Setting(KeyGame::TOTAL_COIN_KEY), 100);
    h.reset();
    tarvex::GameManager::isReplay = false;
}

// The shipped binary, killed (SIGKILL) at random moments of runs that each play the next
// level with the autopilot: the store always opens as it is, and the level counter and the
// coins never go backwards. A level the autopilot loses is skipped with --level (which stores
// the counter forward).
TEST(SavedProgress, KillsAtRandomMomentsNeverLoseAWonLevelOrTheStore) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kBudget = std::chrono::seconds(10);  // of wall time for the kills
    constexpr int kMostTrials = 400;
    constexpr int kLevels = 110;
    TempDir dir;
    const std::string data = dir.str() + "/data";
    const std::string err = dir.str() + "/err.txt";
    const auto args = [&](int level) {
        return std::vector<std::string>{"--headless", "--play-now", "--bot",      "--level", std::to_string(level),
                                        "--seconds",  "20",         "--data-dir", data};
    };
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    struct Progress {
        long long level = 0, coins = 0;
    };
    const auto read = [&](Progress& p) {
        SqliteFile f(data + "/settings.db", SQLITE_OPEN_READONLY);
        ASSERT_TRUE(f.ok());
        ASSERT_EQ(f.Text("PRAGMA quick_check"), "ok");
        p.level = f.Setting(KeyGame::CURRENT_LEVEL_KEY).value_or(0);
        p.coins = f.Setting(KeyGame::TOTAL_COIN_KEY).value_or(0);
        for (const std::string& n : FilesStartingWith(data, "settings.db."))
            ADD_FAILURE() << "the store was set aside: " << n;
    };

    // One run to its end: how long a run takes here, and that it wins.
    const auto t0 = Clock::now();
    {
        GameProcess run(args(1), err);
        ASSERT_EQ(run.Wait(), 0) << run.StandardError();
    }
    const auto runTime = Clock::now() - t0;
    Progress last;
    ASSERT_NO_FATAL_FAILURE(read(last));
    ASSERT_EQ(last.level, 1) << "the autopilot wins level 1";

    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    int trials = 0, killed = 0, wins = 0;
    int next = 2;  // the level the next run plays, as shown to the player
    // A slow or busy machine (sanitizers, parallel tests) gets up to three budgets to reach the
    // wins the end checks.
    const auto end = Clock::now() + kBudget, longest = Clock::now() + 3 * kBudget;
    const auto more = [&] { return Clock::now() < end || (wins < 5 && Clock::now() < longest); };
    while (more() && trials < kMostTrials && next <= kLevels) {
        ++trials;
        SCOPED_TRACE("trial " + std::to_string(trials) + ", level " + std::to_string(next));
        GameProcess run(args(next), err);
        ASSERT_TRUE(run.started());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));  // the random moment
        run.Kill();
        const int code = run.Wait();
        killed += code == -SIGKILL;
        ASSERT_TRUE(code == -SIGKILL || code == 0) << "ended with " << code << ": " << run.StandardError();
        Progress now;
        ASSERT_NO_FATAL_FAILURE(read(now));
        ASSERT_GE(now.level, last.level);
        ASSERT_LE(now.level, next);
        ASSERT_GE(now.coins, last.coins);
        if (now.level == next) {
            ++wins;
            ++next;
        } else if (code == 0) {
            ++next;  // ran to its end and lost: the autopilot does not win this one
        }
        last = now;
    }
    EXPECT_GE(killed, trials / 4) << "most runs are cut short: " << killed << " of " << trials;
    EXPECT_GE(wins, 5) << "runs won their level before the kill or the end";
    // And the game itself opens the store as it is.
    eng::Harness host;
    auto store = eng::MakeSqliteStore(data + "/settings.db");
    EXPECT_EQ(store->FindInt(KeyGame::CURRENT_LEVEL_KEY), last.level);
    EXPECT_EQ(store->FindInt(KeyGame::TOTAL_COIN_KEY), last.coins);
}
