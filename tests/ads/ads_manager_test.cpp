// The advertisement facade: set-up by the purchase flags, the interstitial request with ads
// off, the rewarded request that cannot be served (overlay, default line, toast), the period
// test of CanShowInterstitial, the banner operations and the pause hook.
#include "ads/ads_manager.h"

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

// Checks which SDK calls, analytics events and callbacks the facade produces for a given set of
// purchase flags, remote config and ad readiness. The usual path is to store the inputs, make the
// facade, call one of its requests and compare what was recorded. Inputs written before MakeFacade
// test the set-up, while those written afterwards test what is read again at the time of a call.
// The table of flags runs one body for the four combinations of remove-ads and premium; the later
// tests take single rules one by one.
struct FlagCase {
    const char* name;
    bool removeAds;
    bool premium;
    bool wrappers;      // interstitial and banner wrappers made
    bool bannerLoaded;  // a banner requested at set-up
    bool interstitial;  // ShowInterstitial reaches the wrapper (and so the SDK)
};

class FacadeFlags : public AdsTest, public ::testing::WithParamInterface<FlagCase> {};

}  // namespace

TEST_P(FacadeFlags, ThePurchaseFlagsDecideTheWrappersTheBannerAndTheInterstitialPath) {
    const FlagCase& c = GetParam();
    // Both flags must be stored before MakeFacade, since the wrappers and the banner request are
    // decided during set-up.
    PlayerPrefX::SetBool(AdsManager::IS_PURCHASED_REMOVE_ADS, c.removeAds);
    PlayerPrefX::SetBool(AdsManager::HAS_PREMIUM_MEMBERSHIP, c.premium);
    // With an ad ready and no stored clock, nothing but the flags can stop the show.
    ads->interstitialReady = true;
    AdsManager* m = MakeFacade();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ads->calls.front(), "init 7c1e4a09d") << "the SDK starts with the build's key, first";
    EXPECT_EQ(m->isRemoveAds, c.removeAds);
    EXPECT_EQ(m->hasPremium, c.premium);
    EXPECT_EQ(m->interstitialAdManager() != nullptr, c.wrappers);
    EXPECT_EQ(m->bannerAdManager() != nullptr, c.wrappers);
    EXPECT_NE(m->rewardedAdManager(), nullptr) << "rewarded ads are always there";
    EXPECT_EQ(ads->Count("load_banner bottom"), c.bannerLoaded ? 1 : 0);
    // An interstitial is due (no stored clock) and ready; the flags decide.
    const size_t before = ads->calls.size();
    int ran = 0;
    AdsManager::ShowInterstitial([&] { ++ran; }, true, AdsSource::EndGame);
    EXPECT_EQ(CountEvents("inters_click_to_show"), 1) << "logged whatever the flags";
    // The search begins at the first call recorded after the request, so set-up calls cannot
    // satisfy it. The cast gives the iterator a signed offset.
    const bool shown = std::find(ads->calls.begin() + static_cast<long>(before), ads->calls.end(),
                                 "show_interstitial") != ads->calls.end();
    EXPECT_EQ(shown, c.interstitial);
    // When an ad is shown the callback waits for the close event, which this test does not raise,
    // so the count stays 0.
    EXPECT_EQ(ran, c.interstitial ? 0 : 1) << "with no ad the callback runs before the call returns";
    ran = 0;
    AdsManager::ShowInterstitial([&] { ++ran; }, false, AdsSource::EndGame);
    EXPECT_EQ(CountEvents("inters_click_to_show"), 2);
    if (!c.interstitial) {
        EXPECT_EQ(ran, 0) << "false as second argument: nothing more";
    }
    // In the rows with ads, the first request stored the pinned time as the last show, so 0
    // seconds have passed and the period test fails. In the other rows the remove-ads flag
    // refuses.
    EXPECT_EQ(m->CanShowInterstitial(), false) << "shown just now, or ads off";
}

