// RewardedAdManager: decides whether a rewarded video can be shown, shows it, and after the
// video closes decides whether the reward was earned: the reward report may come before or
// after the close, so the flag is polled every 0.1 s of real time, 20 times (up to 2.0 s after
// the close). A paid video rewinds the interstitial clock. While a video is under way (shown,
// or its reward being decided) AdsManager drops a further request. Owned by AdsManager, reached only
// through its ShowRewarded; every handler runs on the main thread.
#pragma once

#include <functional>

#include "ads/ads_manager.h"

namespace tarvex {

// Life-tracked: the SDK's handlers it registers do nothing once it has gone.
class RewardedAdManager : public eng::LifeTracked {
  public:
    using Action = eng::Callback<void()>;

    static constexpr double pollInterval = 0.1;  // seconds of real time between two tests of the reward
    static constexpr int pollCount = 20;         // tests after a close before it counts as skipped

    explicit RewardedAdManager(const AdsManager::AdsConfig* config) : adsConfig(config) {}

    // Registers the five SDK rewarded-video handlers (also inside the engine's editor).
    void InitAdCallback();
    void ShowRewarded(Action CallbackRewardedAdCompleted, Action CallbackRewardedAdSkipped,
                      Action CallbackRewardedNotAvailable, AdsType adsType, AdsSource adsSource);
    // A video asked for is on screen or its reward is being decided: from ShowRewardedVideo
    // until the completed or skip action has run, or the SDK reports that it failed to show.
    bool isUnderWay() const { return underWay_; }

    const AdsManager::AdsConfig* adsConfig = nullptr;  // shared with the facade
    Action OnRewardComplete;                           // of the video being shown; never cleared
    Action OnRewardSkip;                               // of the video being shown; never cleared
    AdsType adsType = AdsType::Revive;                 // purpose of the latest request
    AdsSource adsSource = AdsSource::InGame;           // placement of the latest request
    bool isRewardAds = false;                          // the SDK reported the reward earned

  private:
    bool underWay_ = false;
    // The decision after a close, run as a timed routine of the facade's component.
    eng::Routine IEDecideReward();
    void RewardedAdCompleted(bool isLogEvent);
    void RewardedAdSkipped();
};

}  // namespace tarvex
