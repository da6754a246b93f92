/*
 * Forwards bulk operations and queries to the running TweenManager and builds delayed calls as
 * tweens without a value. With no engine running the former answer 0 or false, whereas DelayedCall
 * goes through Require and stops the program.
 */
#include "platform/engine/tween/tweens.h"

#include "platform/engine/tween/tween_manager.h"

namespace eng {

int Tweens::Kill(Object* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

Tween Tweens::DelayedCall(float delay, Callback<void()> fn, bool realTime) {
    TweenManager& m = TweenManager::Require();
    const uint32_t index = m.Allocate(TweenKind::Callback);
    TweenRecord& r = m.At(index);
    // The wait is the record's duration, not its delay field; a negative or NaN argument becomes
    // 0.
    r.duration = delay > 0.0f ? delay : 0.0f;
    r.realTime = realTime;
    r.ease = Ease::Linear;
    r.onComplete = std::move(fn);
    return Tween(index, r.generation);
}

bool Tweens::IsTweening(Object* target) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

int Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->LiveCount() : 0;
}

}  // namespace eng
