// The simulated ad network on the headless clock: load time, fill and reachability, events
// raised on a later frame (never inside the call), the full-screen ads and the banner as UI
// in the game's window, the reward's timing relative to the close, clicks that open a URL,
// and the adclose / adclick script steps.
#include "platform/local/ad_network.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "build_config.h"
#include "platform/headless/harness.h"
#include "platform/local/ad_screens.h"
#include "support/engine_fixture.h"

using eng::local::AdScreens;
using eng::local::SimulatedAdNetwork;
using eng::local::SimulatedAdOptions;

namespace {

// Runs a SimulatedAdNetwork as the ad service of a headless harness. Start attaches handlers that
// append a line to events as each event is raised, so a test can compare both which events came
// and in what order.
class AdNetworkTest : public ::testing::Test {
  protected:
    void Start(SimulatedAdOptions o = {}, bool init = true) {
        // The old pair is let go before a new one is made, as when the fill-rate table calls Start
        // once for each row. events is left as it is, so such a test clears it itself.
        network.reset();
        harness.reset();
        network = std::make_shared<SimulatedAdNetwork>(o);
        eng::HarnessOptions h;
        h.services.SetAds(network);
        harness = std::make_unique<eng::Harness>(h);
        // Gives a handler that keeps its own copy of the text; a reference would dangle, since the
        // handlers outlive this call.
        auto record = [this](std::string what) { return [this, what] { events.push_back(what); }; };
        network->interstitial.onAdReady += record("inter ready");
        network->interstitial.onAdLoadFailed +=
            [this](eng::AdError e) { events.push_back("inter load failed " + std::to_string(e.code)); };
        network->interstitial.onAdOpened += record("inter opened");
        network->interstitial.onAdShowSucceeded += record("inter show succeeded");
        network->interstitial.onAdShowFailed +=
            [this](eng::AdError e) { events.push_back("inter show failed " + std::to_string(e.code)); };
        network->interstitial.onAdClicked += record("inter clicked");
        network->interstitial.onAdClosed += record("inter closed");
        network->rewarded.onAdOpened += record("video opened");
        network->rewarded.onAdClosed += [this] {
            events.push_back("video closed");
            closedAt = harness->realtime();
        };
        network->rewarded.onAdRewarded += [this](eng::AdPlacement) {
            events.push_back("video rewarded");
            rewardedAt = harness->realtime();
        };
        network->rewarded.onAdClicked += [this](eng::AdPlacement) { events.push_back("video clicked"); };
        network->banner.onAdLoaded += record("banner loaded");
        network->banner.onAdLoadFailed += [this](eng::AdError e) {
            events.push_back("banner load failed " + std::to_string(e.code) + " " + e.description);
        };
        network->banner.onAdClicked += record("banner clicked");
        network->banner.onAdScreenPresented += record("banner presented");
        network->banner.onAdLeftApplication += record("banner left");
        network->banner.onAdScreenDismissed += record("banner dismissed");
        // Comes after the handlers are attached, so that no event of the first load can be missed.
        // A test that passes false calls Init itself.
        if (init) network->Init("7c1e4a09d");
    }
    // Members are destroyed in reverse order, so harness, declared first, would otherwise go last,
    // after the events its handlers write to. Resetting it here ends it while everything the
    // handlers capture still exists.
    void TearDown() override { harness.reset(); }
    void RunSeconds(double s) { harness->RunSeconds(s); }
    double Now() const { return harness->realtime(); }
    static bool Shown(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    void Offline(bool off) {
        harness->engine().app().reachabilityOverride =
            off ? static_cast<int>(eng::NetworkReachability::NotReachable) : -1;
    }
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    // Ready after a load of one second.
    void LoadInterstitial() {
        network->LoadInterstitial();
        // The default load takes one second; the extra 0.05 s is three frames of margin.
        RunSeconds(1.05);
        ASSERT_TRUE(network->IsInterstitialReady());
    }

    std::unique_ptr<eng::Harness> harness;
    std::shared_ptr<SimulatedAdNetwork> network;
    std::vector<std::string> events;
    // Harness times, in seconds, of the latest close and the latest reward; -1 until one is
    // raised.
    double closedAt = -1.0;
    double rewardedAt = -1.0;
};

}  // namespace

TEST_F(AdNetworkTest, ALoadTakesItsTimeAndFillsAtTheFillRate) {
    struct Case {
        double fill;
        const char* outcome;
    };
    // A rate of 1 fills each load and 0 fills none, so both outcomes are certain. The checks at
    // 1.9 s and 2.1 s bracket the 2 s load.
    for (const Case& c : {Case{1.0, "inter ready"}, Case{0.0, "inter load failed 509"}}) {
        SCOPED_TRACE(c.fill);
        events.clear();
        SimulatedAdOptions o;
        o.fillRate = c.fill;
        o.loadSeconds = 2.0;
        Start(o);
        network->LoadInterstitial();
        RunSeconds(1.9);
        EXPECT_TRUE(events.empty()) << "still loading";
        EXPECT_FALSE(network->IsInterstitialReady());
        RunSeconds(0.2);
        EXPECT_EQ(events, (std::vector<std::string>{c.outcome}));
        EXPECT_EQ(network->IsInterstitialReady(), c.fill == 1.0);
    }
}

TEST_F(AdNetworkTest, AFillRateBetweenFillsThatShareOfLoads) {
    SimulatedAdOptions o;
    o.fillRate = 0.25;
    o.loadSeconds = 0.0;
    o.interstitialCloseDelay = 0.0;
    Start(o);
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
        network->LoadInterstitial();
        harness->Step(2);
        if (network->IsInterstitialReady()) {
            ++filled;
            // A ready ad is shown and closed before the next round, because it would otherwise
            // stay ready and be counted again.
            network->ShowInterstitial();
            std::string why;
            harness->Step();
            ASSERT_TRUE(network->PressClose(why)) << why;
            harness->Step();
        }
    }
    // The expected count is 400 x 0.25 = 100, with a standard deviation of about 8.7 (the root of
    // 400 x 0.25 x 0.75). The bounds lie 40 to either side, so chance alone hardly ever crosses
    // them.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(AdNetworkTest, OfflineNothingLoadsAndTheFailureSaysSo) {
    Start();
    Offline(true);
    network->LoadInterstitial();
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    EXPECT_TRUE(events.empty()) << "never inside the call";
    harness->Step();
    // One frame after the calls both failures are there, in the order of the calls. The video's
    // own load failures do not show, as the fixture attaches no handler for them.
    EXPECT_EQ(events,
              (std::vector<std::string>{"inter load failed 520", "banner load failed 520 No internet connection"}));
    RunSeconds(10.0);
    EXPECT_FALSE(network->IsInterstitialReady());
    EXPECT_FALSE(network->IsRewardedVideoAvailable()) << "the video is retried, and fails while offline";
    Offline(false);
    // Seven seconds have to cover both the wait for the next retry and the load itself.
    RunSeconds(7.0);
    EXPECT_TRUE(network->IsRewardedVideoAvailable()) << "back online: the retry fills";
}

