// Advertisement facade. The game links no ad network: a rewarded request logs one line and
// reports that no advertisement is available (no reward is paid), and an interstitial request
// runs its follow-up action at once when the caller asked for it to run without an ad.
#pragma once

#include <functional>

#include "services/tracker/vantro_enums.h"

namespace tarvex {

using VantroEventTracker::AdsSource;
using VantroEventTracker::AdsType;

class AdsManager {
  public:
    static void ShowRewarded(std::function<void()> callbackRewardedAdCompleted,
                             std::function<void()> callbackRewardedAdSkipped,
                             std::function<void()> callbackRewardedNotAvailable, AdsType adsType, AdsSource adsSource,
                             bool isShowLoadingAdsScreen);
    static void ShowInterstitial(std::function<void()> callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                 AdsSource adsSource);
};

}  // namespace tarvex
