/*
 * Lays out a punch as segments with end times and offsets that alternate sides and shrink to zero.
 */
#include "platform/engine/tween/punch_path.h"

#include <algorithm>

namespace eng {

namespace {
glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
    const float len = glm::length(v);
    if (len <= maxLength || len <= 0.0f) return v;
    return v * (maxLength / len);
}
}  // namespace

void PunchPath::Build(const glm::vec3& punch, float duration, int vibrato, float elasticity,
                      std::vector<glm::vec4>& offsets, std::vector<float>& ends) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // Vibrato 10 over 0.5 s gives 5 segments; two is the least, one for the punch and one for the
    // return.
    const int segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float strength = glm::length(punch);
    const float decay = strength / static_cast<float>(segments);

    // Segment i lasts in proportion to (i + 1): the swings slow down as they fade.
    const float weights = static_cast<float>(segments * (segments + 1)) * 0.5f;
    offsets.clear();
    ends.clear();
    float t = 0.0f;
    for (int i = 0; i < segments; ++i) {
        t += duration * static_cast<float>(i + 1) / weights;
        // The last end is set to duration itself, as the summed t may be off by rounding.
        ends.push_back(i == segments - 1 ? duration : t);
        glm::vec3 o(0.0f);
        if (i == segments - 1)
            o = glm::vec3(0.0f);
        else if (i == 0)
            o = punch;
        else if (i % 2 != 0)
            o = -ClampLength(punch, strength * elasticity);
        else
            o = ClampLength(punch, strength);
        // With length 10 and 5 segments the decay is 2: the offsets have lengths 10, 8 *
        // elasticity, 6, 4 * elasticity and 0.
        if (i < segments - 1) strength -= decay;
        offsets.emplace_back(o, 0.0f);
    }
}

}  // namespace eng
