#include "platform/engine/anim/animator_system.h"

#include <algorithm>

#include "platform/engine/anim/animator.h"

namespace eng {

AnimatorSystem::AnimatorSystem() = default;

AnimatorSystem* AnimatorSystem::Current() { return Engine::Exists() ? &Engine::Get().animators() : nullptr; }

void AnimatorSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) { std::erase(animators_, a); }

void AnimatorSystem::OnTweenPhase() {
    // Event handlers may switch animators on or off: walk a copy, skip the ones gone.
    stepping_ = animators_;
    const TimeState& t = Time::State();
    for (Animator* a : stepping_) {
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
        a->Advance(a->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

}  // namespace eng