TEST_F(AdNetworkTest, NothingLoadsBeforeInitOrWithAMalformedKey) {
    Start({}, false);
    network->Init("7C1E4A09D");  // upper case: not the key's form
    EXPECT_FALSE(network->initialised());
    network->LoadInterstitial();
    RunSeconds(3.0);
    // A load asked for before a good key fails once with 508; it is not retried in these 3 s.
    EXPECT_EQ(events, (std::vector<std::string>{"inter load failed 508"}));
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    network->Init("7c1e4a09d");
    RunSeconds(1.1);
    EXPECT_TRUE(network->IsRewardedVideoAvailable()) << "the network keeps a video loaded by itself";
}

// The times add up from the show: the close button is absent at 4.9 s and there at 5.05 s, and the
// ad is still up at about 14.9 s and gone by 15.1 s. That pins a wait of 5 s and a length of 15 s.
TEST_F(AdNetworkTest, AnInterstitialIsDrawnWithItsCloseButtonAfterTheWaitAndClosesByItselfAtItsEnd) {
    Start();
    LoadInterstitial();
    network->ShowInterstitial();
    EXPECT_TRUE(Shown("AdNetwork/AdFullScreen")) << "the ad is up at once";
    EXPECT_FALSE(Has("inter opened")) << "its events come on the next frame";
    harness->Step();
    EXPECT_EQ(events, (std::vector<std::string>{"inter ready", "inter opened", "inter show succeeded"}));
    EXPECT_FALSE(network->IsInterstitialReady()) << "a shown ad is used up";
    EXPECT_FALSE(Shown(AdScreens::kClosePath));
    std::string why;
    // Pressing is refused while the button is hidden; the wait applies to this call as well as to
    // the player.
    EXPECT_FALSE(network->PressClose(why));
    RunSeconds(4.9);
    EXPECT_FALSE(Shown(AdScreens::kClosePath));
    RunSeconds(0.15);
    EXPECT_TRUE(Shown(AdScreens::kClosePath));
    RunSeconds(9.8);  // 14.9 s
    EXPECT_TRUE(network->showing());
    RunSeconds(0.2);
    EXPECT_FALSE(network->showing()) << "left alone, it closes at its end";
    EXPECT_FALSE(Shown("AdNetwork/AdFullScreen"));
    EXPECT_TRUE(Has("inter closed"));
}

