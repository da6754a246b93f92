// CameraShake: a short, decaying shake of the camera, as an offset the camera director adds
// on top of the position it follows. Deterministic (two sines per axis, no random numbers)
// and on real time, so it ends on time whatever the game clock does. Purely visual.
// Depends on GLM only.
#pragma once

#include <glm/glm.hpp>

namespace tarvex {

class CameraShake {
  public:
    float duration = 0.35f;   // seconds from the start to rest
    float amplitude = 0.05f;  // world units: the largest offset, at the start

    // Starts (or restarts) the shake at `now`, seconds of real time.
    void Start(double now);
    // The offset at `now`: zero before the start and from the start + duration on.
    glm::vec2 Offset(double now) const;
    bool IsShaking(double now) const;

  private:
    double startedAt_ = -1.0;  // seconds of real time; negative: never started
};

}  // namespace tarvex
