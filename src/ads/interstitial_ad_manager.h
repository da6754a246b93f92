// InterstitialAdManager: keeps one interstitial loaded and shows it at a request when the
// configured period has passed since the stored interstitial clock, then runs the
// requester's callback once the ad has closed or failed (or at once when none is shown and
// the requester asked for that). Owned by AdsManager, reached only through its
// ShowInterstitial; every handler runs on the main thread, where the SDK raises its events.
#pragma once

#include <functional>

#include "ads/ads_manager.h"

namespace tarvex {

// Life-tracked: the SDK's handlers it registers do nothing once it has gone.
class InterstitialAdManager : public eng::LifeTracked {
  public:
    using Action = eng::Callback<void()>;

    explicit InterstitialAdManager(const AdsManager::AdsConfig* config) : adsConfig(config) {}

    // Registers the six SDK interstitial handlers (nothing inside the engine's editor).
    void InitAdCallback();
    // Asks for a load unless one is ready.
    void LoadInterstitial();
    void ShowInterstitial(Action callbackAfterShowInter, bool shouldInvokeCallbackWhenNoAds, AdsSource adsSource);
    // Loads again, then runs the owed callback and forgets it.
    void CheckShowCallbackEnd();

    const AdsManager::AdsConfig* adsConfig = nullptr;  // shared with the facade
    AdsSource adsSource = AdsSource::EndGame;          // placement of the latest request
    Action callbackEndInter;                           // still owed to the latest request
};

}  // namespace tarvex