TEST_F(AdNetworkTest, AFullScreenAdTakesEveryPointerOverTheGameAndTheBannerOnlyItsStrip) {
    Start();
    eng::GameObject* game = eng::CreateUIObject("GameButton", nullptr);
    game->AddComponent<eng::Canvas>()->sortingOrder = 100;  // as high as the game's loading overlay
    game->AddComponent<eng::Image>();
    eng::GetRectTransform(game)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    eng::GetRectTransform(game)->SetSizeDelta({0.0f, 0.0f});
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    // Its 1.05 s run also brings in the banner asked for just before.
    LoadInterstitial();
    // Names the root canvas of the graphic that a pointer at this place would reach, so it tells
    // the game's canvas from the network's; none means that nothing is hit.
    auto hit = [](glm::vec2 at) {
        eng::Graphic* g = eng::UISystem::Find()->Raycast(at);
        return g ? eng::GetRectTransform(g->gameObject())->rootCanvas()->gameObject()->name() : std::string("none");
    };
    harness->Step();
    EXPECT_EQ(hit({540.0f, 960.0f}), "GameButton");
    EXPECT_EQ(hit({540.0f, 20.0f}), "AdNetwork") << "the banner strip";
    network->ShowInterstitial();
    harness->Step();
    for (glm::vec2 at : {glm::vec2(540.0f, 960.0f), glm::vec2(5.0f, 5.0f), glm::vec2(1075.0f, 1915.0f)})
        EXPECT_EQ(hit(at), "AdNetwork") << at.x << ", " << at.y;
}

TEST_F(AdNetworkTest, ThePlayersCloseAndClickGoThroughTheAdsOwnButtons) {
    Start();
    LoadInterstitial();
    network->ShowInterstitial();
    RunSeconds(1.0);
    std::string why;
    ASSERT_TRUE(harness->engine().ui().Click(AdScreens::kCreativePath, why)) << why;
    harness->Step(2);
    EXPECT_TRUE(Has("inter clicked"));
    auto& backend = harness->backend();
    ASSERT_EQ(backend.openedUrls().size(), 1u);
    EXPECT_EQ(backend.openedUrls()[0], network->screens()->shownCreative().url);
    EXPECT_EQ(backend.openedUrls()[0].rfind("https://play.google.com/store/apps/details?id=", 0), 0u);
    // Brings the ad to just over 5.5 s, past the 5 s wait for the close button.
    RunSeconds(4.5);
    ASSERT_TRUE(harness->engine().ui().Click(AdScreens::kClosePath, why)) << why;
    harness->Step(2);
    EXPECT_TRUE(Has("inter closed"));
    EXPECT_FALSE(network->showing());
}

