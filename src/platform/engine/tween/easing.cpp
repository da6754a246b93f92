#include "platform/engine/tween/easing.h"

#include <tweeny/easing.h>

namespace eng {

// tweeny's curves are Penner's equations term for term, with the same 1.70158 overshoot;
// evaluated over [0, 1] they give the eased progress directly.
float Easing::Evaluate(Ease ease, float t) {
    using te = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return te::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return te::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return te::backOut.run(t, 0.0f, 1.0f);
        case Ease::InQuad:
            return te::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return te::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return te::sinusoidalInOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

}  // namespace eng
