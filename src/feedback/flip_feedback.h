// FlipFeedback: what a lane change leaves behind. While the runner is in the air an arc
// trail streams from it; as it lands a puff of dust rises at its feet on the rail and the
// lane it landed in lights up for a moment (a ring at the feet's radius, fading out).
// Purely visual: it follows the flip pose's take-offs and landings and moves only its own
// effects.
// Depends on eng (particles, renderers) and the runner's flip pose.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RunnerFlipPose;

class FlipFeedback : public eng::Component {
  public:
    eng::Ref<RunnerFlipPose> flipPose;
    eng::Ref<eng::Transform> feet;           // where the runner meets the rail
    eng::Ref<eng::ParticleSystem> dust;      // played at the feet on a landing
    eng::Ref<eng::ParticleSystem> arcTrail;  // emits while in the air
    eng::Ref<eng::MeshRenderer> laneFlash;   // a unit-radius ring about the ring's centre
    eng::Ref<eng::Transform> ringCentre;     // the centre the lanes circle
    float laneFlashSeconds = 0.22f;          // seconds the lane's light takes to fade
    float laneFlashAlpha = 0.55f;            // its opacity at the landing

    static void Describe(eng::TypeBuilder<FlipFeedback>& t);

    void Start() override;
    // Every frame, after the flip pose has seen this frame's position.
    void LateUpdate() override;

    // The lane light's opacity `t` seconds after a landing (0 from `seconds` on).
    static float LaneFlashAt(float t, float seconds, float alpha);

  private:
    int takeOffsSeen_ = 0;
    int landingsSeen_ = 0;
    float landedAt_ = -1.0f;  // seconds of game time at the last landing; negative: none
};

}  // namespace tarvex