TEST_F(AdNetworkTest, AShowWithNothingLoadedFailsWithACodeOnTheNextFrame) {
    Start();
    network->ShowInterstitial();
    network->ShowRewardedVideo();  // the video's first load is still under way
    EXPECT_TRUE(events.empty());
    harness->Step();
    // Neither ad is shown, but the fixture attaches no handler to the video's show failure, so
    // only the interstitial's is listed. shows() stays at 0 because a failed show does not count.
    EXPECT_EQ(events, (std::vector<std::string>{"inter show failed 510"}));
    EXPECT_EQ(network->shows(), 0);
}

namespace {

// rewardAt and expected are both counted from the close, negative meaning before it, so for a
// video left alone the two are equal.
struct RewardTiming {
    const char* name;
    double rewardAt;  // --ad-reward-at
    double closeAt;   // seconds after the open at which the player closes it; 0 = left alone
    double expected;  // reward time minus close time; NAN = no reward
};

class RewardTimingTable : public AdNetworkTest, public ::testing::WithParamInterface<RewardTiming> {};

}  // namespace

// The video lasts 10 s. Left alone it closes at 10 s and the reward comes rewardAt seconds from
// there, so -0.05 puts it at 9.95 s and 2.5 at 12.5 s. A video closed early earns nothing,
// whichever side of the close the reward was set for.
TEST_P(RewardTimingTable, TheRewardComesAtItsTimeRelativeToTheCloseOfAWatchedVideo) {
    const RewardTiming& c = GetParam();
    SimulatedAdOptions o;
    o.rewardAt = c.rewardAt;
    o.rewardedSeconds = 10.0;
    Start(o);
    RunSeconds(1.1);
    ASSERT_TRUE(network->IsRewardedVideoAvailable());
    network->ShowRewardedVideo();
    EXPECT_TRUE(Shown("AdNetwork/AdFullScreen/Progress"));
    EXPECT_TRUE(Shown(AdScreens::kClosePath)) << "a video can be closed early";
    RunSeconds(5.0);
    auto* fill = eng::GameObject::Find("AdNetwork/AdFullScreen/Progress/Fill")->GetComponent<eng::Image>();
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    if (c.closeAt > 0.0) {
        // 5 s have passed already, so a close at 6 s needs one more.
        RunSeconds(c.closeAt - 5.0);
        std::string why;
        ASSERT_TRUE(network->PressClose(why)) << why;
    }
    // Takes a video left alone to 17 s, well past the latest reward at 12.5 s, so a reward that is
    // missing has really not come.
    RunSeconds(12.0);
    ASSERT_TRUE(Has("video closed"));
    // NAN compares unequal to everything, itself included, so it has to be asked for with isnan.
    if (std::isnan(c.expected)) {
        EXPECT_FALSE(Has("video rewarded"));
    } else {
        ASSERT_TRUE(Has("video rewarded"));
        // Events are raised on frames, so the gap may be off by one frame; the 1e-6 absorbs
        // rounding. The -0.05 row is three frames, still told apart from a reward at the close.
        EXPECT_NEAR(rewardedAt - closedAt, c.expected, harness->frameTime() + 1e-6);
    }
    EXPECT_FALSE(network->IsRewardedVideoAvailable() && network->showing());
}

