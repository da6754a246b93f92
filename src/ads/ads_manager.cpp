/*
 * Passes the game's requests for interstitials, rewarded videos and banners to the wrapper of that
 * format, with the purchase flags checked on the way for interstitials and banners. The static
 * entry points forward to the registered Instance; without one they may run a callback themselves
 * so that the caller's flow goes on. Awake has to come first, because it fills the one AdsConfig
 * that the wrappers point to and creates them. Update then releases the start-up banner once the
 * loading overlay is done.
 */
#include "ads/ads_manager.h"

#include <cstdio>

#include "ads/banner_ad_manager.h"
#include "ads/interstitial_ad_manager.h"
#include "ads/rewarded_ad_manager.h"
#include "ads/wait_loading_ads_screen.h"
#include "core/loading_screen.h"
#include "economy/player_pref_x.h"
#include "platform/ads.h"
#include "screens/widgets/toast_ui_script.h"
#include "screens/widgets/ui_bg_banner.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

// All four keys must be present with exactly these types, the period as int64_t, since at() and
// std::get throw otherwise. The wrappers point to this same object, so new values count from their
// next check.
void AdsManager::AdsConfig::UpdateAdConfigData(const ConfigData& adConfigData) {
    interPeriod_ = std::get<int64_t>(adConfigData.at("inter_period"));
    enableBanner_ = std::get<bool>(adConfigData.at("enable_banner"));
    enableInter_ = std::get<bool>(adConfigData.at("enable_inter"));
    enableReward_ = std::get<bool>(adConfigData.at("enable_reward"));
    eng::Debug::Log("vanlog: ads config: inter_period " + std::to_string(interPeriod_) + ", enable_banner " +
                    (enableBanner_ ? "true" : "false") + ", enable_inter " + (enableInter_ ? "true" : "false") +
                    ", enable_reward " + (enableReward_ ? "true" : "false"));
}

void AdsManager::Describe(eng::TypeBuilder<AdsManager>& t) {
    t.Field("waitLoadingAdsScreen", &AdsManager::waitLoadingAdsScreen)
        .Field("uiBgBanner", &AdsManager::uiBgBanner)
        .Field("appKey", &AdsManager::appKey);
}

// Defined here, where the wrapper types are complete: the header only forward-declares them, and
// destroying a unique_ptr needs the full type.
AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::Awake() {
    // A duplicate leaves before anything is built, so its adsConfig_ and wrappers stay null.
    if (Instance) {
        if (Instance.Get() != this) eng::Destroy(gameObject());
        return;
    }
    // Filled before the wrappers are made, as they keep a plain pointer to it. It is also declared
    // ahead of them, so it is destroyed after them.
    adsConfig_ = std::make_unique<AdsConfig>();
    adsConfig_->UpdateAdConfigData(RemoteConfig::GetInstance().configData);
    const std::string key = appKeyOverride.empty() ? appKey : appKeyOverride;
    if (!eng::IsWellFormedAdKey(key))
        eng::Debug::LogError("vanlog: the ad SDK application key is not 9 lower-case hexadecimal digits");
    eng::Ads().Init(key);
    isRemoveAds = PlayerPrefX::GetBool(IS_PURCHASED_REMOVE_ADS, false);
    hasPremium = PlayerPrefX::GetBool(HAS_PREMIUM_MEMBERSHIP, false);
    // With remove-ads bought, both wrappers stay null, hence the null tests in the methods below.
    // A premium holder still gets both, only without the banner request.
    if (!isRemoveAds) {
        interstitialAdManager_ = std::make_unique<InterstitialAdManager>(adsConfig_.get());
        interstitialAdManager_->InitAdCallback();
        interstitialAdManager_->LoadInterstitial();
        bannerAdManager_ = std::make_unique<BannerAdManager>(adsConfig_.get());
        // Set before LoadAndShowBanner, which reaches the strip and the remove-ads flag through
        // this reference.
        bannerAdManager_->adsManager = this;
        bannerAdManager_->InitAdCallback();
        if (!hasPremium) {
            bannerAdManager_->LoadAndShowBanner();
            // Made at start-up beside the loading overlay, which is yet to show the splash.
            bannerBehindSplash_ = LoadingScreen::Instance && bannerAdManager_->HoldBehindSplash(true);
        }
    }
    rewardedAdManager_ = std::make_unique<RewardedAdManager>(adsConfig_.get());
    rewardedAdManager_->InitAdCallback();
    // Registered last, so the static entry points never forward to a facade that is half set up.
    Instance = this;
    eng::DontDestroyOnLoad(gameObject());
}

