#include "ads/ads_manager.h"

#include "platform/engine.h"

namespace tarvex {

void AdsManager::ShowRewarded(std::function<void()>, std::function<void()>, std::function<void()> notAvailable,
                              AdsType adsType, AdsSource adsSource, bool) {
    eng::Debug::Log(std::string("vanlog: rewarded advertisement requested (") + VantroEventTracker::Name(adsType) +
                    ", " + VantroEventTracker::Name(adsSource) + "); no ad network in this build");
    if (notAvailable) notAvailable();
}

void AdsManager::ShowInterstitial(std::function<void()> after, bool shouldInvokeCallbackWhenNoAds, AdsSource) {
    if (shouldInvokeCallbackWhenNoAds && after) after();
}

}  // namespace tarvex
