// The three format wrappers and the waiting overlay, through the facade and a stand-in SDK
// whose events the tests raise: the interstitial period and its events, the reward decision
// after a close (timed on the headless clock), the interstitial clock rewound by a paid
// reward, the banner strip in step, the overlay's late close button.
#include "ads/banner_ad_manager.h"
#include "ads/interstitial_ad_manager.h"
#include "ads/rewarded_ad_manager.h"
#include "ads/wait_loading_ads_screen.h"
#include "ads_fixture.h"

using namespace testing_support;
using tarvex::AdsManager;
using tarvex::AdsSource;
using tarvex::AdsType;
using tarvex::PlayerPrefX;

namespace {

// Follows interstitial, rewarded and banner ads from the request to their outcome, with the test
// playing the SDK by raising its events in a chosen order. Two clocks matter: the pinned wall
// clock, moved by hand, decides the interstitial period, while frames run by the harness drive the
// reward polls and the overlay's delay. The formats are not independent, as a paid reward also
// writes the interstitial's stored clock. AdEvents keeps the interstitial and rewarded names in
// order and leaves out banner events, so that whole sequences can be compared.
std::vector<std::string> AdEvents(const FakeAnalytics& a) {
    std::vector<std::string> out;
    for (const auto& e : a.events)
        if (e.name.rfind("inters_", 0) == 0 || e.name.rfind("rewarded_", 0) == 0) out.push_back(e.name);
    return out;
}

}  // namespace

// ---- interstitial ------------------------------------------------------------------------

TEST_F(AdsTest, AnInterstitialIsDueOnlyStrictlyAfterThePeriodSinceTheStoredClock) {
    struct Case {
        int64_t ago;
        bool shown;
    };
    for (const Case& c : {Case{35, false}, Case{36, true}}) {
        SCOPED_TRACE(testing::Message() << c.ago << " s after the stored clock");
        // Both rows run in one engine, so events and calls are emptied to make the counts below
        // belong to a single row.
        services->fake->events.clear();
        ads->calls.clear();
        // The second row reuses the first row's facade; another one would remove itself.
        if (!AdsManager::Instance) MakeFacade();
        ads->interstitialReady = true;
        PlayerPrefX::SetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY, kAdsNow - c.ago);
        int ran = 0;
        AdsManager::ShowInterstitial([&] { ++ran; }, true, AdsSource::EndGame);
        EXPECT_EQ(ads->Count("show_interstitial"), c.shown ? 1 : 0);
        EXPECT_EQ(CountEvents("inters_can_show"), c.shown ? 1 : 0);
        // At 35 seconds, 35 > 35 is false, so no ad is shown and the callback runs at once. At 36
        // the ad is shown and the callback is held until the close below.
        EXPECT_EQ(ran, c.shown ? 0 : 1) << "shown: the callback waits for the close";
        if (c.shown) {
            EXPECT_EQ(PlayerPrefX::GetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY), kAdsNow)
                << "the clock is rewound when the show is asked for";
            ads->interstitial.onAdClosed.Invoke();
            EXPECT_EQ(ran, 1);
        }
    }
}

TEST_F(AdsTest, AShownInterstitialLogsItsEventsAndRunsTheCallbackRightAfterTheClose) {
    MakeFacade();
    ads->interstitialReady = true;
    std::vector<std::string> order;
    // The callback copies the events logged so far. Finding "inters_close" in that copy proves
    // that the close is logged before the callback runs.
    AdsManager::ShowInterstitial([&] { order = AdEvents(analytics()); }, false, AdsSource::EndGame);
    ads->interstitial.onAdOpened.Invoke();
    // Opened and show-succeeded together give a single "inters_show" in the expected list.
    ads->interstitial.onAdShowSucceeded.Invoke();
    ads->interstitial.onAdClicked.Invoke();
    // Drops the earlier calls so that the count below holds only the loads asked for by the close.
    ads->calls.clear();
    ads->interstitialReady = false;
    ads->interstitial.onAdClosed.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"inters_click_to_show", "inters_can_show", "inters_show", "inters_click",
                                               "inters_close"}))
        << "false as second argument matters only when no ad is shown";
    EXPECT_EQ(ads->Count("load_interstitial"), 2) << "a close asks for a load twice";
}