// Remove-ads outweighs premium: "remove_ads" and "both" expect the same results. Premium alone
// drops just the banner and keeps the interstitial path.
INSTANTIATE_TEST_SUITE_P(Table, FacadeFlags,
                         ::testing::Values(FlagCase{"no_flags", false, false, true, true, true},
                                           FlagCase{"remove_ads", true, false, false, false, false},
                                           FlagCase{"premium_only", false, true, true, false, false},
                                           FlagCase{"both", true, true, false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, WithPremiumOnlyAnInterstitialIsStillLoadedAtSetUp) {
    PlayerPrefX::SetBool(AdsManager::HAS_PREMIUM_MEMBERSHIP, true);
    MakeFacade();
    EXPECT_EQ(ads->Count("load_interstitial"), 1);
    EXPECT_EQ(ads->Count("load_banner bottom"), 0);
}

TEST_F(AdsTest, RemoveAdsStillServesARewardedAd) {
    PlayerPrefX::SetBool(AdsManager::IS_PURCHASED_REMOVE_ADS, true);
    ads->rewardedAvailable = true;
    MakeFacade();
    AdsManager::ShowRewarded([] {}, nullptr, nullptr, AdsType::Revive, AdsSource::InGame, true);
    // The remove-ads flag covers interstitials and banners; a rewarded request still reaches the
    // SDK.
    EXPECT_EQ(ads->Count("show_rewarded"), 1);
}

TEST_F(AdsTest, AnOfflineRewardedRequestShowsTheOverlayThenTheDefaultLineClosesItAndTellsThePlayerNoConnection) {
    engine().app().reachabilityOverride = static_cast<int>(eng::NetworkReachability::NotReachable);
    ads->rewardedAvailable = true;  // even with a video at hand: no connection, no show
    MakeFacade();
    // What the overlay was at each line logged during the request.
    std::vector<std::string> story;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        // rfind with position 0 matches only at the start of the line, so it serves as a prefix
        // test. The overlay's state is read while the line is being logged, which fixes the order
        // of the overlay's closing and the toast.
        if (t == "Vanlog: Reward Skip!" || t.rfind("ToastUI: ", 0) == 0)
            story.push_back(t + (Shown(kOverlay) ? " [overlay up]" : " [overlay down]"));
    });
    bool overlayAtRequest = false;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        if (t.rfind("vanlog: rewarded advertisement requested", 0) == 0) overlayAtRequest = Shown(kOverlay);
    });
    int ran = 0;
    AdsManager::ShowRewarded([&] { ++ran; }, nullptr, nullptr, AdsType::Revive, AdsSource::InGame, true);
    EXPECT_FALSE(overlayAtRequest) << "the overlay goes up inside the request";
    // The default action runs while the overlay is still up, the overlay then comes down, and the
    // toast follows last.
    const std::vector<std::string> expected = {
        "Vanlog: Reward Skip! [overlay up]",
        "ToastUI: No connections are available! \nCheck your network connection! [overlay down]"};
    EXPECT_EQ(story, expected);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(Shown(kOverlay));
    EXPECT_EQ(ads->Count("show_rewarded"), 0);
    // The request is counted even though it cannot be served, and the failure is logged as a
    // second event.
    EXPECT_EQ(CountEvents("rewarded_click_to_show"), 1);
    EXPECT_EQ(CountEvents("rewarded_show_fail"), 1);
}

TEST_F(AdsTest, AnOnlineRequestWithNoVideoTellsThePlayerTheAdIsNotAvailableAndRunsTheCallersAction) {
    MakeFacade();
    std::vector<std::string> order;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        if (t.rfind("ToastUI: ", 0) == 0) order.push_back(t);
    });
    AdsManager::ShowRewarded([] {}, nullptr, [&] { order.push_back("caller"); }, AdsType::Unlock, AdsSource::Shop,
                             false);
    // The callback and the log subscriber write to the same vector, so its order is the real
    // order: the caller's action first, then the toast.
    EXPECT_EQ(order, (std::vector<std::string>{"caller", "ToastUI: Ad not available!!!"}));
    EXPECT_EQ(CountLines("Vanlog: Reward Skip!"), 0) << "the caller's own action replaces the default";
}

TEST_F(AdsTest, WithRewardedAdsSwitchedOffTheRequestIsNotServedAndNoFailureIsLogged) {
    // Set before MakeFacade so that the facade starts with rewarded ads off, although a video is
    // available.
    tarvex::RemoteConfig::GetInstance().configData["enable_reward"] = false;
    ads->rewardedAvailable = true;
    MakeFacade();
    int notAvailable = 0;
    AdsManager::ShowRewarded([] {}, nullptr, [&] { ++notAvailable; }, AdsType::Revive, AdsSource::InGame, true);
    EXPECT_EQ(notAvailable, 1);
    // Unlike the offline request, a switched-off one runs the caller's action without counting as
    // a failed show.
    EXPECT_EQ(CountEvents("rewarded_show_fail"), 0);
    EXPECT_EQ(ads->Count("show_rewarded"), 0);
    EXPECT_FALSE(Shown(kOverlay));
}

