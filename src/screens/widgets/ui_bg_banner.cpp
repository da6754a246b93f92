#include "screens/widgets/ui_bg_banner.h"

#include <cmath>

namespace tarvex {

glm::vec2 UIBgBanner::StripSize(float dpi) {
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return {static_cast<float>(std::nearbyint(dpi * 320.0f / 160.0f)),
            static_cast<float>(std::nearbyint(dpi * 60.0f / 160.0f))};
}

void UIBgBanner::ShowBgBanner() {
    if (rectBgBanner) rectBgBanner->gameObject()->SetActive(true);
}

void UIBgBanner::DisableBgBanner() {
    if (rectBgBanner) rectBgBanner->gameObject()->SetActive(false);
}

void UIBgBanner::Start() {
    if (!rectBgBanner) return;
    // The strip is measured in screen pixels; its rectangle is laid out in the canvas' units.
    const eng::Canvas* canvas = rectBgBanner->transform()->GetComponentInParent<eng::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    rectBgBanner->SetSizeDelta(StripSize(eng::GetInput().dpi()) / (scale > 0.0f ? scale : 1.0f));
}

}  // namespace tarvex
