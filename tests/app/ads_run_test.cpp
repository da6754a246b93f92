// The shipped binary, headless, with the simulated ad network on the virtual clock: a revive
// paid by a watched rewarded video, end-screen presses paced by the interstitial period, the
// offline revive offer, and the ad network's options refused when malformed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/game_binary.h"
#include "support/json_lines.h"

using namespace testing_support;

namespace {

struct AdRun {
    int code = 0;
    std::string log;
    std::vector<nlohmann::json> trace;
};

// The script's clicks come after the loading overlay's 5 s wait for the remote configuration,
// however long the fetch takes; the screens they press stay up until pressed.
AdRun RunGame(const TempDir& dir, const std::string& script, std::vector<std::string> args) {
    dir.Write("ads.script", script);
    const std::string trace = dir.str() + "/trace.jsonl";
    std::vector<std::string> all = {"--headless", "--seed", "3", "--script", dir.str() + "/ads.script", "--trace",
                                    trace, "--data-dir", dir.str() + "/data",
                                    // the rating prompt after a win would cover the end screen's buttons
                                    "--set", "RATE_ME_NEVER_SHOW=1"};
    all.insert(all.end(), args.begin(), args.end());
    GameProcess game(all, dir.str() + "/stderr.txt");
    AdRun r;
    r.code = game.Wait();
    r.log = game.StandardError();
    r.trace = ReadJsonLines(trace);
    return r;
}

std::vector<std::string> Story(const AdRun& r, const std::function<std::string(const nlohmann::json&)>& pick) {
    std::vector<std::string> out;
    for (const auto& j : r.trace)
        if (std::string s = pick(j); !s.empty()) out.push_back(s);
    return out;
}

bool NothingMissed(const AdRun& r) {
    return r.log.find("nothing clicked") == std::string::npos && r.log.find("nothing done") == std::string::npos;
}

}  // namespace

