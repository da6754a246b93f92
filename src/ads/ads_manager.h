// Advertisement facade. The ad network is not wired in yet: a rewarded request reports that
// no advertisement is available, and an interstitial request runs its action at once.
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
                             std::function<void()> callbackRewardedNotAvailable, AdsType adsType,
                             AdsSource adsSource, bool isShowLoadingAdsScreen);
    static void ShowInterstitial(std::function<void()> callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds,
                                 AdsSource adsSource);
};

}  // namespace tarvex