// In the last row the early reward would be due at 10 - 2 = 8 s, and the close at 6 s comes before
// it. A player who leaves early must not have been paid ahead.
INSTANTIATE_TEST_SUITE_P(Table, RewardTimingTable,
                         ::testing::Values(RewardTiming{"after_the_close", 0.5, 0.0, 0.5},
                                           RewardTiming{"before_the_close", -0.05, 0.0, -0.05},
                                           RewardTiming{"beyond_the_games_window", 2.5, 0.0, 2.5},
                                           RewardTiming{"closed_early", 0.2, 6.0, NAN},
                                           RewardTiming{"closed_early_before_an_early_report", -2.0, 6.0, NAN}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdNetworkTest, TheBannerStripSitsOnTheBottomEdgeAtTheStandardSizeAndCanBeHiddenAndDestroyed) {
    Start();
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    RunSeconds(1.1);
    ASSERT_TRUE(Has("banner loaded"));
    ASSERT_TRUE(Shown(AdScreens::kBannerPath));
    eng::RectTransform* r = eng::GameObject::Find(AdScreens::kBannerPath)->GetComponent<eng::RectTransform>();
    // At 160 dpi one density-independent unit is one pixel, so the standard banner measures 320 x
    // 50 pixels. Centred, it starts at (1080 - 320) / 2 = 380, and y = 0 is the bottom edge.
    const eng::Rect px = r->screenRect();  // 1080 x 1920 at 160 dpi
    EXPECT_NEAR(px.width, 320.0f, 0.5f);
    EXPECT_NEAR(px.height, 50.0f, 0.5f);
    EXPECT_NEAR(px.x, 380.0f, 0.5f);
    EXPECT_NEAR(px.y, 0.0f, 0.5f);
    network->HideBanner();
    EXPECT_FALSE(network->bannerVisible());
    network->DisplayBanner();
    EXPECT_TRUE(network->bannerVisible());
    network->DestroyBanner();
    harness->Step();
    EXPECT_FALSE(Shown(AdScreens::kBannerPath));
}

TEST_F(AdNetworkTest, ABannerHiddenWhileItLoadsArrivesHidden) {
    Start();
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    // The hide comes before there is anything to hide, so the network has to remember it until the
    // load ends. The load still succeeds and reports itself.
    network->HideBanner();
    RunSeconds(1.1);
    EXPECT_TRUE(Has("banner loaded"));
    EXPECT_FALSE(network->bannerVisible());
}

TEST_F(AdNetworkTest, ABannerClickOpensItsUrlAndReportsTheScreenItOpened) {
    Start();
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    RunSeconds(1.1);
    std::string why;
    ASSERT_TRUE(network->PressCreative(why)) << why;  // the banner, with no full-screen ad up
    harness->Step(2);
    ASSERT_EQ(harness->backend().openedUrls().size(), 1u);
    EXPECT_EQ(harness->backend().openedUrls()[0], network->screens()->bannerCreative().url);
    RunSeconds(1.0);
    // The whole sequence in order: the load, the click, the screen it opens, leaving the app, and
    // the dismissal, which must come by the end of the run above.
    const std::vector<std::string> expected = {"banner loaded", "banner clicked", "banner presented", "banner left",
                                               "banner dismissed"};
    EXPECT_EQ(events, expected);
}

// Three to five made-up apps of other makers, each with its own icon (a generated sprite),
// name, maker, star rating, scene and INSTALL button; none is the game or one of its skins.
TEST_F(AdNetworkTest, TheCreativesAreMadeUpAppsEachWithIconNameRatingAndInstall) {
    Start();
    const auto& creatives = network->screens()->creatives();
    ASSERT_GE(creatives.size(), 3u);
    ASSERT_LE(creatives.size(), 5u);
    std::set<std::string> titles, icons, scenes;
    for (const auto& c : creatives) {
        SCOPED_TRACE(c.title);
        EXPECT_FALSE(c.title.empty());
        EXPECT_FALSE(c.maker.empty());
        EXPECT_FALSE(c.headline.empty());
        EXPECT_EQ(c.action, "INSTALL");
        EXPECT_GT(c.rating, 0.0f);
        EXPECT_LE(c.rating, 5.0f);
        for (const char* own : {"TARVEX", "CLASSIC", "NINJA", "ROBOT", "LEVEL"})
            EXPECT_EQ(c.title.find(own), std::string::npos) << "an ad of the game itself";
        EXPECT_EQ(c.url.find("tarvex"), std::string::npos) << "opens the game's own page";
        // Both sprite names must have a PNG in the generated folder, so a misspelt or removed one
        // fails here and not as a missing picture in an ad.
        for (const std::string& sprite : {c.sprite, c.scene})
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TARVEX_GENERATED_DIR) / "sprites" /
                                                         (sprite + ".png")))
                << sprite << " is not a generated sprite";
        titles.insert(c.title);
        icons.insert(c.sprite);
        scenes.insert(c.scene);
    }
    // A set drops repeats, so equal sizes mean that no two creatives share the value.
    EXPECT_EQ(titles.size(), creatives.size()) << "two creatives share a name";
    EXPECT_EQ(icons.size(), creatives.size()) << "two creatives share an icon";
    EXPECT_EQ(scenes.size(), creatives.size()) << "two creatives share a scene";
}

