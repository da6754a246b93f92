// RunnerImpact: what a hit looks like. On Hit the camera shakes, the runner flashes white
// (its materials and its outline), a burst of the effects pool plays where it struck, and the
// figure is knocked back off the obstacle with a little hop instead of standing in it.
// Purely visual: it moves only the figure's node inside the runner (never the collider's
// node), on real time, and Recover puts everything back before the run goes on.
// Depends on eng, the camera director, the effects pool and the runner's look.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace tarvex {

class CameraManager;
class EffectManager;
class RunnerLook;

class RunnerImpact : public eng::Component {
  public:
    eng::Ref<eng::SkinnedMeshRenderer> figure;  // the node that is knocked back and flashes
    eng::Ref<CameraManager> cameraManager;
    eng::Ref<EffectManager> effectManager;
    eng::Ref<RunnerLook> look;
    int debrisEffect = 0;         // the effects pool's id of the burst at the contact
    float flashSeconds = 0.18f;   // seconds from full white back to the skin's colours
    float knockDistance = 0.14f;  // world units the figure ends up back from the contact
    float knockHop = 0.045f;      // world units of the hop's top
    float knockSeconds = 0.3f;    // seconds the knock-back takes to come to rest

    static void Describe(eng::TypeBuilder<RunnerImpact>& t);

    // The runner struck something at `contact` (world).
    void Hit(glm::vec3 contact);
    // The run goes on: the figure back in place, its colours its own.
    void Recover();
    // Every frame, after the animator has posed the figure.
    void LateUpdate() override;

    // The knock-back at `t` seconds after the hit, as a fraction of the way (0 to 1, eased
    // out, at rest from knockSeconds on) and of the hop's height (up and down again).
    static float KnockAt(float t, float seconds);
    static float HopAt(float t, float seconds);
    // How white the runner is `t` seconds after the hit (1 at the hit, 0 from `seconds` on).
    static float FlashAt(float t, float seconds);

    bool IsActive() const { return hitAt_ >= 0.0; }

  private:
    void SetFlash(float amount);
    glm::vec3 Base(glm::vec3 now);         // the node's position without this component's offset
    double hitAt_ = -1.0;                  // seconds of real time at the hit; negative: none
    glm::vec3 away_{0.0f};                 // the figure's parent space: away from the obstacle
    glm::vec3 up_{0.0f};                   // the figure's parent space: the hop's direction
    glm::vec3 applied_{0.0f};              // the offset this component last added to the node
    glm::vec3 set_{0.0f};                  // the node's local position as this component last set it
    glm::vec3 base_{0.0f};                 // the node's local position at rest
    std::vector<eng::MaterialPtr> own_;    // the figure's materials before the flash
    std::vector<eng::MaterialPtr> flash_;  // their copies that the flash whitens
};

}  // namespace tarvex
