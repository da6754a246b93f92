#include "ads/banner_ads_simulator.h"

#include "util/tool_utils.h"

namespace tarvex {

void BannerAdsSimulator::Update() {
    if (!showBanner || isCaculatedSize) return;
    const glm::ivec2 screen = eng::GetInput().screenSize();
    screenWidth = static_cast<float>(screen.x);
    screenHeight = static_cast<float>(screen.y);
    adsWidth = ToolUtils::GetBannerWidth();
    adsHeight = ToolUtils::GetBannerHeight();
    isCaculatedSize = true;
}

eng::Rect BannerAdsSimulator::PlaceholderRect() const {
    // On a 1080 by 1920 screen a 320 by 50 banner gets left 540 - 160 = 380 and top 1920 - 50 =
    // 1870.
    return eng::Rect(screenWidth * 0.5f - adsWidth * 0.5f, screenHeight - adsHeight, adsWidth, adsHeight);
}

void BannerAdsSimulator::OnGUI() {
    if (!showBanner) return;
    eng::GUI::Button(PlaceholderRect(), "BANNER ADS");
}

}  // namespace tarvex
