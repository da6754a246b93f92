// Ads: the advertisement facade and its three format wrappers (interstitial, rewarded video,
// banner), the waiting overlay shown while a rewarded ad is under way, and the banner
// placeholder. Screens call only the facade: AdsManager::ShowInterstitial from the end
// screen's buttons, AdsManager::ShowRewarded from the revive offer and the store's ad unlock.
//
// AdsManager lives on a persistent object made at start-up. At set-up it reads the remote
// configuration into AdsConfig (the remote configuration pushes fresh values after each
// successful fetch), starts the ad SDK with the build's application key, reads the two
// purchase flags, and creates the wrappers: interstitial and banner unless remove-ads was
// bought (a banner is requested unless premium is held), rewarded always. The first facade
// registers itself in Instance and survives scene loads; a later one destroys its object.
//
// Depends on platform/engine.h, platform/ads.h, RemoteConfig, PlayerPrefX, ToolUtils, the
// toast, UIBgBanner and the event catalogue (GeneralGameEventTracker).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "services/remote_config.h"
#include "services/tracker/vantro_enums.h"

namespace tarvex {

using VantroEventTracker::AdsSource;
using VantroEventTracker::AdsType;

class BannerAdManager;
class InterstitialAdManager;
class RewardedAdManager;
class UIBgBanner;
class WaitLoadingAdsScreen;

class AdsManager : public eng::Component {
  public:
    using Action = eng::Callback<void()>;

    // The advertisement switches and the interstitial period, shared by the facade and the
    // three wrappers; written only by UpdateAdConfigData.
    class AdsConfig {
      public:
        int64_t InterPeriod() const { return interPeriod_; }
        bool EnableBanner() const { return enableBanner_; }
        bool EnableInter() const { return enableInter_; }
        bool EnableReward() const { return enableReward_; }
        // Reads "inter_period", "enable_banner", "enable_inter" and "enable_reward", as they are.
        void UpdateAdConfigData(const ConfigData& adConfigData);

      private:
        int64_t interPeriod_ = 0;  // seconds that must pass between two interstitials
        bool enableBanner_ = false;
        bool enableInter_ = false;
        bool enableReward_ = false;
    };

    // Settings keys kept as texts: read and written in play, and too long to be made on the
    // spot without heap work.
    static inline const std::string IS_PURCHASED_REMOVE_ADS{"IS_PURCHASED_REMOVE_ADS"};
    static inline const std::string HAS_PREMIUM_MEMBERSHIP{"HAS_PREMIUM_MEMBERSHIP"};
    static inline const std::string LAST_TIME_SHOW_INTER_ADS_KEY{"last_show_inter_key"};
    static constexpr const char* str_ads_no_available = "Ad not available!!!";
    static constexpr const char* str_internet_no_available =
        "No connections are available! \nCheck your network connection!";

    // Scene references.
    eng::Ref<WaitLoadingAdsScreen> waitLoadingAdsScreen;
    eng::Ref<UIBgBanner> uiBgBanner;
    // The ad SDK's application key, a build value: 9 lower-case hexadecimal digits.
    std::string appKey = "7c1e4a09d";
    // A key given on the command line (--ad-key) wins over the authored one; empty: none.
    static inline std::string appKeyOverride;

    static inline eng::Ref<AdsManager> Instance;

    static void Describe(eng::TypeBuilder<AdsManager>& t);

    // When created: the first facade sets everything up and registers; a later one destroys
    // its object.
    void Awake() override;
    void OnDestroy() override;
    // The application went to the background or came back: the SDK is told.
    void OnApplicationPause(bool paused) override;
    // Keeps the banner hidden behind the loading overlay (see Awake) until it has gone.
    void Update() override;

    const AdsConfig* adsConfig() const { return adsConfig_.get(); }
    InterstitialAdManager* interstitialAdManager() const { return interstitialAdManager_.get(); }
    BannerAdManager* bannerAdManager() const { return bannerAdManager_.get(); }
    RewardedAdManager* rewardedAdManager() const { return rewardedAdManager_.get(); }
    bool isRemoveAds = false;
    bool hasPremium = false;

    void UpdateConfigData(const ConfigData& configData);

    // Through the live facade (nothing happens when there is none).
    static void ShowInterstitial(Action callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                 AdsSource adsSource);
    static void ShowRewarded(Action CallbackRewardedAdCompleted, Action CallbackRewardedAdSkipped,
                             Action CallbackRewardedNotAvailable, AdsType adsType, AdsSource adsSource,
                             bool isShowLoadingAdsScreen);

    // Due (period passed since the stored clock), allowed and ready.
    bool CanShowInterstitial() const;
    void RemoveAds();
    void LoadAndShowBanner();
    void DisplayBanner();
    void HideBanner();
    // Hides the banner now and, while banners are on, every second of game time for ever.
    eng::Routine IECheckHideBannerEvery1Sec();

    AdsManager();
    ~AdsManager() override;

  private:
    void ShowInterstitialHere(Action callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds, AdsSource adsSource);
    void ShowRewardedHere(Action completed, Action skipped, Action notAvailable, AdsType adsType, AdsSource adsSource,
                          bool isShowLoadingAdsScreen);

    std::unique_ptr<AdsConfig> adsConfig_;
    std::unique_ptr<InterstitialAdManager> interstitialAdManager_;
    std::unique_ptr<BannerAdManager> bannerAdManager_;
    std::unique_ptr<RewardedAdManager> rewardedAdManager_;
    Action defaultSkip_;          // made once: the debug line "Vanlog: Reward Skip!"
    Action defaultNotAvailable_;  // made once: the same line
    // The banner asked for at set-up waits until the loading overlay of the start has come and
    // gone: it never shows over the splash.
    bool bannerBehindSplash_ = false;
    bool splashSeen_ = false;  // the overlay has been up
};

}  // namespace tarvex