// On screen each full-screen ad shows its app's icon, name, maker, rating (the stars filled
// to it) and the INSTALL button; the banner its icon, name, rating and INSTALL.
TEST_F(AdNetworkTest, EveryCreativeShowsItsIconNameRatingAndInstall) {
    Start();
    // Gives a marker text when the object is absent, so the comparison fails with a readable
    // message and nothing is read through a null pointer.
    auto text = [](const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go ? go->GetComponent<eng::Text>()->text() : std::string("(missing)");
    };
    auto sprite = [](const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go ? go->GetComponent<eng::Image>()->sprite() : std::string("(missing)");
    };
    const std::string creative = "AdNetwork/AdFullScreen/Creative/";
    const size_t n = network->screens()->creatives().size();
    // One show for each creative in the list. Each round compares the screen with shownCreative(),
    // so the order in which they come does not matter.
    for (size_t show = 0; show < n; ++show) {
        LoadInterstitial();
        network->ShowInterstitial();
        harness->Step();
        const eng::local::AdCreative& c = network->screens()->shownCreative();
        SCOPED_TRACE(c.title);
        EXPECT_TRUE(Shown(creative + "Picture"));
        EXPECT_EQ(sprite(creative + "Picture"), c.sprite);
        EXPECT_EQ(sprite(creative + "Video/Scene"), c.scene);
        EXPECT_EQ(text(creative + "Title"), c.title);
        EXPECT_EQ(text(creative + "Maker"), c.maker);
        EXPECT_EQ(text(creative + "Action/Text"), "INSTALL");
        char rating[8];
        std::snprintf(rating, sizeof rating, "%.1f", static_cast<double>(c.rating));
        EXPECT_EQ(text(creative + "Rating"), rating);
        float stars = 0.0f;
        for (int i = 1; i <= 5; ++i) {
            eng::GameObject* fill = eng::GameObject::Find(creative + "Stars/Star" + std::to_string(i) + "/Fill");
            ASSERT_NE(fill, nullptr);
            // Adds up the five fill amounts: a rating of 4.5 may be four full stars and one half,
            // 4 x 1 + 0.5.
            stars += fill->GetComponent<eng::Image>()->fillAmount();
        }
        EXPECT_NEAR(stars, c.rating, 1e-4f) << "the stars are filled to the rating";
        RunSeconds(5.1);
        std::string why;
        ASSERT_TRUE(network->PressClose(why)) << why;
        harness->Step();
    }
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    RunSeconds(1.1);
    const eng::local::AdCreative& b = network->screens()->bannerCreative();
    EXPECT_EQ(sprite("AdNetwork/AdBanner/Picture"), b.sprite);
    EXPECT_EQ(text("AdNetwork/AdBanner/Title"), b.title);
    char bannerRating[8];
    std::snprintf(bannerRating, sizeof bannerRating, "%.1f", static_cast<double>(b.rating));
    EXPECT_NE(text("AdNetwork/AdBanner/Headline").find(bannerRating), std::string::npos)
        << "the banner shows no rating";
    EXPECT_EQ(text("AdNetwork/AdBanner/Action/Text"), "INSTALL");
}

