/*
 * Works out the shake from the time since the last Start, with no state advanced between calls, so
 * asking twice for the same moment gives the same offset.
 */
#include "feedback/camera_shake.h"

#include <cmath>

namespace tarvex {

void CameraShake::Start(double now) { startedAt_ = now; }

bool CameraShake::IsShaking(double now) const {
    return startedAt_ >= 0.0 && now >= startedAt_ && now < startedAt_ + static_cast<double>(duration);
}

glm::vec2 CameraShake::Offset(double now) const {
    if (!IsShaking(now) || duration <= 0.0f) return glm::vec2(0.0f);
    const float t = static_cast<float>(now - startedAt_);
    const float left = 1.0f - t / duration;
    const float fade = left * left;  // eases out to rest
    constexpr float twoPi = 6.2831853f;
    // The weights 0.7 and 0.3 sum to 1, so neither axis can exceed amplitude times fade; halfway
    // through, fade is 0.25.
    const float x = 0.7f * std::sin(twoPi * 27.0f * t) + 0.3f * std::sin(twoPi * 41.0f * t + 1.3f);
    const float y = 0.7f * std::sin(twoPi * 23.0f * t + 0.6f) + 0.3f * std::sin(twoPi * 37.0f * t + 2.1f);
    return glm::vec2(x, y) * (amplitude * fade);
}

}  // namespace tarvex