TEST_F(AdsTest, CanShowInterstitialIsTrueOnlyStrictlyAfterThePeriod) {
    struct Case {
        int64_t ago;  // seconds since the stored clock
        bool ready;
        bool can;
    };
    // With a period of 35 the test is elapsed > 35: 35 fails, 36 passes, 36 without a loaded ad
    // fails, and 0 fails.
    const Case cases[] = {{35, true, false}, {36, true, true}, {36, false, false}, {0, true, false}};
    AdsManager* m = MakeFacade();
    // The rows are chosen around a period of 35, so a changed default should stop the test here
    // instead of failing in the rows.
    ASSERT_EQ(m->adsConfig()->InterPeriod(), 35);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ago << " s ago, ready " << c.ready);
        // The wall clock is pinned, so the elapsed time is exactly the row's value however long
        // the test takes.
        PlayerPrefX::SetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY, kAdsNow - c.ago);
        ads->interstitialReady = c.ready;
        EXPECT_EQ(m->CanShowInterstitial(), c.can);
    }
    // First run: no stored clock, the time test passes at once.
    eng::StoredSettings::DeleteKey(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY);
    ads->interstitialReady = true;
    EXPECT_TRUE(m->CanShowInterstitial());
}

TEST_F(AdsTest, ANegativePeriodMakesEveryRequestDueByTime) {
    tarvex::RemoteConfig::GetInstance().configData["inter_period"] = int64_t{-1};
    AdsManager* m = MakeFacade();
    PlayerPrefX::SetLong(AdsManager::LAST_TIME_SHOW_INTER_ADS_KEY, kAdsNow);  // shown this very second
    ads->interstitialReady = true;
    // Zero seconds have passed, and 0 > -1 holds, so a negative period switches the time limit off
    // while readiness is still needed.
    EXPECT_TRUE(m->CanShowInterstitial());
}

TEST_F(AdsTest, TheStoredRemoveAdsFlagAloneStopsCanShowInterstitial) {
    AdsManager* m = MakeFacade();
    ads->interstitialReady = true;
    // Shows that an ad was due and ready, so the refusal below can come from nothing but the
    // stored flag.
    ASSERT_TRUE(m->CanShowInterstitial());
    // The facade is not told of the change, so CanShowInterstitial has to read the stored flag
    // when it is called.
    PlayerPrefX::SetBool(AdsManager::IS_PURCHASED_REMOVE_ADS, true);  // bought after set-up
    EXPECT_FALSE(m->CanShowInterstitial());
}

TEST_F(AdsTest, RemoveAdsDestroysTheBannerKeepsTheInterstitialWrapperAndTakesTheNoAdPaths) {
    AdsManager* m = MakeFacade();
    ads->interstitialReady = true;
    m->RemoveAds();
    EXPECT_TRUE(m->isRemoveAds);
    EXPECT_EQ(ads->Count("destroy_banner"), 1);
    // The wrapper stays, so a non-null wrapper does not mean that interstitials are allowed; the
    // flag has to be asked.
    EXPECT_NE(m->interstitialAdManager(), nullptr);
    // RemoveAds changes the running facade only. As storage still says false, the refusals below
    // come from the facade's own state, and whoever calls RemoveAds must store the purchase
    // separately.
    EXPECT_FALSE(PlayerPrefX::GetBool(AdsManager::IS_PURCHASED_REMOVE_ADS)) << "nothing is stored";
    int ran = 0;
    AdsManager::ShowInterstitial([&] { ++ran; }, true, AdsSource::EndGame);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ads->Count("show_interstitial"), 0);
    EXPECT_FALSE(m->CanShowInterstitial());
    const size_t before = ads->calls.size();
    m->LoadAndShowBanner();
    m->DisplayBanner();
    EXPECT_EQ(ads->calls.size(), before) << "the banner operations take their no-ad paths";
    m->HideBanner();
    // The call reaches the SDK even though the banner has already been destroyed.
    EXPECT_EQ(ads->calls.back(), "hide_banner") << "hiding consults no flag";
}