TEST_F(AdsTest, WithThePeriodPassedButNothingLoadedTheFailureIsLoggedLoadsAreAskedAndTheCallbackRuns) {
    MakeFacade();
    // Drops the load made at set-up, leaving only those caused by the request.
    ads->calls.clear();
    int ran = 0;
    AdsManager::ShowInterstitial([&] { ++ran; }, true, AdsSource::EndGame);
    // "inters_can_show" speaks for the time test alone: it is logged even though nothing is
    // loaded, and the failure follows it.
    EXPECT_EQ(AdEvents(analytics()),
              (std::vector<std::string>{"inters_click_to_show", "inters_can_show", "inters_show_fail"}));
    const FakeAnalytics::Event* fail = analytics().Last("inters_show_fail");
    ASSERT_NE(fail, nullptr);
    for (const auto& p : fail->parameters) EXPECT_NE(p.name, "error") << "no error code: nothing was loaded";
    // A single request that finds nothing loaded asks for three loads in all.
    EXPECT_EQ(ads->Count("load_interstitial"), 3);
    EXPECT_EQ(ran, 1);
}

TEST_F(AdsTest, AShowFailureLogsTheCodeAndStillRunsTheCallback) {
    MakeFacade();
    ads->interstitialReady = true;
    int ran = 0;
    AdsManager::ShowInterstitial([&] { ++ran; }, false, AdsSource::EndGame);
    ads->interstitial.onAdShowFailed.Invoke({509, "No ads to show"});
    EXPECT_EQ(ran, 1);
    const FakeAnalytics::Event* fail = analytics().Last("inters_show_fail");
    ASSERT_NE(fail, nullptr);
    bool coded = false;
    // Parameter values are variants, so the type is tested before std::get, which would throw on
    // another type. The code is expected as the text "509", not as a number.
    for (const auto& p : fail->parameters)
        coded = coded || (std::holds_alternative<std::string>(p.value) && std::get<std::string>(p.value) == "509");
    EXPECT_TRUE(coded);
    ads->interstitial.onAdClosed.Invoke();
    // The failure has already used up the callback, so a close arriving afterwards must not run it
    // a second time.
    EXPECT_EQ(ran, 1) << "the callback is owed once";
}

// ---- rewarded ----------------------------------------------------------------------------

namespace {

struct RewardCase {
    const char* name;
    double rewardAt;      // seconds after the close (negative: before), or NAN for none
    double decidedAfter;  // seconds after the close at which the outcome runs
    bool completed;
};

class RewardDecision : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

}  // namespace

// After the close the reward is looked for at 0.1, 0.2 and so on up to 2.0 s, which makes 20
// polls. A reward at 1.95 s is found by the last one at 2.0, and a reward already there at the
// close still waits for the first poll at 0.1.
TEST_P(RewardDecision, TheRewardIsTestedEveryTenthOfASecondForTwoSecondsAfterTheClose) {
    const RewardCase& c = GetParam();
    MakeFacade();
    ads->rewardedAvailable = true;
    double doneAt = -1.0;
    std::string outcome;
    std::vector<std::string> order;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        // The prefix "VanLogEvent: " is 13 characters long, so the text from index 13 to the next
        // space is the event's name, such as "rewarded_skip".
        if (t.rfind("VanLogEvent: rewarded_", 0) == 0) order.push_back(t.substr(13, t.find(' ', 13) - 13));
    });
    AdsManager::ShowRewarded(
        [&] {
            // Taken from the harness's running time, because the pinned wall clock would give the
            // same value at every moment.
            doneAt = RealNow();
            outcome = "completed";
            order.push_back("callback");
        },
        [&] {
            doneAt = RealNow();
            outcome = "skipped";
            order.push_back("callback");
        },
        nullptr, AdsType::Revive, AdsSource::InGame, true);
    ASSERT_EQ(ads->Count("show_rewarded"), 1);
    EXPECT_TRUE(Shown(kOverlay)) << "the overlay stays under the ad";
    ads->rewarded.onAdOpened.Invoke();
    RunSeconds(3.0);
    // NAN stands for no reward. It compares unequal even to itself, so it has to be found with
    // isnan.
    const bool reported = !std::isnan(c.rewardAt);
    if (reported && c.rewardAt < 0.0) {
        ads->rewarded.onAdRewarded.Invoke({});
        // For -0.05 the reward is raised first, 0.05 s then pass, and the close follows.
        RunSeconds(-c.rewardAt);
    }
    ads->rewarded.onAdClosed.Invoke();
    const double closed = RealNow();
    if (reported && c.rewardAt >= 0.0) {
        // The small allowance keeps floating-point rounding from pushing the reward one frame
        // later, which matters at 1.95 s with the last poll at 2.0.
        harness->RunUntil([&] { return RealNow() >= closed + c.rewardAt - 1e-9; }, 5.0);
        ads->rewarded.onAdRewarded.Invoke({});
    }
    harness->RunUntil([&] { return doneAt >= 0.0; }, 5.0);
    EXPECT_EQ(outcome, c.completed ? "completed" : "skipped");
    // Polls every 0.1 s of real time: the frame on which the poll's wait ends, within a frame.
    EXPECT_NEAR(doneAt - closed, c.decidedAfter, harness->frameTime() + 1e-6);
    EXPECT_FALSE(Shown(kOverlay)) << "the overlay comes down right after the outcome";
    const std::string event = c.completed ? "rewarded_complete" : "rewarded_skip";
    // An ASSERT, because with fewer than two entries the index size() - 2 below would wrap around.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "callback") << "the caller's action, then the event";
    EXPECT_EQ(order.back(), event);
    EXPECT_EQ(CountEvents(event), 1);
    // No clock was stored beforehand, so a skipped video leaves the default 0. A completed one
    // stores kAdsNow exactly, as the pinned clock has not moved during the seconds run here.
    EXPECT_EQ(PlayerPrefX::GetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY), c.completed ? kAdsNow : 0)
        << "a paid reward rewinds the interstitial clock";
}