// The banner shows each creative for 30 s of real time, then the next, round and round, with
// no load and no event of its own.
TEST_F(AdNetworkTest, TheBannerMovesOnToTheNextCreativeEvery30Seconds) {
    Start();
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    // The load's one second and half a frame more, so madeAt below is taken within a few frames of
    // the banner's appearing.
    RunSeconds(1.0 + 1.0 / 120.0);
    ASSERT_TRUE(network->bannerVisible());
    const auto& creatives = network->screens()->creatives();
    auto shown = [&] { return eng::GameObject::Find("AdNetwork/AdBanner/Title")->GetComponent<eng::Text>()->text(); };
    auto index = [&] {
        for (size_t i = 0; i < creatives.size(); ++i)
            if (creatives[i].title == network->screens()->bannerCreative().title) return i;
        return creatives.size();
    };
    const std::vector<std::string> before = events;
    const size_t first = index();
    ASSERT_LT(first, creatives.size());
    const double madeAt = Now();
    // One round more than there are creatives, to see the list wrap and go on. With three
    // creatives and first = 0 the index goes 1, 2, 0, 1.
    for (size_t round = 1; round <= creatives.size() + 1; ++round) {
        // Looks 0.05 s before and after each change, three frames either way, which leaves room
        // for the frame on which the banner was made. Targets are counted from madeAt rather than
        // from the last round, so the small errors of single rounds do not add up.
        harness->RunUntil([&] { return Now() >= madeAt + 30.0 * static_cast<double>(round) - 0.05; }, 31.0);
        EXPECT_EQ(index(), (first + round - 1) % creatives.size()) << "round " << round << ": moved on early";
        harness->RunUntil([&] { return Now() >= madeAt + 30.0 * static_cast<double>(round) + 0.05; }, 1.0);
        EXPECT_EQ(index(), (first + round) % creatives.size()) << "round " << round;
        EXPECT_EQ(shown(), network->screens()->bannerCreative().title) << "round " << round;
    }
    EXPECT_EQ(events, before) << "the banner's rotation raised events";
}

// The video's scene pans: it is at another place a second later, and it stays inside the
// travel that keeps its window covered.
TEST_F(AdNetworkTest, TheVideosScenePansAcrossItsWindow) {
    Start();
    RunSeconds(1.1);
    ASSERT_TRUE(network->IsRewardedVideoAvailable());
    network->ShowRewardedVideo();
    harness->Step();
    auto* scene =
        eng::GameObject::Find("AdNetwork/AdFullScreen/Creative/Video/Scene")->GetComponent<eng::RectTransform>();
    auto* window = eng::GameObject::Find("AdNetwork/AdFullScreen/Creative/Video")->GetComponent<eng::RectTransform>();
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 8 * 60; ++i) {
        harness->Step();
        // The offset of the scene's centre from the window's. Shifted by x, the scene covers the
        // window as long as half its width is at least |x| plus half the window's: a 600 wide
        // window with x = 50 needs a scene 700 wide. Half a pixel is allowed for rounding.
        const float x = scene->anchoredPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // The scene always covers its window.
        EXPECT_LE(std::abs(x) + 0.5f * window->size().x, 0.5f * scene->size().x + 0.5f) << "frame " << i;
        EXPECT_GE(scene->size().y, window->size().y - 0.5f);
    }
    // Staying still would pass the coverage checks, so the pan must also span more than 30% of the
    // window's width.
    EXPECT_GT(highest - lowest, 0.3f * window->size().x) << "the scene hardly moves";
}

