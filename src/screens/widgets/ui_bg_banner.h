// UIBgBanner: the strip reserved behind the banner advertisement.
#pragma once

#include "platform/engine.h"

namespace tarvex {

// The strip reserved behind the banner advertisement: 320 x 60 density-independent units,
// one unit being dpi / 160 screen pixels, whatever the canvas' scale.
class UIBgBanner : public eng::Component {
  public:
    eng::Ref<eng::RectTransform> rectBgBanner;
    static void Describe(eng::TypeBuilder<UIBgBanner>& t) { t.Field("rectBgBanner", &UIBgBanner::rectBgBanner); }
    void Start() override;
    // The banner wrapper keeps the strip in step: shown when a banner is requested, hidden
    // when banners are off or removed.
    void ShowBgBanner();
    void DisableBgBanner();
    static glm::vec2 StripSize(float dpi);
};

}  // namespace tarvex