TEST_F(AdsTest, TheFacadesBannerOperationsLoadOnlyWhenNothingLoadedAndDisplayOnlyWhenLoaded) {
    AdsManager* m = MakeFacade();
    ASSERT_EQ(ads->Count("load_banner bottom"), 1);
    m->DisplayBanner();
    // Set-up has asked for a banner, but until onAdLoaded arrives it does not count as loaded and
    // DisplayBanner does nothing.
    EXPECT_EQ(ads->Count("display_banner"), 0) << "nothing loaded yet";
    m->LoadAndShowBanner();
    // A request still waiting for its answer does not hold back another one; only the loaded flag
    // does.
    EXPECT_EQ(ads->Count("load_banner bottom"), 2) << "not loaded: asked again";
    ads->banner.onAdLoaded.Invoke();
    EXPECT_TRUE(m->bannerAdManager()->IsBannerLoaded());
    m->LoadAndShowBanner();
    // Once loaded, the same call adds no request, so the count stays at 2.
    EXPECT_EQ(ads->Count("load_banner bottom"), 2);
    m->DisplayBanner();
    EXPECT_EQ(ads->Count("display_banner"), 1);
}

TEST_F(AdsTest, DestroyAllBannerKeepsTheLoadedFlagSoTheFacadeLoadsNoNewBanner) {
    AdsManager* m = MakeFacade();
    ads->banner.onAdLoaded.Invoke();
    m->bannerAdManager()->DestroyAllBanner();
    EXPECT_EQ(ads->Count("destroy_banner"), 1);
    // The flag records that a banner was once loaded, not that one exists now. LoadAndShowBanner
    // relies on it and so makes no request after a destroy.
    EXPECT_TRUE(m->bannerAdManager()->IsBannerLoaded());
    m->LoadAndShowBanner();
    EXPECT_EQ(ads->Count("load_banner bottom"), 1) << "only the set-up's request";
}

TEST_F(AdsTest, ThePauseHookTellsTheSdk) {
    MakeFacade();
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    EXPECT_EQ(ads->Count("pause"), 1);
    EXPECT_EQ(ads->Count("resume"), 1);
}

TEST_F(AdsTest, ASecondFacadeRemovesItselfAndTheFirstStays) {
    AdsManager* first = MakeFacade();
    eng::Ref<eng::GameObject> second = eng::Instantiate(eng::Template::Load("AdsManager"));
    // The second facade is checked after a frame has run, which gives its removal time to take
    // effect.
    Step();
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    EXPECT_FALSE(second) << "the later facade's object is gone";
    // A single init means the second facade gave way before it reached the SDK's start.
    EXPECT_EQ(ads->Count("init 7c1e4a09d"), 1) << "the SDK is started once";
}

TEST_F(AdsTest, AKeyFromTheCommandLineWinsOverTheBuildsKey) {
    // Must come after SetUp, which clears the override, and before MakeFacade, which reads it.
    AdsManager::appKeyOverride = "0123456ab";
    MakeFacade();
    AdsManager::appKeyOverride.clear();
    EXPECT_EQ(ads->calls.front(), "init 0123456ab");
}

TEST_F(AdsTest, HideBannerEverySecondHidesAtOnceAndThenEachSecondWhileBannersAreOn) {
    AdsManager* m = MakeFacade();
    m->StartCoroutine(m->IECheckHideBannerEvery1Sec());
    // The coroutine runs up to its first wait inside StartCoroutine, so one hide is recorded
    // before any frame passes.
    EXPECT_EQ(ads->Count("hide_banner"), 1);
    RunSeconds(3.05);
    // One hide at the start plus those at about 1, 2 and 3 seconds makes 4; the extra 0.05 s
    // leaves room for frame rounding.
    EXPECT_EQ(ads->Count("hide_banner"), 4);
}

TEST_F(AdsTest, HideBannerEverySecondStopsAfterOneHideWhenBannersAreOff) {
    tarvex::RemoteConfig::GetInstance().configData["enable_banner"] = false;
    AdsManager* m = MakeFacade();
    m->StartCoroutine(m->IECheckHideBannerEvery1Sec());
    RunSeconds(3.05);
    // The first hide comes before the switch is tested, so the count is 1 and not 0.
    EXPECT_EQ(ads->Count("hide_banner"), 1);
}
