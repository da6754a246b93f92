/*
 * Samples keyed curves and maps a state's running time into a clip's own range.
 */
#include "platform/engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

glm::vec4 AnimationCurve::Evaluate(float t) const {
    if (times.empty()) return glm::vec4(0.0f);
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    // Here t lies strictly between the first and last key times, so i - 1 and i are both valid.
    const size_t i = static_cast<size_t>(it - times.begin());
    if (step) return values[i - 1];
    const float span = times[i] - times[i - 1];
    const float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
    return glm::mix(values[i - 1], values[i], f);
}

float AnimationClip::ClipTime(float stateTime) const {
    if (length <= 0.0f) return 0.0f;
    if (!loop) return std::clamp(stateTime, 0.0f, length);
    const float t = std::fmod(stateTime, length);
    // fmod keeps the sign: -0.5 in a 2 second clip becomes 1.5.
    return t < 0.0f ? t + length : t;
}

}  // namespace eng