// Only the registered facade clears Instance; the end of a duplicate leaves the live one in place.
void AdsManager::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void AdsManager::OnApplicationPause(bool paused) { eng::Ads().OnApplicationPause(paused); }

// Waits for the overlay to start loading and then to stop. While it exists with isLoading still
// false and splashSeen_ unset, the banner stays held; true sets splashSeen_, and the next false
// releases it. If the overlay object is gone, the release comes at once. It happens a single time,
// because the flag is cleared first.
void AdsManager::Update() {
    if (!bannerBehindSplash_) return;
    const LoadingScreen* splash = LoadingScreen::Instance.Get();
    if (splash && splash->isLoading) splashSeen_ = true;
    if (splash && (splash->isLoading || !splashSeen_)) return;
    bannerBehindSplash_ = false;
    if (bannerAdManager_) bannerAdManager_->HoldBehindSplash(false);
}

void AdsManager::UpdateConfigData(const ConfigData& configData) {
    if (adsConfig_) adsConfig_->UpdateAdConfigData(configData);
}

void AdsManager::ShowInterstitial(Action callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                  AdsSource adsSource) {
    if (Instance) {
        Instance->ShowInterstitialHere(std::move(callbackAfterShowInter), shouldInvokeCallbackWhenNoAds, adsSource);
        return;
    }
    // No facade (a scene run on its own): the game flow still goes on.
    GeneralGameEventTracker::LogInterClickToShow(adsSource);
    // Runs before this call returns; with the flag false the callback is dropped.
    if (shouldInvokeCallbackWhenNoAds && callbackAfterShowInter) callbackAfterShowInter();
}

void AdsManager::ShowInterstitialHere(Action callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                      AdsSource adsSource) {
    // Logged ahead of the purchase checks, so the tracker counts requests that can show no ad as
    // well.
    GeneralGameEventTracker::LogInterClickToShow(adsSource);
    if (!isRemoveAds && !hasPremium && interstitialAdManager_) {
        interstitialAdManager_->ShowInterstitial(std::move(callbackAfterShowInter), shouldInvokeCallbackWhenNoAds,
                                                 adsSource);
        return;
    }
    if (shouldInvokeCallbackWhenNoAds && callbackAfterShowInter) callbackAfterShowInter();
}

void AdsManager::ShowRewarded(Action completed, Action skipped, Action notAvailable, AdsType adsType,
                              AdsSource adsSource, bool isShowLoadingAdsScreen) {
    char line[128];
    std::snprintf(line, sizeof line, "vanlog: rewarded advertisement requested (%s, %s)",
                  VantroEventTracker::Name(adsType), VantroEventTracker::Name(adsSource));
    eng::Debug::Log(line);
    if (Instance) {
        Instance->ShowRewardedHere(std::move(completed), std::move(skipped), std::move(notAvailable), adsType,
                                   adsSource, isShowLoadingAdsScreen);
        return;
    }
    // With no facade neither completed nor skipped runs, so no reward is given; only notAvailable
    // answers.
    GeneralGameEventTracker::LogRewardClickToShow(adsType, adsSource);
    eng::Debug::Log("Vanlog: Reward Skip!");
    if (notAvailable) notAvailable();
}

namespace {

// `first`, then `then` (either may be empty).
AdsManager::Action Then(AdsManager::Action first, AdsManager::Action then) {
    return [first = std::move(first), then = std::move(then)] {
        if (first) first();
        if (then) then();
    };
}

}  // namespace

