// RunnerFlipPose: makes the runner's lane change read as a jump. While the model travels
// between the lanes it tucks its legs, throws its arms up and curls, most at mid-way,
// on top of whatever pose the animator gives it (the renderer's pose offset). Purely
// visual: it reads the model's position and touches only that offset.
// Depends on eng (transforms, the skinned mesh renderer's pose).
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RunnerFlipPose : public eng::Component {
  public:
    eng::Ref<eng::Transform> model;             // the node that moves between the lanes
    eng::Ref<eng::SkinnedMeshRenderer> figure;  // the jointed runner it bends
    float laneOffset = 0.1f;                    // world units: |local y| of the model in a lane

    // Every frame, after the tweens have moved the model this frame.
    void LateUpdate() override;

    static void Describe(eng::TypeBuilder<RunnerFlipPose>& t);
};

}  // namespace tarvex
