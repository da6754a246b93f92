// A scenario script presses every button of the screens with `click PATH` steps; the trace
// shows each screen as it is shown and hidden.
#include <algorithm>
#include <fstream>
#include <set>

#include "screens/screen_fixture.h"
#include "support/json_lines.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

std::vector<nlohmann::json> ReadTrace(const std::string& path) { return testing_support::ReadJsonLines(path); }

// Steps at seconds of real time since start. The runner's results come from the test at
// the times noted: a loss at 7.5 s, wins at 16.5 s and 22.0 s.
const char* kScript = R"(# every button of the lobby, settings panel, store, revive and end-of-level screens
at 3.0 click Canvas/UILobby/groupHolder/btnStore
at 3.5 click Canvas/UIStoreDialog/groupHolder/btnUnlockBuyCoin
at 3.7 click Canvas/UIStoreDialog/groupHolder/btnUnlockBuyAds
at 4.0 click Canvas/UIStoreDialog/groupHolder/btnClose
at 4.75 click Canvas/UILobby/groupHolder/UISetting/btnSetting
at 5.0 click Canvas/UILobby/groupHolder/btnRanking
at 5.15 click Canvas/UILobby/groupHolder/UISetting/Panel/btnVibrate
at 5.25 click Canvas/UILobby/groupHolder/UISetting/Panel/btnSound
at 5.35 click Canvas/UILobby/groupHolder/UISetting/Panel/btnMusic
at 5.5 click Canvas/UILobby/groupHolder/btnRateUs
at 5.6 click Canvas/UILobby/groupHolder/UISetting/btnSetting
at 6.0 click Canvas/UILobby/groupHolder/btnPlay
at 10.0 click Canvas/UIRevive/btnRevive
at 14.0 click Canvas/UIRevive/btnNoThank
at 15.0 click Canvas/UIEndGame/goLose/btnTryAgain
at 20.5 click Canvas/UIEndGame/goWin/btnNextGame
at 26.0 click Canvas/UIEndGame/btnHome
)";

class ScreenScriptTest : public ScreenTest {
  protected:
    testing_support::TempDir out;
};

}  // namespace

