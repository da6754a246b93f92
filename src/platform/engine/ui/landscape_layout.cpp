/*
 * Swaps a UI object between its portrait placement and a landscape one: Apply saves the current
 * placement on entering landscape and writes the saved values back on leaving it.
 */
#include "platform/engine/ui/landscape_layout.h"

#include <cmath>

#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"

namespace eng {

namespace {

// Works on each axis by itself: (0.5, unset) over a fallback of (0, 0.2) gives (0.5, 0.2).
glm::vec2 Pick(glm::vec2 value, glm::vec2 fallback) {
    return {std::isnan(value.x) ? fallback.x : value.x, std::isnan(value.y) ? fallback.y : value.y};
}

}  // namespace

void LandscapeLayout::Apply(RectTransform& rt, bool landscape) {
    // Without this check a second landscape call would save the landscape values over the portrait
    // ones.
    if (landscape == applied_) return;
    Transform* t = rt.transform();
    if (landscape) {
        portrait_ = {rt.anchorMin(),        rt.anchorMax(), rt.pivot(),
                     rt.anchoredPosition(), rt.sizeDelta(), t->localScale().x};
        rt.SetAnchors(Pick(anchorMin, portrait_.anchorMin), Pick(anchorMax, portrait_.anchorMax));
        rt.SetPivot(Pick(pivot, portrait_.pivot));
        rt.SetSizeDelta(Pick(sizeDelta, portrait_.sizeDelta));
        rt.SetAnchoredPosition(Pick(anchoredPosition, portrait_.anchoredPosition));
        if (!std::isnan(scale)) t->SetLocalScale({scale, scale, scale});
    } else {
        rt.SetAnchors(portrait_.anchorMin, portrait_.anchorMax);
        rt.SetPivot(portrait_.pivot);
        rt.SetSizeDelta(portrait_.sizeDelta);
        rt.SetAnchoredPosition(portrait_.anchoredPosition);
        // With no landscape scale set, Apply did not touch the node's scale, so it is left as it
        // is now.
        if (!std::isnan(scale)) t->SetLocalScale({portrait_.scale, portrait_.scale, portrait_.scale});
    }
    applied_ = landscape;
}

}  // namespace eng
