// Easing curves: maps the linear progress of a tween (0..1) to the eased progress.
#pragma once

#include "platform/engine/tween/tween_types.h"

namespace eng {

class Easing {
  public:
    // Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 exactly for every curve.
    static float Evaluate(Ease ease, float t);

    // Overshoot of OutBack (Penner's default: about 10 % past the end).
    static constexpr float backOvershoot = 1.70158f;
};

}  // namespace eng
