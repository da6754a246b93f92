// The shipped binary, headless, driven by a scenario script: a player with 1000 coins (set
// with --set) opens the store from the lobby, buys a random skin, closes the reveal and the
// store, and plays a level wearing the new skin; the trace and the saved game show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using namespace testing_support;

namespace {

// Seconds of real time since start. The loading overlay waits for the remote configuration,
// which the service reads on a thread of its own, for at most 5 s: the lobby takes taps by
// 6.5 s whenever the fetch ends.
const char* kScript = R"(# buy a random skin in the store, then play with it
at 6.5 click Canvas/UILobby/groupHolder/btnStore
at 7.5 click Canvas/UIStoreDialog/groupHolder/btnUnlockBuyCoin
at 11.0 click Canvas/UIRandomSkinDialog/btnTapToClose
at 12.0 click Canvas/UIStoreDialog/groupHolder/btnClose
at 13.0 click Canvas/UILobby/groupHolder/btnPlay
)";

std::vector<nlohmann::json> ReadTrace(const std::string& path) { return testing_support::ReadJsonLines(path); }

}  // namespace

TEST(SkinStoreRun, AScriptedPlayerBuysARandomSkinAndPlaysALevelWearingIt) {
    TempDir dir;
    dir.Write("store.script", kScript);
    const std::string trace = dir.str() + "/trace.jsonl";
    GameProcess game({"--headless", "--seconds", "60", "--seed", "11", "--bot", "--set", "TOTAL_COIN_KEY=1000",
                      "--script", dir.str() + "/store.script", "--trace", trace, "--data-dir", dir.str() + "/data"},
                     dir.str() + "/stderr.txt");
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.Wait(), 0) << game.StandardError();

    const auto lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().value("kind", ""), "end");
    // What happened, in order: screens, purchases, the runner's look, the run and its result.
    std::vector<std::string> story;
    std::string won;
    for (const auto& j : lines) {
        const std::string kind = j.value("kind", "");
        if (kind == "ui") {
            const std::string path = j["path"];
            if (path == "Canvas/UIStoreDialog" || path == "Canvas/UIRandomSkinDialog" || path == "Canvas/UIGamePlay")
                story.push_back(path.substr(7) + (j["active"].get<bool>() ? " shown" : " hidden"));
        } else if (kind == "log") {
            const std::string text = j["text"];
            EXPECT_EQ(text.find("nothing clicked"), std::string::npos) << text;
            if (text.rfind("Player: wears skin '", 0) == 0) {
                const std::string id = text.substr(20, text.size() - 21);
                story.push_back("wears " + std::string(id == "00" ? "00" : "new"));
                if (id != "00") won = id;
            }
        } else if (kind == "analytics") {
            const std::string name = j["name"];
            if (name == "shop_buy_success" || name == "game_play") story.push_back(name);
        } else if (kind == "result") {
            story.push_back(std::string("result ") + (j["win"].get<bool>() ? "win" : "loss"));
        }
    }
    ASSERT_FALSE(won.empty()) << "the runner never wore another skin";
    const std::vector<std::string> expected = {
        "wears 00",                   // the lobby's runner, first frame
        "UIStoreDialog shown",        // the store slides in
        "wears 00",                   // its grid is filled: the runner in the worn skin
        "UIRandomSkinDialog shown",   // 1000 coins taken, the reveal starts
        "shop_buy_success",           //
        "wears new",                  // the reveal is closed: the store shows the new skin
        "UIRandomSkinDialog hidden",  //
        "wears new",                  // the store is closed: the worn skin stays on
        "UIStoreDialog hidden",       //
        "UIGamePlay shown",           // play
        "game_play",                  //
        "result win",                 // the autopilot wins level 1
    };
    ASSERT_GE(story.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + static_cast<long>(expected.size())), expected);

    SqliteFile save(dir.str() + "/data/settings.db");
    EXPECT_EQ(save.Text("SELECT value FROM kv WHERE key='USE_SKIN_ID_KEY'"), won);
    EXPECT_EQ(save.Setting("UNLOCKED_SKIN_ID_KEY" + won), 1);
    EXPECT_EQ(save.Setting("TOTAL_COIN_KEY"), 100) << "1000 - 1000 for the skin + 100 for the win";
}