TEST_F(AdNetworkTest, TheAdcloseAndAdclickScriptStepsActOnTheAdOnScreen) {
    Start();
    LoadInterstitial();
    // Script times are harness times, and the load has already used up 1.05 s of them.
    harness->backend().SetScript(
        eng::ParseScript("at 1.5 adclick\n"
                         "at 2.0 adclose\n"  // too early: the wait is 5 s
                         "at 7.5 adclose\n"
                         "at 8.0 adclose\n",  // nothing left to close
                         "ads.script"));
    std::vector<std::string> warnings;
    harness->engine().log().Subscribe([&](eng::LogLevel level, const std::string& t) {
        if (level == eng::LogLevel::Warning) warnings.push_back(t);
    });
    network->ShowInterstitial();  // at 1.05 s: the close button shows at 6.05 s
    // Reaches 7.05 s, after the refused close at 2.0 s and before the one at 7.5 s; the next run
    // goes to 8.55 s, past the last step.
    RunSeconds(6.0);
    EXPECT_TRUE(Has("inter clicked"));
    EXPECT_TRUE(network->showing());
    RunSeconds(1.5);
    EXPECT_FALSE(network->showing());
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "ADS: script line 2: adclose: the interstitial's close button is not shown yet; nothing done",
                  "ADS: script line 4: adclose: no full-screen ad is shown; nothing done"}));
}

TEST(AdScriptSteps, TakeNoArguments) {
    EXPECT_THROW(eng::ParseScript("at 1 adclose now\n", "s"), std::runtime_error);
    EXPECT_THROW(eng::ParseScript("at 1 adclick 0.5 0.5\n", "s"), std::runtime_error);
    // The same verbs without arguments parse, so it is the arguments that the lines above reject.
    EXPECT_EQ(eng::ParseScript("at 1 adclose\nat 2 adclick\n", "s").steps.size(), 2u);
}

// The screens are made once: each show fills the same objects with its own creative, and a
// new banner takes the next.
TEST_F(AdNetworkTest, EveryShowFillsTheSameScreensWithItsOwnCreative) {
    Start();
    auto text = [](const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go ? go->GetComponent<eng::Text>()->text() : std::string("(missing)");
    };
    const std::string creative = "AdNetwork/AdFullScreen/Creative/";
    size_t objects = 0;
    for (int show = 0; show < 3; ++show) {
        LoadInterstitial();
        network->ShowInterstitial();
        harness->Step();
        const eng::local::AdCreative& c = network->screens()->shownCreative();
        EXPECT_EQ(text(creative + "Title"), c.title) << "show " << show;
        EXPECT_EQ(text(creative + "Headline"), c.headline) << "show " << show;
        EXPECT_EQ(text(creative + "Action/Text"), c.action) << "show " << show;
        eng::GameObject* picture = eng::GameObject::Find(creative + "Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetComponent<eng::Image>()->sprite(), c.sprite);
        EXPECT_EQ(eng::GameObject::Find("AdNetwork/AdFullScreen")->GetComponent<eng::Image>()->color().r,
                  c.background.r);
        // Counted after the first show, so objects made for it are allowed and any made later are
        // not.
        if (show == 0) objects = harness->engine().world().ObjectCount();
        EXPECT_EQ(harness->engine().world().ObjectCount(), objects) << "show " << show << " made objects";
        RunSeconds(5.1);
        std::string why;
        ASSERT_TRUE(network->PressClose(why)) << why;
        harness->Step();
        EXPECT_FALSE(Shown("AdNetwork/AdFullScreen"));
    }
    EXPECT_EQ(network->shows(), 3);
    // The list has at least three entries, as another test checks, so the third show need not have
    // come round to the first again.
    EXPECT_NE(network->screens()->shownCreative().title, network->screens()->creatives()[0].title)
        << "the shows went on through the creatives";

    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    RunSeconds(1.1);
    // A copy, because the next banner changes what bannerCreative() gives.
    const std::string first = network->screens()->bannerCreative().title;
    EXPECT_EQ(text("AdNetwork/AdBanner/Title"), first);
    network->DestroyBanner();
    harness->Step();
    EXPECT_FALSE(network->bannerVisible());
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    RunSeconds(1.1);
    ASSERT_TRUE(network->bannerVisible());
    EXPECT_NE(network->screens()->bannerCreative().title, first);
    EXPECT_EQ(text("AdNetwork/AdBanner/Title"), network->screens()->bannerCreative().title);
    // objects was counted before any banner was loaded, so the banner's objects must exist by the
    // first full-screen show, and neither banner may add to them.
    EXPECT_EQ(harness->engine().world().ObjectCount(), objects) << "a new banner made objects";
}
