// BannerAdsSimulator: a placeholder button of the banner's size on the bottom edge of the
// screen, centred, labelled "BANNER ADS", for running a scene where no banner network
// exists. It measures the screen and the banner once, on its first frame, and draws on every
// repaint; pressing it does nothing. It has no tie to the ad SDK.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class BannerAdsSimulator : public eng::Component {
  public:
    float screenWidth = 0.0f;   // pixels, measured once
    float screenHeight = 0.0f;  // pixels, measured once
    float adsWidth = 0.0f;      // pixels
    float adsHeight = 0.0f;     // pixels
    bool showBanner = true;
    bool isCaculatedSize = false;

    static void Describe(eng::TypeBuilder<BannerAdsSimulator>& t) {
        t.Field("showBanner", &BannerAdsSimulator::showBanner);
    }

    // Every frame until measured: the screen's and the banner's size in pixels.
    void Update() override;
    // Every repaint: the placeholder button.
    void OnGUI() override;
    // The placeholder's rectangle, pixels from the top-left corner.
    eng::Rect PlaceholderRect() const;
};

}  // namespace tarvex
