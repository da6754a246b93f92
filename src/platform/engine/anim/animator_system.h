// Animator system: advances every active animator once a frame, after timed routines.
#pragma once

#include <vector>

#include "platform/engine/engine_context.h"

namespace eng {

class Animator;

class AnimatorSystem final : public EngineSystem {
  public:
    AnimatorSystem();
    static AnimatorSystem* Current();

    void Add(Animator* a);
    void Remove(Animator* a);

    void OnTweenPhase() override;

  private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> stepping_;
};

}  // namespace eng