void AdsManager::ShowRewardedHere(Action completed, Action skipped, Action notAvailable, AdsType adsType,
                                  AdsSource adsSource, bool isShowLoadingAdsScreen) {
    // Tested before the log, the overlay and the callbacks, so a dropped request leaves no trace
    // in the tracker and none of its callbacks run.
    if (rewardedAdManager_ && rewardedAdManager_->isUnderWay()) {
        // A second press of the same offer while its video plays or its reward is decided:
        // the request under way answers for both.
        eng::Debug::Log("vanlog: a rewarded advertisement is under way; the request is dropped");
        return;
    }
    if (!defaultSkip_) defaultSkip_ = [] { eng::Debug::Log("Vanlog: Reward Skip!"); };
    if (!defaultNotAvailable_) defaultNotAvailable_ = [] { eng::Debug::Log("Vanlog: Reward Skip!"); };
    // From here on skipped and notAvailable are never empty, which lets the code below call
    // notAvailable without a test. An empty completed is left as it is.
    if (!skipped) skipped = defaultSkip_;
    if (!notAvailable) notAvailable = defaultNotAvailable_;
    if (isShowLoadingAdsScreen && waitLoadingAdsScreen) {
        waitLoadingAdsScreen->Show();
        // The callbacks hold a reference to the overlay rather than to this facade, and test it,
        // because the overlay may be destroyed before the ad ends.
        eng::Ref<WaitLoadingAdsScreen> overlay = waitLoadingAdsScreen;
        Action close = [overlay] {
            if (overlay) overlay->Close();
        };
        // Each outcome closes the overlay, since any of them may end the request. The caller's own
        // callback runs first.
        completed = Then(std::move(completed), close);
        skipped = Then(std::move(skipped), close);
        notAvailable = Then(std::move(notAvailable), close);
    }
    GeneralGameEventTracker::LogRewardClickToShow(adsType, adsSource);
    if (!rewardedAdManager_) {
        // Already includes closing the overlay, but not the toast, which is added only below.
        notAvailable();
        return;
    }
    // Wrapped a second time, so the order is the caller's callback, the closing of the overlay,
    // then the toast.
    notAvailable = Then(std::move(notAvailable), [] {
        if (ToolUtils::IsInternetAvailable())
            ToastUIScript::ShowToast(str_ads_no_available);
        else
            ToastUIScript::ShowToast(str_internet_no_available);
    });
    rewardedAdManager_->ShowRewarded(std::move(completed), std::move(skipped), std::move(notAvailable), adsType,
                                     adsSource);
}

// Reads the stored purchase flag besides the one in memory, so a purchase that is saved but not
// yet passed to RemoveAds counts too.
bool AdsManager::CanShowInterstitial() const {
    if (isRemoveAds || hasPremium || !interstitialAdManager_ || !adsConfig_ || !adsConfig_->EnableInter() ||
        PlayerPrefX::GetBool(IS_PURCHASED_REMOVE_ADS, false))
        return false;
    const int64_t now = ToolUtils::GetCurrentUnixTimestampSeconds();
    const int64_t last = PlayerPrefX::GetLong(LAST_TIME_SHOW_INTER_ADS_KEY, 0);
    // Unsigned difference: a stored clock far in the past or future wraps as 64-bit
    // arithmetic does instead of overflowing.
    const int64_t passed = static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(last));
    // Strictly greater: with a period of 30 and a last show at 1000, 1030 is too early and 1031 is
    // due. With nothing stored, last is 0 and passed equals the current time. A clock set back
    // gives a negative value, which is not due for a period of 0 or more.
    if (!(passed > adsConfig_->InterPeriod())) return false;
    return eng::Ads().IsInterstitialReady();
}

// Changes only the flag in memory and the banner; saving the purchase is left to the caller. The
// interstitial wrapper stays alive, but the flag now blocks it.
void AdsManager::RemoveAds() {
    if (!Instance) return;
    isRemoveAds = true;
    if (bannerAdManager_) bannerAdManager_->DestroyAllBanner();
}

void AdsManager::LoadAndShowBanner() {
    if (!Instance || isRemoveAds || hasPremium) return;
    // Requests only while no banner has loaded; DisplayBanner is the counterpart that acts after a
    // load.
    if (bannerAdManager_ && !bannerAdManager_->IsBannerLoaded()) bannerAdManager_->LoadAndShowBanner();
}

void AdsManager::DisplayBanner() {
    if (!Instance || isRemoveAds || hasPremium) return;
    if (bannerAdManager_ && bannerAdManager_->IsBannerLoaded()) bannerAdManager_->DisplayBanner();
}

void AdsManager::HideBanner() {
    // The purchase flags are not consulted, so hiding also works for a premium holder.
    if (Instance && bannerAdManager_) eng::Ads().HideBanner();
}

eng::Routine AdsManager::IECheckHideBannerEvery1Sec() {
    HideBanner();
    // Checked once, before the loop: later changes to the flags or the config do not end a routine
    // that is already looping.
    if (isRemoveAds || hasPremium || !adsConfig_ || !adsConfig_->EnableBanner()) {
        co_await eng::NextFrame();
        co_return;
    }
    for (;;) {
        co_await eng::WaitForSeconds(1.0);
        HideBanner();
    }
}

}  // namespace tarvex
