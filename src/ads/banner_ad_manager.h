// BannerAdManager: requests one standard banner at the bottom of the screen, keeps the strip
// behind it (UIBgBanner) in step, records whether a banner has loaded (never cleared) and
// reports banner events. Owned by AdsManager, which gives it a back-reference right after
// construction; every handler runs on the main thread.
#pragma once

#include "ads/ads_manager.h"

namespace tarvex {

// Life-tracked: the SDK's handlers it registers do nothing once it has gone.
class BannerAdManager : public eng::LifeTracked {
  public:
    explicit BannerAdManager(const AdsManager::AdsConfig* config) : adsConfig(config) {}

    // Registers the six SDK banner handlers (nothing inside the engine's editor).
    void InitAdCallback();
    // Requests the banner and shows the strip, unless remove-ads or banners off: then the strip goes.
    void LoadAndShowBanner();
    void DisplayBanner();
    // Hides the banner (held) or shows it again, while banners are on and not removed; false
    // when they are not, and nothing was asked of the SDK.
    bool HoldBehindSplash(bool held);
    // The SDK destroys the banner; the loaded flag keeps its value.
    void DestroyAllBanner();
    bool IsBannerLoaded() const { return isBannerLoaded; }

    eng::Ref<AdsManager> adsManager;                   // back-reference set by the facade
    const AdsManager::AdsConfig* adsConfig = nullptr;  // shared with the facade
    bool isBannerLoaded = false;

  private:
    bool RemovedOrOff() const;
};

}  // namespace tarvex
