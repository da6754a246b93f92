/*
 * Each operation looks its record up afresh through Record() and does nothing, or returns zero or
 * false, when the lookup gives null. Setters write straight into the record, while the queries
 * work from its elapsed time, duration and loop count. Nested records refuse changes to loops,
 * delay, kill completion and play state, but still take ease, update mode, target and callbacks.
 */
#include "platform/engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/tween/tween_manager.h"

namespace eng {

TweenRecord* Tween::Record() const {
    TweenManager* m = TweenManager::Current();
    return m ? m->Find(index_, generation_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRecord* r = Record(); r && !r->nested) {
        // Any negative count is stored as -1, so -5 means endless.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (TweenRecord* r = Record()) r->realTime = realTime;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started up; negative or NaN delays become 0.
    if (TweenRecord* r = Record(); r && !r->startedUp && !r->nested) r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenRecord* r = Record()) {
        r->target = target;
        r->hasTarget = target != nullptr;
        // Null unlinks the tween, so the life token is dropped along with the pointer and flag.
        if (target)
            r->targetLife = target->LifeToken();
        else
            r->targetLife.reset();
    }
    return *this;
}

Tween& Tween::SetCompleteOnKill(bool on) {
    if (TweenRecord* r = Record(); r && !r->nested) r->completeOnKill = on;
    return *this;
}

Tween& Tween::OnComplete(Callback<void()> fn) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(Callback<void()> fn) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::Pause() {
    if (TweenRecord* r = Record(); r && !r->nested) r->state = TweenState::Paused;
    return *this;
}

Tween& Tween::Play() {
    if (TweenRecord* r = Record(); r && !r->nested) r->state = TweenState::Playing;
    return *this;
}

void Tween::Kill(bool complete) {
    // Kill takes only the index, so the generation must be checked first; a found record also
    // proves the manager exists.
    if (Record()) TweenManager::Current()->Kill(index_, complete);
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* r = Record();
    return r && r->state == TweenState::Playing;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.0f;
    // A zero duration must not reach fmod, which would give NaN.
    if (includeLoops || r->duration <= 0.0f) return static_cast<float>(r->elapsed);
    // On an exact loop boundary this is 0: 2.0 s elapsed of 1.0 s loops.
    return static_cast<float>(std::fmod(r->elapsed, static_cast<double>(r->duration)));
}

float Tween::Duration(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.0f;
    if (!includeLoops) return r->duration;
    return r->loops < 0 ? -1.0f : static_cast<float>(r->FullDuration());
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Record();
    if (!r || r->duration <= 0.0f) return 0;
    // The small addition absorbs summing error: 1.4999995 s of 0.5 s loops counts as 3, not 2.
    const int done = static_cast<int>(std::floor((r->elapsed + 1e-6) / r->duration));
    return r->loops > 0 ? std::min(done, r->loops) : done;
}

}  // namespace eng
