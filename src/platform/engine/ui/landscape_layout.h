// LandscapeLayout: another placement of a UI object for landscape screens. A screen designed
// for a portrait phone keeps its RectTransform as authored; on a landscape window (wider than
// tall) the UI system puts this component's values in its place, and back when the window
// turns portrait again. A field left out keeps the portrait value. The switch happens only
// when the orientation changes, so tweens of the same rectangle (slides, punches) still run.
#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace eng {

class RectTransform;

class LandscapeLayout final : public Component {
  public:
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

    glm::vec2 anchorMin{kUnset};         // fractions of the parent rectangle
    glm::vec2 anchorMax{kUnset};         // fractions of the parent rectangle
    glm::vec2 pivot{kUnset};             // fractions of this rectangle
    glm::vec2 anchoredPosition{kUnset};  // canvas units
    glm::vec2 sizeDelta{kUnset};         // canvas units
    float scale = kUnset;                // uniform node scale

    // Puts the landscape or the portrait placement on the object's RectTransform when it is
    // not the one there already.
    void Apply(RectTransform& rt, bool landscape);
    bool landscapeApplied() const { return applied_; }

    static void Describe(TypeBuilder<LandscapeLayout>& t);

  private:
    struct Placement {
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
        float scale = 1.0f;
    };
    bool applied_ = false;
    Placement portrait_;  // as authored, kept while the landscape one is applied
};

}  // namespace eng