TEST(SkinStoreRun, ClosingTheStoreAndUnlockingATwentiethOfASecondLaterLeavesALobbyThatStartsPlay) {
    // The unlock stops every tween, the store's slide-out among them: the store still goes,
    // the lobby takes taps again and its play button starts the level.
    TempDir dir;
    dir.Write("close_unlock.script", R"(# close the store, then the coin unlock right behind it
at 6.5 click Canvas/UILobby/groupHolder/btnStore
at 7.5 click Canvas/UIStoreDialog/groupHolder/btnClose
at 7.55 click Canvas/UIStoreDialog/groupHolder/btnUnlockBuyCoin
at 11.5 click Canvas/UIRandomSkinDialog/btnTapToClose
at 12.5 click Canvas/UILobby/groupHolder/btnPlay
)");
    const std::string trace = dir.str() + "/trace.jsonl";
    GameProcess game({"--headless", "--seconds", "16", "--seed", "11", "--set", "TOTAL_COIN_KEY=1000", "--script",
                      dir.str() + "/close_unlock.script", "--trace", trace, "--data-dir", dir.str() + "/data"},
                     dir.str() + "/stderr.txt");
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.Wait(), 0) << game.StandardError();

    std::vector<std::string> story;
    double bought = -1.0, storeGone = -1.0;
    for (const auto& j : ReadTrace(trace)) {
        const std::string kind = j.value("kind", "");
        const double t = j.value("rt", -1.0);
        if (kind == "ui") {
            const std::string path = j["path"];
            const bool active = j["active"].get<bool>();
            if (path == "Canvas/UIStoreDialog" || path == "Canvas/UIRandomSkinDialog" || path == "Canvas/UIGamePlay")
                story.push_back(path.substr(7) + (active ? " shown" : " hidden"));
            if (path == "Canvas/UIStoreDialog" && !active && storeGone < 0) storeGone = t;
        } else if (kind == "log") {
            const std::string text = j["text"];
            EXPECT_EQ(text.find("nothing clicked"), std::string::npos) << text;
        } else if (kind == "analytics") {
            const std::string name = j["name"];
            if (name == "shop_buy_success" && bought < 0) bought = t;
            if (name == "shop_buy_success" || name == "game_play") story.push_back(name);
        }
    }
    const std::vector<std::string> expected = {
        "UIStoreDialog shown",        // the store slides in
        "UIStoreDialog hidden",       // 1000 coins taken while the store slides out: the stop of
        "UIRandomSkinDialog shown",   // every tween ends the slide, and the store goes at once
        "shop_buy_success",           //
        "UIRandomSkinDialog hidden",  // the reveal is closed
        "UIGamePlay shown",           // the lobby's play button starts the level
        "game_play",                  //
    };
    EXPECT_EQ(story, expected);
    ASSERT_GT(bought, 0.0);
    EXPECT_NEAR(storeGone, bought, 1e-9) << "the store goes in the frame of the unlock";
    SqliteFile save(dir.str() + "/data/settings.db");
    EXPECT_EQ(save.Setting("TOTAL_COIN_KEY"), 0);
}

TEST(SkinStoreRun, AMalformedSettingIsRefusedAndNoSettingIsWritten) {
    // The good pair before the bad one is not written either: nothing starts.
    TempDir dir;
    const std::string data = dir.str() + "/data";
    GameProcess game({"--headless", "--seconds", "1", "--data-dir", data, "--set", "TOTAL_COIN_KEY=1000", "--set",
                      "SETTING_SFX_KEY=yes"},
                     dir.str() + "/stderr.txt");
    EXPECT_EQ(game.Wait(), 2);
    EXPECT_NE(game.StandardError().find("--set: SETTING_SFX_KEY holds 1 (on) or 0 (off); got 'yes'"), std::string::npos)
        << game.StandardError();
    EXPECT_FALSE(std::filesystem::exists(data + "/settings.db")) << "a setting was written";
}
