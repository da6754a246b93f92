/*
 * Computes the canvas scale from the current screen size on each call and derives the size in
 * canvas units from it. Creating, destroying, enabling or disabling a canvas invalidates the
 * cached layouts, and the last two also register or unregister it when a UI system exists.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace eng {

float Canvas::ScaleFor(glm::vec2 screen) const {
    // A zero size would divide by zero here or in size(), or reach log2 below; the early 1 also
    // bypasses maxScaleFactor.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    float s = 1.0f;
    switch (matchMode) {
        case ScreenMatchMode::Expand:
            s = std::min(sx, sy);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(sx, sy);
            break;
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space so that a match of 0.5 treats widening and narrowing alike.
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // With sx = 2, sy = 1 and a match of 0.5 this gives 2^0.5, about 1.41, where a linear
            // blend would give 1.5.
            s = std::pow(2.0f, std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
            break;
        }
        case ScreenMatchMode::ShorterSide: {
            // On a 1920 x 1080 window a 1080 x 1920 reference is swapped and s is 1; unswapped it
            // would be 1080 / 1920, about 0.56. A square screen counts as portrait.
            const glm::vec2 ref = IsLandscape(screen) == IsLandscape(referenceResolution)
                                      ? referenceResolution
                                      : glm::vec2(referenceResolution.y, referenceResolution.x);
            s = std::min(screen.x / ref.x, screen.y / ref.y);
            break;
        }
    }
    return maxScaleFactor > 0.0f ? std::min(s, maxScaleFactor) : s;
}

bool Canvas::landscape() const { return IsLandscape(glm::vec2(GetInput().screenSize())); }

float Canvas::scaleFactor() const { return ScaleFor(glm::vec2(GetInput().screenSize())); }

glm::vec2 Canvas::size() const { return glm::vec2(GetInput().screenSize()) / scaleFactor(); }

Canvas::Canvas() { RectTransform::InvalidateLayouts(); }
Canvas::~Canvas() { RectTransform::InvalidateLayouts(); }

void Canvas::OnEnable() {
    // Its settings are read by now: rectangles cached with the defaults are stale.
    RectTransform::InvalidateLayouts();
    if (UISystem* ui = UISystem::Find()) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    RectTransform::InvalidateLayouts();
    if (UISystem* ui = UISystem::Find()) ui->UnregisterCanvas(this);
}

}  // namespace eng