TEST(AdsRun, AWatchedRewardedVideoRevivesTheRunnerWhoGoesOnToWinTheLevel) {
    // Untapped, the runner meets level 5's first obstacle at 4.2 s and the revive screen waits
    // for the press; the autopilot plays from the press on.
    TempDir dir;
    const AdRun r = RunGame(dir, "at 6.4 click Canvas/UIRevive/btnRevive\nat 6.4 bot\n",
                            {"--play-now", "--level", "5", "--seconds", "90"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    const auto story = Story(r, [](const nlohmann::json& j) -> std::string {
        const std::string kind = j.value("kind", "");
        if (kind == "result") return std::string("result ") + (j["win"].get<bool>() ? "win" : "loss");
        if (kind == "ad" && j["format"] == "rewarded" && j["event"] != "load" && j["event"] != "loaded")
            return "ad " + j["event"].get<std::string>();
        if (kind == "analytics") {
            const std::string name = j["name"];
            if (name.rfind("rewarded_", 0) == 0 || name == "game_over") return name;
        }
        if (kind == "ui" && j["path"] == "Canvas/UIRevive")
            return j["active"].get<bool>() ? "revive shown" : "revive hidden";
        if (kind == "ui" && j["path"] == "AdsManager/WaitLoadingAdsScreen/goContainer")
            return j["active"].get<bool>() ? "overlay up" : "overlay down";
        return "";
    });
    const std::vector<std::string> expected = {
        "result loss",             // the first obstacle
        "revive shown",            // 2 s later
        "overlay up",              // the press: the waiting overlay, then the video
        "rewarded_click_to_show",  //
        "ad opened",               //
        "rewarded_show",           //
        "ad video_ended",          // left alone, the 15 s video ends and closes itself
        "ad closed",               //
        "ad rewarded",             // 0.2 s after the close
        "revive hidden",           // the revive callback
        "overlay down",            // right after it
        "rewarded_complete",       // after the callback
        "result win",              // the runner goes on and wins
        "game_over",               //
    };
    EXPECT_EQ(story, expected);
}

TEST(AdsRun, TheBannerShowsOnlyOnceTheSplashHasGoneHoweverLongItsLoadTakes) {
    // The banner is asked for at start-up; loaded before the splash, during it or after it,
    // it never shows over the loading overlay, and shows as soon as the overlay is gone.
    for (const char* loadSeconds : {"0", "1", "4"}) {
        SCOPED_TRACE(std::string("--ad-load-seconds ") + loadSeconds);
        TempDir dir;
        const AdRun r = RunGame(dir, "", {"--seconds", "6", "--ad-load-seconds", loadSeconds});
        ASSERT_EQ(r.code, 0) << r.log;
        long splashUp = -1, splashGone = -1, bannerLoaded = -1, bannerShown = -1;
        for (const auto& j : r.trace) {
            const std::string kind = j.value("kind", "");
            const long frame = j.value("frame", -1L);
            if (kind == "ui" && j["path"] == "LoadingScreen") {
                if (j["active"].get<bool>() && splashUp < 0) splashUp = frame;
                if (!j["active"].get<bool>() && splashUp >= 0 && splashGone < 0) splashGone = frame;
            }
            if (kind == "ad" && j["format"] == "banner" && j["event"] == "loaded" && bannerLoaded < 0)
                bannerLoaded = frame;
            if (kind == "ui" && j["path"] == "AdNetwork/AdBanner" && j["active"].get<bool>() && bannerShown < 0)
                bannerShown = frame;
        }
        ASSERT_GE(splashUp, 0);
        ASSERT_GT(splashGone, splashUp);
        ASSERT_GE(bannerLoaded, 0);
        ASSERT_GE(bannerShown, 0) << "the banner never showed";
        EXPECT_GE(bannerShown, splashGone) << "the banner showed over the splash";
        EXPECT_LE(bannerShown, std::max(splashGone, bannerLoaded) + 1) << "the banner came late";
    }
}

TEST(AdsRun, TwoEndScreenPressesWithinThePeriodShowOneInterstitial) {
    TempDir dir;
    // Level 1 won at about 14 s: Next shows an interstitial (no stored clock: due at once),
    // closed after its 5 s wait; level 2 is won and its Next, 27 s after the first, shows none.
    const AdRun r = RunGame(dir,
                            "at 18.0 click Canvas/UIEndGame/goWin/btnNextGame\n"
                            "at 24.5 adclose\n"
                            "at 45.0 click Canvas/UIEndGame/goWin/btnNextGame\n",
                            {"--play-now", "--bot", "--seconds", "50"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    const auto story = Story(r, [](const nlohmann::json& j) -> std::string {
        const std::string kind = j.value("kind", "");
        if (kind == "scene") return "scene " + std::to_string(j["index"].get<int>());
        if (kind == "result") return "won level " + std::to_string(j["level"].get<int>());
        if (kind == "ad" && j["format"] == "interstitial" && (j["event"] == "opened" || j["event"] == "closed"))
            return "interstitial " + j["event"].get<std::string>();
        if (kind == "analytics") {
            const std::string name = j["name"];
            if (name.rfind("inters_", 0) == 0) return name;
        }
        return "";
    });
    const std::vector<std::string> expected = {
        "scene 0",         "scene 1",
        "won level 1",     "inters_click_to_show",
        "inters_can_show", "interstitial opened",
        "inters_show",     "interstitial closed",
        "inters_close",    "scene 1",
        "won level 2",     "inters_click_to_show",  // not due: no inters_can_show
        "scene 1",
    };
    EXPECT_EQ(story, expected);
}

TEST(AdsRun, OfflineTheReviveButtonSaysSoAndDecliningShowsTheLoseScreen) {
    TempDir dir;
    const AdRun r = RunGame(dir,
                            "at 6.4 click Canvas/UIRevive/btnRevive\n"
                            "at 12.0 click Canvas/UIRevive/btnNoThank\n",
                            {"--play-now", "--level", "5", "--seconds", "17", "--offline"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    const auto story = Story(r, [](const nlohmann::json& j) -> std::string {
        const std::string kind = j.value("kind", "");
        if (kind == "log" && j["text"].get<std::string>().rfind("ToastUI: ", 0) == 0) return j["text"];
        if (kind == "log" && j["text"] == "Vanlog: Reward Skip!") return j["text"];
        if (kind == "ad" && j["event"] == "opened") return "ad opened";
        if (kind == "ui" && (j["path"] == "Canvas/UIRevive" || j["path"] == "Canvas/UIEndGame/goLose"))
            return j["path"].get<std::string>() + (j["active"].get<bool>() ? " shown" : " hidden");
        return "";
    });
    const std::vector<std::string> expected = {
        "Canvas/UIRevive shown",
        "Vanlog: Reward Skip!",
        "ToastUI: No connections are available! \nCheck your network connection!",
        "Canvas/UIRevive hidden",  // declined: the lose screen at once
        "Canvas/UIEndGame/goLose shown",
    };
    EXPECT_EQ(story, expected);
    int failedLoads = 0;
    for (const auto& j : r.trace)
        if (j.value("kind", "") == "ad" && j["event"] == "load_failed") ++failedLoads;
    EXPECT_GE(failedLoads, 3) << "interstitial, banner and video: nothing loads offline";
}

TEST(AdsRun, MalformedAdOptionsAreRefusedWithTheOptionNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--ad-key", "7C1E4A09D"},
         "--ad-key: expects the ad network's application key, 9 lower-case hexadecimal digits (0-9, a-f), e.g. "
         "7c1e4a09d; got '7C1E4A09D'"},
        {{"--ad-key", "7c1e4a09"}, "got '7c1e4a09'"},
        {{"--ad-key", "7c1e4a09dd"}, "got '7c1e4a09dd'"},
        {{"--ad-fill", "1.5"}, "--ad-fill: a share from 0 to 1; got 1.5"},
        {{"--ad-fill", "nan"}, "--ad-fill"},
        {{"--ad-load-seconds", "-1"}, "--ad-load-seconds: from 0 to 3600 seconds; got -1"},
        {{"--ad-reward-at", "-16"}, "--ad-reward-at: from -15 to 60 seconds; got -16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        TempDir dir;
        std::vector<std::string> args = {"--headless", "--seconds", "1", "--data-dir", dir.str() + "/data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameProcess game(args, dir.str() + "/stderr.txt");
        EXPECT_EQ(game.Wait(), 2);
        EXPECT_NE(game.StandardError().find(c.message), std::string::npos) << game.StandardError();
    }
}

TEST(AdsRun, TheStoresAdUnlockGivesARandomSkinAfterAWatchedVideo) {
    TempDir dir;
    const AdRun r = RunGame(dir,
                            "at 6.5 click Canvas/UILobby/groupHolder/btnStore\n"
                            "at 7.5 click Canvas/UIStoreDialog/groupHolder/btnUnlockBuyAds\n",
                            {"--seconds", "30"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    const auto story = Story(r, [](const nlohmann::json& j) -> std::string {
        const std::string kind = j.value("kind", "");
        if (kind == "ad" && j["format"] == "rewarded" && (j["event"] == "opened" || j["event"] == "closed"))
            return "video " + j["event"].get<std::string>();
        if (kind == "analytics") {
            const std::string name = j["name"];
            if (name == "rewarded_complete" || name == "shop_buy_success") return name;
        }
        if (kind == "ui" && j["path"] == "Canvas/UIRandomSkinDialog" && j["active"].get<bool>())
            return "random skin dialog shown";
        return "";
    });
    EXPECT_EQ(story, (std::vector<std::string>{"video opened", "video closed", "random skin dialog shown",
                                               "shop_buy_success", "rewarded_complete"}));
}

namespace {

// The first trace line of that kind and ad event (format and event), or null.
const nlohmann::json* FirstAd(const AdRun& r, const std::string& format, const std::string& event) {
    for (const auto& j : r.trace)
        if (j.value("kind", "") == "ad" && j["format"] == format && j["event"] == event) return &j;
    return nullptr;
}

int CountAd(const AdRun& r, const std::string& format, const std::string& event) {
    int n = 0;
    for (const auto& j : r.trace) n += j.value("kind", "") == "ad" && j["format"] == format && j["event"] == event;
    return n;
}

int CountLog(const AdRun& r, const std::string& text) {
    int n = 0;
    for (const auto& j : r.trace) n += j.value("kind", "") == "log" && j["text"] == text;
    return n;
}

int CountAnalytics(const AdRun& r, const std::string& name) {
    int n = 0;
    for (const auto& j : r.trace) n += j.value("kind", "") == "analytics" && j["name"] == name;
    return n;
}

int CountSound(const AdRun& r, const std::string& clip) {
    int n = 0;
    for (const auto& j : r.trace) n += j.value("kind", "") == "sound" && j.value("clip", "") == clip;
    return n;
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

TEST(AdsRun, TheReviveCountdownAndTheGameStandStillUnderTheRewardedVideo) {
    // Level 5's revive screen is up at about 6.2 s; its countdown shows "No thanks" 3.8 s of
    // game time later. The press at 6.4 opens the 15 s video at 6.5, left to play to its end.
    TempDir dir;
    const AdRun r =
        RunGame(dir, "at 6.4 click Canvas/UIRevive/btnRevive\n", {"--play-now", "--level", "5", "--seconds", "25"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    const nlohmann::json* opened = FirstAd(r, "rewarded", "opened");
    const nlohmann::json* closed = FirstAd(r, "rewarded", "closed");
    ASSERT_TRUE(opened && closed) << r.log;
    const double openedRt = (*opened)["rt"], closedRt = (*closed)["rt"];
    EXPECT_NEAR(closedRt - openedRt, 15.0, 2 * kFrame) << "the video plays its 15 s of real time";
    EXPECT_LE((*closed)["t"].get<double>() - (*opened)["t"].get<double>(), 2 * kFrame)
        << "no game time passes under the video";
    for (const auto& j : r.trace) {
        const double rt = j["rt"];
        const std::string kind = j.value("kind", "");
        if (kind == "ui" && j["path"].get<std::string>().rfind("Canvas/UIRevive/", 0) == 0) {
            EXPECT_FALSE(rt > openedRt + 2 * kFrame && rt < closedRt) << "the countdown moved under the video: " << j;
            EXPECT_FALSE(j["path"] == "Canvas/UIRevive/btnNoThank" && j["active"] == true)
                << "the revive comes before the countdown has run out: " << j;
        }
        if (kind == "ui" && j["path"] == "AdsManager/WaitLoadingAdsScreen/goContainer/btnClose") {
            EXPECT_FALSE(j["active"] == true && rt < closedRt) << "the overlay's 7 s are game time: " << j;
        }
    }
    EXPECT_EQ(CountAnalytics(r, "rewarded_complete"), 1) << r.log;
}

TEST(AdsRun, TwoRevivePressesAFrameOrTwoApartShowOneVideoAndNoFailure) {
    TempDir dir;
    const AdRun r = RunGame(dir,
                            "at 6.4 click Canvas/UIRevive/btnRevive\n"
                            "at 6.45 click Canvas/UIRevive/btnRevive\n",
                            {"--play-now", "--level", "5", "--seconds", "25"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    EXPECT_EQ(CountAd(r, "rewarded", "opened"), 1);
    EXPECT_EQ(CountAd(r, "rewarded", "show_failed"), 0);
    EXPECT_EQ(CountAnalytics(r, "rewarded_show_fail"), 0);
    EXPECT_EQ(CountLog(r, "ToastUI: Ad not available!!!"), 0) << r.log;
    EXPECT_EQ(CountAnalytics(r, "rewarded_complete"), 1);
    // The waiting overlay stays up until the reward is decided, and comes down once.
    double overlayDown = -1.0;
    int downs = 0;
    for (const auto& j : r.trace)
        if (j.value("kind", "") == "ui" && j["path"] == "AdsManager/WaitLoadingAdsScreen/goContainer" &&
            j["active"] == false) {
            overlayDown = j["rt"];
            ++downs;
        }
    ASSERT_TRUE(FirstAd(r, "rewarded", "closed"));
    EXPECT_EQ(downs, 1);
    EXPECT_GT(overlayDown, (*FirstAd(r, "rewarded", "closed"))["rt"].get<double>());
}

TEST(AdsRun, TheGameHearsOfTheInterstitialAsAPauseAndAResumeAndItsTimeStandsStill) {
    // Level 1 won at about 14 s: Next at 18 shows an interstitial, closed at 24.5.
    TempDir dir;
    const AdRun r = RunGame(dir,
                            "at 18.0 click Canvas/UIEndGame/goWin/btnNextGame\n"
                            "at 24.5 adclose\n",
                            {"--play-now", "--bot", "--seconds", "27"});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(NothingMissed(r)) << r.log;
    std::vector<std::string> story;
    for (const auto& j : r.trace) {
        const std::string kind = j.value("kind", "");
        if (kind == "ad" && j["format"] == "interstitial" && (j["event"] == "opened" || j["event"] == "closed"))
            story.push_back("interstitial " + j["event"].get<std::string>());
        // The ad network's pause notification comes from the game's components hearing it.
        if (kind == "ad" && j["format"] == "network" && (j["event"] == "paused" || j["event"] == "resumed"))
            story.push_back("game heard " + j["event"].get<std::string>());
        if (kind == "scene") story.push_back("scene " + std::to_string(j["index"].get<int>()));
    }
    EXPECT_EQ(story, (std::vector<std::string>{"scene 0", "scene 1", "interstitial opened", "game heard paused",
                                               "interstitial closed", "game heard resumed", "scene 1"}));
    const nlohmann::json* opened = FirstAd(r, "interstitial", "opened");
    const nlohmann::json* closed = FirstAd(r, "interstitial", "closed");
    ASSERT_TRUE(opened && closed);
    EXPECT_NEAR((*closed)["rt"].get<double>() - (*opened)["rt"].get<double>(), 6.4, 0.1);
    EXPECT_LE((*closed)["t"].get<double>() - (*opened)["t"].get<double>(), 2 * kFrame);
}

TEST(AdsRun, ATapOnTheBannerDuringPlayClicksItAndFlipsNothing) {
    // Level 10's run starts at about 3.2 s and the untapped runner lives past 10 s. The banner
    // (320 x 50 at 160 dpi) lies on the bottom edge's middle; a tap beside it flips the runner.
    TempDir dir;
    const AdRun r = RunGame(dir,
                            "at 4.0 tap 0.5 0.99\n"
                            "at 5.0 tap 0.5 0.5\n",
                            {"--play-now", "--level", "10", "--seconds", "6"});
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_TRUE(FirstAd(r, "banner", "displayed") || FirstAd(r, "banner", "loaded")) << "the banner is up";
    EXPECT_EQ(CountAd(r, "banner", "clicked"), 1) << r.log;
    EXPECT_EQ(CountSound(r, "Touch"), 1) << "only the tap beside the banner flips the runner";
    for (const auto& j : r.trace) {
        if (j.value("kind", "") == "sound" && j.value("clip", "") == "Touch") {
            EXPECT_NEAR(j["rt"].get<double>(), 5.0, 0.05);
        }
    }
}
