// RunnerFlipPose: makes the runner's lane change read as a jump. While the model travels
// between the lanes it tucks its legs, throws its arms up and curls, most at mid-way,
// on top of whatever pose the animator gives it (the renderer's pose offset); it stretches
// along its height in the air and squashes as it lands, keeping its volume, then stands at
// rest again. Purely visual: it reads the model's position and touches only that offset and
// the figure's scale (never the model's, which carries the collider).
// Depends on eng (transforms, the skinned mesh renderer's pose).
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RunnerFlipPose : public eng::Component {
  public:
    eng::Ref<eng::Transform> model;             // the node that moves between the lanes
    eng::Ref<eng::SkinnedMeshRenderer> figure;  // the jointed runner it bends
    float laneOffset = 0.1f;                    // world units: |local y| of the model in a lane
    float stretch = 0.22f;                      // the height's growth at mid-flip, a fraction
    float squash = 0.26f;                       // the height's loss at the landing's deepest, a fraction
    float landSeconds = 0.14f;                  // seconds the landing squash takes to come to rest

    // Every frame, after the tweens have moved the model this frame.
    void LateUpdate() override;

    static void Describe(eng::TypeBuilder<RunnerFlipPose>& t);

    // The figure's scale factors (x, height, z): `across` 0 in a lane to 1 half-way, and
    // `sinceLanding` seconds after the last landing (negative: none yet). Their product is 1.
    glm::vec3 SquashAt(float across, float sinceLanding) const;

    int takeOffs() const { return takeOffs_; }  // flights begun so far
    int landings() const { return landings_; }  // flights ended in a lane so far
    bool inFlight() const { return inFlight_; }

  private:
    bool inFlight_ = false;
    int takeOffs_ = 0;
    int landings_ = 0;
    float landedAt_ = -1.0f;  // seconds of game time at the last landing; negative: none
    glm::vec3 factor_{1.0f};  // the scale factors applied last frame
    glm::vec3 base_{1.0f};    // the figure's local scale at rest (as the animator last wrote it)
    glm::vec3 set_{0.0f};     // the figure's local scale as this component last set it
};

}  // namespace tarvex