// "late_but_in_the_window" and "never" are both decided at 2.0 s with opposite outcomes: the last
// poll still accepts a reward before the request is skipped.
INSTANTIATE_TEST_SUITE_P(Table, RewardDecision,
                         ::testing::Values(RewardCase{"just_before_the_close", -0.05, 0.1, true},
                                           RewardCase{"at_the_close", 0.0, 0.1, true},
                                           RewardCase{"late_but_in_the_window", 1.95, 2.0, true},
                                           RewardCase{"never", NAN, 2.0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, ARewardReportedJustAfterTheLastPollIsLostAndTheRequestSkips) {
    MakeFacade();
    ads->rewardedAvailable = true;
    std::string outcome;
    AdsManager::ShowRewarded([&] { outcome = "completed"; }, [&] { outcome = "skipped"; }, nullptr, AdsType::Revive,
                             AdsSource::InGame, false);
    ads->rewarded.onAdClosed.Invoke();
    harness->RunUntil([&] { return !outcome.empty(); }, 5.0);
    // Raised only once the skip has run, so it comes too late for the polls and must neither
    // change the outcome nor log a completion.
    ads->rewarded.onAdRewarded.Invoke({});  // after the 20th poll
    RunSeconds(1.0);
    EXPECT_EQ(outcome, "skipped");
    EXPECT_EQ(CountEvents("rewarded_complete"), 0);
}

TEST_F(AdsTest, APaidRewardRewindsTheInterstitialClockSoNoInterstitialIsDueForThePeriod) {
    MakeFacade();
    ads->rewardedAvailable = true;
    ads->interstitialReady = true;
    AdsManager::ShowRewarded([] {}, nullptr, nullptr, AdsType::Unlock, AdsSource::Shop, true);
    ads->rewarded.onAdRewarded.Invoke({});
    ads->rewarded.onAdClosed.Invoke();
    // Half a second covers the first poll at 0.1 s, where the waiting reward is found.
    RunSeconds(0.5);
    ASSERT_EQ(CountEvents("rewarded_complete"), 1);
    // The reward stored kAdsNow, so 35 seconds later 35 > 35 is false and the request takes the
    // no-ad path; at 36 it is due.
    engine().clock().Pin(kAdsNow + 35);
    int ran = 0;
    AdsManager::ShowInterstitial([&] { ++ran; }, true, AdsSource::EndGame);
    EXPECT_EQ(ads->Count("show_interstitial"), 0);
    EXPECT_EQ(ran, 1);
    engine().clock().Pin(kAdsNow + 36);
    AdsManager::ShowInterstitial([&] { ++ran; }, true, AdsSource::EndGame);
    EXPECT_EQ(ads->Count("show_interstitial"), 1);
}

TEST_F(AdsTest, AShowFailureOfAStartedVideoLogsTheCodeRunsNoCallbackAndLeavesTheOverlayForItsCloseButton) {
    MakeFacade();
    ads->rewardedAvailable = true;
    int ran = 0;
    // The three callbacks share one counter, so 0 proves that none of them ran.
    AdsManager::ShowRewarded([&] { ++ran; }, [&] { ++ran; }, [&] { ++ran; }, AdsType::Revive, AdsSource::InGame, true);
    ads->rewarded.onAdShowFailed.Invoke({520, "No internet connection"});
    RunSeconds(3.0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(CountEvents("rewarded_show_fail"), 1);
    // A failed show does not take the overlay down, so the player's way out is the close button,
    // which is still hidden after 3 s.
    EXPECT_TRUE(Shown(kOverlay));
    EXPECT_FALSE(Shown(kOverlayClose));
    // Together with the 3.0 s above this makes 7.1 s, just past the button's 7 s delay.
    RunSeconds(4.1);
    ASSERT_TRUE(Shown(kOverlayClose)) << "visible 7 s after the overlay went up";
    std::string why;
    ASSERT_TRUE(eng::UISystem::Find()->Click(kOverlayClose, why)) << why;
    Step(2);
    EXPECT_FALSE(Shown(kOverlay));
}

TEST_F(AdsTest, ASecondRequestWhileAVideoIsUnderWayIsDroppedUntilItsRewardIsDecided) {
    MakeFacade();
    ads->rewardedAvailable = true;
    int completed = 0, skipped = 0, notAvailable = 0;
    // The requests share the same counters, so a dropped one that still ran a callback would show
    // up in the totals.
    auto request = [&] {
        AdsManager::ShowRewarded([&] { ++completed; }, [&] { ++skipped; }, [&] { ++notAvailable; }, AdsType::Revive,
                                 AdsSource::InGame, true);
    };
    request();
    ASSERT_EQ(ads->Count("show_rewarded"), 1);
    ads->rewardedAvailable = false;  // on screen: the SDK has none to show meanwhile
    // With no video available, a request that was not dropped would take the not-available path,
    // with its toast and failure event.
    request();                       // a second press while it plays
    ads->rewarded.onAdClosed.Invoke();
    // The reward comes after the close here, so the next request falls between the close and the
    // first poll.
    ads->rewarded.onAdRewarded.Invoke(eng::AdPlacement());
    request();  // and one while the reward is decided
    EXPECT_TRUE(Shown(kOverlay));
    // Just enough for the first poll at 0.1 s, which finds the reward and ends the request.
    RunSeconds(0.15);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(skipped + notAvailable, 0);
    EXPECT_EQ(ads->Count("show_rewarded"), 1) << "one video";
    EXPECT_EQ(CountEvents("rewarded_show_fail"), 0);
    // Three presses give one click event: a dropped request leaves no trace in the analytics
    // either.
    EXPECT_EQ(CountEvents("rewarded_click_to_show"), 1);
    EXPECT_EQ(CountLines("ToastUI: Ad not available!!!"), 0);
    EXPECT_FALSE(Shown(kOverlay));
    // Decided, the offer is served again; so it is after a video that failed to show.
    ads->rewardedAvailable = true;
    request();
    EXPECT_EQ(ads->Count("show_rewarded"), 2);
    // A failure frees the facade for the next request at once, though it runs no callback.
    ads->rewarded.onAdShowFailed.Invoke({520, "No internet connection"});
    request();
    EXPECT_EQ(ads->Count("show_rewarded"), 3);
}

// ---- the waiting overlay -----------------------------------------------------------------

TEST_F(AdsTest, TheOverlaysCloseButtonShowsAfterSevenSecondsOfGameTimeOnlyWhileItIsUp) {
    MakeFacade();
    auto* overlay = eng::GameObject::FindObjectOfType<tarvex::WaitLoadingAdsScreen>(true);
    ASSERT_NE(overlay, nullptr);
    // Show then Close within 7 s: the button never shows; a later Show starts a fresh 7 s.
    overlay->Show();
    RunSeconds(5.0);
    overlay->Close();
    RunSeconds(5.0);
    // Asks activeSelf because the overlay is down: Shown would be false whatever the button's own
    // state. Ten seconds have passed since Show, so Close must have stopped the delay.
    EXPECT_FALSE(eng::GameObject::Find(kOverlayClose)->activeSelf());
    overlay->Show();
    RunSeconds(6.9);
    EXPECT_FALSE(Shown(kOverlayClose));
    RunSeconds(0.15);
    // 7.05 s after the second Show, so the 5 s spent before the Close were not carried over.
    EXPECT_TRUE(Shown(kOverlayClose));
    // The close button's own state is left to the next Show, which hides it again.
    overlay->Close();
    EXPECT_TRUE(eng::GameObject::Find(kOverlayClose)->activeSelf());
    overlay->Show();
    EXPECT_FALSE(Shown(kOverlayClose));
}

TEST_F(AdsTest, TwoShowsWithoutACloseLeaveTheEarlierDelayRunningAndOnlyTheLatestStoppable) {
    MakeFacade();
    auto* overlay = eng::GameObject::FindObjectOfType<tarvex::WaitLoadingAdsScreen>(true);
    overlay->Show();
    RunSeconds(3.0);
    overlay->Show();
    RunSeconds(1.0);
    overlay->Close();  // stops the second delay only
    overlay->Show();   // a third, fresh 7 s
    // Timeline: first Show at 0 s, second at 3, Close and third Show at 4, and now 7.1. The third
    // delay is not due before 11 s, so the button can only come from the first.
    RunSeconds(3.1);   // 7.1 s after the first Show
    EXPECT_TRUE(Shown(kOverlayClose)) << "the first delay ran out and showed the button";
    // Hidden by hand so that another delay running out would be noticed.
    eng::GameObject::Find(kOverlayClose)->SetActive(false);
    // Brings the time to 10.1 s, past the 10 s at which the second delay would have ended (3 + 7)
    // and before the third one's 11.
    RunSeconds(3.0);  // the stopped second delay would have fired at 10 s
    EXPECT_FALSE(Shown(kOverlayClose));
    overlay->Close();  // the latest (third) delay is still the one that Close stops
    overlay->Show();
    // Runs from 10.1 to 16.1 s. The third delay would have shown the button at 11, while the new
    // one is not due until 17.1.
    RunSeconds(6.0);
    EXPECT_FALSE(Shown(kOverlayClose));
}

TEST_F(AdsTest, TheOverlaysCloseButtonOnlyTakesTheOverlayDownAndTheDecisionStillRuns) {
    MakeFacade();
    ads->rewardedAvailable = true;
    int completed = 0;
    AdsManager::ShowRewarded([&] { ++completed; }, nullptr, nullptr, AdsType::Revive, AdsSource::InGame, true);
    RunSeconds(7.1);
    std::string why;
    ASSERT_TRUE(eng::UISystem::Find()->Click(kOverlayClose, why)) << why;
    Step(2);
    // The overlay is gone but the request is still open; its callback does not depend on the
    // overlay being up.
    EXPECT_FALSE(Shown(kOverlay));
    ads->rewarded.onAdRewarded.Invoke({});
    ads->rewarded.onAdClosed.Invoke();
    RunSeconds(0.3);
    EXPECT_EQ(completed, 1);
}

TEST_F(AdsTest, AfterASkippedVideoTheOverlaySaysPleaseWaitUntilTheDecisionTakesItDown) {
    // No ad is loading while the reward is decided: the overlay says only what is true.
    MakeFacade();
    ads->rewardedAvailable = true;
    int skipped = 0;
    // No completion callback is given, as this request is meant to end in a skip.
    AdsManager::ShowRewarded(
        nullptr, [&] { ++skipped; }, nullptr, AdsType::Revive, AdsSource::InGame, true);
    ads->rewarded.onAdOpened.Invoke();
    RunSeconds(3.0);
    ads->rewarded.onAdClosed.Invoke();  // SKIP: no reward comes
    eng::GameObject* message = eng::GameObject::Find(std::string(kOverlay) + "/Message");
    ASSERT_NE(message, nullptr);
    const eng::Text* text = message->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    int framesUp = 0;
    // The cap ends the loop if no decision comes. Frames shorter than 10 ms would reach it before
    // the 2 s are over.
    while (skipped == 0 && framesUp < 200) {
        ASSERT_TRUE(Shown(kOverlay));
        EXPECT_EQ(text->text(), "Please wait\u2026");
        Step();
        ++framesUp;
    }
    EXPECT_EQ(skipped, 1);
    // 110 frames within 2 s means at most about 18 ms a frame, so a longer harness frame would
    // break this check although the wait itself is right.
    EXPECT_GE(framesUp, 110) << "the decision waits up to 2 s";
    EXPECT_FALSE(Shown(kOverlay));
}

// ---- banner ------------------------------------------------------------------------------

TEST_F(AdsTest, TheBannerIsAskedForAtTheBottomWithTheStripShownBeforeItArrives) {
    AdsManager* m = MakeFacade();
    EXPECT_EQ(ads->Count("load_banner bottom"), 1);
    // The strip goes up with the request, not with the banner's arrival, and so it can be seen
    // while nothing is loaded.
    EXPECT_TRUE(Shown(kStrip));
    EXPECT_FALSE(m->bannerAdManager()->IsBannerLoaded());
    ads->banner.onAdLoaded.Invoke();
    EXPECT_TRUE(m->bannerAdManager()->IsBannerLoaded());
    EXPECT_EQ(CountEvents("banner_show"), 1);
    EXPECT_EQ(CountLines("vanlog: BannerAdLoadedEvent"), 1);
    // Raised after a successful load, which shows that a later failure is logged without touching
    // the strip.
    ads->banner.onAdLoadFailed.Invoke({509, "No ads to show"});
    EXPECT_EQ(CountLines("vanlog: BannerAdLoadFailedEvent No ads to show"), 1);
    EXPECT_EQ(CountEvents("banner_show_fail"), 1);
    EXPECT_TRUE(Shown(kStrip)) << "a failure leaves the strip";
    ads->banner.onAdClicked.Invoke();
    ads->banner.onAdScreenPresented.Invoke();
    ads->banner.onAdScreenDismissed.Invoke();
    ads->banner.onAdLeftApplication.Invoke();
    EXPECT_EQ(CountEvents("banner_click"), 1);
    // CountLines compares whole lines, so each text has to match exactly and be logged just once.
    for (const char* line : {"vanlog: BannerAdClickedEvent", "vanlog: BannerAdScreenPresentedEvent",
                             "vanlog: BannerAdScreenDismissedEvent", "vanlog: BannerAdLeftApplicationEvent"})
        EXPECT_EQ(CountLines(line), 1) << line;
}

TEST_F(AdsTest, BannersOffAtSetUpDisableTheStripAndALaterFetchTurningThemOnRequestsNone) {
    tarvex::RemoteConfig::GetInstance().configData["enable_banner"] = false;
    AdsManager* m = MakeFacade();
    EXPECT_EQ(ads->Count("load_banner bottom"), 0);
    EXPECT_FALSE(Shown(kStrip));
    // A copy, so the shared config keeps its old value and the change reaches the facade through
    // UpdateConfigData alone.
    tarvex::ConfigData on = tarvex::RemoteConfig::GetInstance().configData;
    on["enable_banner"] = true;
    m->UpdateConfigData(on);
    EXPECT_TRUE(m->adsConfig()->EnableBanner());
    RunSeconds(1.0);
    // The facade's config now says banners are on, yet no request follows: the switch is consulted
    // for loading at set-up, not when new config arrives.
    EXPECT_EQ(ads->Count("load_banner bottom"), 0);
}

TEST_F(AdsTest, BannersTurnedOffByALaterFetchKeepTheBannerAlreadyRequested) {
    AdsManager* m = MakeFacade();
    ads->banner.onAdLoaded.Invoke();
    tarvex::ConfigData off = tarvex::RemoteConfig::GetInstance().configData;
    off["enable_banner"] = false;
    m->UpdateConfigData(off);
    EXPECT_EQ(ads->Count("destroy_banner"), 0);
    // Turning the switch off neither destroys nor hides a banner that is already there.
    EXPECT_EQ(ads->Count("hide_banner"), 0);
    EXPECT_TRUE(Shown(kStrip));
    m->DisplayBanner();
    // The banner is loaded, so the loaded test would let the call through; the new switch value is
    // what stops it.
    EXPECT_EQ(ads->Count("display_banner"), 0) << "display asks the switch";
}
