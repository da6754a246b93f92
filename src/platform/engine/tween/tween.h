// Tween: a weak, copyable handle to one running tween (or sequence, or delayed call).
// A handle outlives its tween safely: once the tween has ended every call is a no-op and
// IsActive() is false. Setters return the handle for chaining:
//   DOLocalMove(trf, to, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
// Settings (ease, loops, delay, update mode) are meant to be set right after starting;
// those of a tween placed in a sequence must be set before it is appended.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/callback.h"
#include "platform/engine/tween/tween_types.h"

namespace eng {

class Object;
struct TweenRecord;

class Tween {
  public:
    Tween() = default;
    // Made by the starters; game code gets handles from DOMove, DOSequence and friends.
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    Tween& SetEase(Ease ease);
    // count: number of loops, -1 for endless (0 counts as 1).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: advance by real (unscaled) frame time, so the tween runs while the time scale is 0.
    Tween& SetUpdate(bool realTime);
    // Seconds to wait before the first loop; the start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    // Links the tween to an object: Tweens::Kill(target) finds it, it ends silently when the
    // object is destroyed and with the object's scene. DO-starters set their target already;
    // getter/setter tweens and delayed calls have none unless it is set here.
    Tween& SetTarget(Object* target);
    // true: a kill that does not complete the tween (Kill(false), Tweens::Kill, Tweens::KillAll)
    // completes it all the same, jumping to its end value and running OnComplete, so that a
    // screen's transition reaches the state it was going to whatever stops it. A tween whose
    // target is destroyed still ends silently.
    Tween& SetCompleteOnKill(bool on = true);
    Tween& OnComplete(Callback<void()> fn);  // once, in the frame the tween ends
    Tween& OnUpdate(Callback<void()> fn);    // every frame the tween advances

    Tween& Pause();
    Tween& Play();  // resumes a paused tween where it stopped
    // Ends the tween; with complete = true it first jumps to its end value (for an endless
    // tween, the end of the current loop) and runs OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const;   // started and not yet ended or killed
    bool IsPlaying() const;  // active and not paused
    // Seconds played, delay excluded; with includeLoops false, seconds into the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (endless: -1).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    bool operator==(const Tween& o) const { return index_ == o.index_ && generation_ == o.generation_; }

  protected:
    TweenRecord* Record() const;

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: an empty handle
};

}  // namespace eng
