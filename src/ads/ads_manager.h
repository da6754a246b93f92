// Advertisement facade. It holds the advertisement switches and the interstitial period
// (AdsConfig), read from the remote configuration at set-up and pushed fresh values after a
// successful fetch; the first facade created registers itself (Instance) and survives scene
// loads, a later one removes itself. The game links no ad network: a rewarded request logs
// one line and reports that no advertisement is available (no reward is paid), and an
// interstitial request runs its follow-up action at once when the caller asked for it to run
// without an ad. Both requests raise their analytics event first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine.h"
#include "services/remote_config.h"
#include "services/tracker/vantro_enums.h"

namespace tarvex {

using VantroEventTracker::AdsSource;
using VantroEventTracker::AdsType;

class AdsManager : public eng::Component {
  public:
    class AdsConfig {
      public:
        int64_t InterPeriod() const { return interPeriod_; }
        bool EnableBanner() const { return enableBanner_; }
        bool EnableInter() const { return enableInter_; }
        bool EnableReward() const { return enableReward_; }
        // Reads "inter_period", "enable_banner", "enable_inter" and "enable_reward".
        void UpdateAdConfigData(const ConfigData& adConfigData);

      private:
        int64_t interPeriod_ = 0;  // seconds that must pass between two interstitials
        bool enableBanner_ = false;
        bool enableInter_ = false;
        bool enableReward_ = false;
    };

    static inline eng::Ref<AdsManager> Instance;

    // When created: the first facade reads the configuration and registers; a later one
    // destroys its object.
    void Awake() override;
    void OnDestroy() override;

    const AdsConfig* adsConfig() const { return adsConfig_.get(); }
    void UpdateConfigData(const ConfigData& configData);

    static void ShowRewarded(std::function<void()> callbackRewardedAdCompleted,
                             std::function<void()> callbackRewardedAdSkipped,
                             std::function<void()> callbackRewardedNotAvailable, AdsType adsType, AdsSource adsSource,
                             bool isShowLoadingAdsScreen);
    static void ShowInterstitial(std::function<void()> callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                 AdsSource adsSource);

  private:
    std::unique_ptr<AdsConfig> adsConfig_;
};

}  // namespace tarvex