TEST_F(ScreenScriptTest, EveryButtonCanBePressedByAScriptAndTheTraceShowsEachScreenChange) {
    const std::string tracePath = out.str() + "/trace.jsonl";
    harness.reset();
    eng::HarnessOptions o;
    o.registerComponents = RegisterGameComponents;
    o.tracePath = tracePath;
    o.services = services->Services();
    harness = std::make_unique<eng::Harness>(o);
    RateMeSpy* spy = InstallRateMeSpy();
    eng::StoredSettings::SetInt(KeyGame::CURRENT_LEVEL_KEY, 1);
    harness->backend().SetScript(eng::ParseScript(kScript, "screens.txt"));
    harness->LoadScene(0);

    auto runTo = [&](double t) { harness->RunUntil([&] { return harness->realtime() >= t - kEps; }, 60.0); };
    runTo(7.5);
    ASSERT_TRUE(gm() && gm()->isPlayingGame);
    Lose();
    runTo(16.5);
    ASSERT_TRUE(gm()->isPlayingGame);
    Win();
    runTo(22.0);
    ASSERT_TRUE(gm()->isPlayingGame);
    EXPECT_EQ(gm()->levelManager->currentLevel, 2);
    Win();
    runTo(27.0);
    EXPECT_TRUE(Shown(lobby()));
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/txtCurrentLevel"), "LEVEL 4");
    EXPECT_EQ(spy->storeOpens, 1);
    harness->Finish();

    const auto trace = ReadTrace(tracePath);
    struct Change {
        std::string line;
        double rt;
    };
    const std::string settings = "Canvas/UILobby/groupHolder/UISetting/Panel";
    const std::set<std::string> watched = {"Canvas/UILobby",
                                           "Canvas/UIGamePlay",
                                           "Canvas/UIRevive",
                                           "Canvas/UIEndGame",
                                           "Canvas/UIStoreDialog",
                                           "Canvas/UIEndGame/goWin",
                                           "Canvas/UIEndGame/goLose",
                                           settings,
                                           settings + "/btnVibrate/Off",
                                           settings + "/btnSound/Off",
                                           settings + "/btnMusic/Off"};
    std::vector<Change> screens;
    std::vector<std::string> events;
    int rewardedRequests = 0;
    for (const auto& j : trace) {
        if (j["kind"] == "log") {
            const std::string text = j["text"];
            EXPECT_EQ(text.find("nothing clicked"), std::string::npos) << text;
            if (text.find("rewarded advertisement requested") != std::string::npos) ++rewardedRequests;
        } else if (j["kind"] == "ui" && watched.count(j["path"].get<std::string>())) {
            screens.push_back({j["path"].get<std::string>() + (j["active"].get<bool>() ? " shown" : " hidden"),
                               j["rt"].get<double>()});
        } else if (j["kind"] == "analytics") {
            events.push_back(j["name"]);
        }
    }
    // Each change and the real-time window it falls in after the step or result causing it.
    const Change expected[] = {
        {"Canvas/UIStoreDialog shown", 3.2},   // store: 0.1 s listener delay + 0.1 s
        {"Canvas/UIStoreDialog hidden", 4.6},  // close: 0.1 s + the 0.5 s slide out
        {settings + " shown", 4.85},           // settings: folds out 0.1 s after the click
        {settings + "/btnVibrate/Off shown", 5.25},
        {settings + "/btnSound/Off shown", 5.35},
        {settings + "/btnMusic/Off shown", 5.45},
        {settings + " hidden", 5.9},     // folded in again: 0.1 s + the 0.2 s fold
        {"Canvas/UILobby hidden", 6.0},  // play
        {"Canvas/UIGamePlay shown", 6.0},
        {"Canvas/UIRevive shown", 9.5},      // 2 s after the loss
        {"Canvas/UIGamePlay hidden", 14.0},  // decline: the lose screen on the next frame
        {"Canvas/UIRevive hidden", 14.0},
        {"Canvas/UIEndGame shown", 14.0},
        {"Canvas/UIEndGame/goLose shown", 14.0},
        {"Canvas/UILobby hidden", 15.1},  // try again: the reloaded scene plays at once
        {"Canvas/UIGamePlay shown", 15.1},
        {"Canvas/UIGamePlay hidden", 20.0},  // 3.5 s after the win
        {"Canvas/UIEndGame shown", 20.0},
        {"Canvas/UIEndGame/goWin shown", 20.0},
        {"Canvas/UILobby hidden", 20.6},  // next
        {"Canvas/UIGamePlay shown", 20.6},
        {"Canvas/UIGamePlay hidden", 25.5},
        {"Canvas/UIEndGame shown", 25.5},
        {"Canvas/UIEndGame/goWin shown", 25.5},
        // home at 26.0: the reloaded scene starts in its lobby, which it shows from the start
    };
    ASSERT_EQ(screens.size(), std::size(expected));
    for (size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i) + ": " + screens[i].line + " at " + std::to_string(screens[i].rt));
        EXPECT_EQ(screens[i].line, expected[i].line);
        EXPECT_GE(screens[i].rt, expected[i].rt - kEps);
        EXPECT_LE(screens[i].rt, expected[i].rt + 4 * kFrame + kEps);
    }
    // With no coins and no ad network, neither unlock button unlocks anything.
    const std::vector<std::string> clicks = {
        "click_shop_button",      "shop_open",           "shop_click_buy_item", "shop_click_buy_item",
        "click_ranking_button",   "game_play",           "revive_dialog_show",  "click_try_again_button",
        "click_next_game_button", "click_go_home_button"};
    std::vector<std::string> seen;
    for (const auto& e : events)
        if (std::find(clicks.begin(), clicks.end(), e) != clicks.end()) seen.push_back(e);
    EXPECT_EQ(seen, clicks);
    EXPECT_EQ(rewardedRequests, 2);  // the store's ad unlock and the revive
}
