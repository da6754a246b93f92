// Sequence: a tween made of a timeline of other tweens, pauses and callbacks.
//   Sequence seq = DOSequence();
//   seq.AppendInterval(0.3f).Append(DOLocalMoveX(body, x, 1.1f).SetEase(Ease::Linear))
//      .AppendInterval(0.3f).SetLoops(-1, LoopType::Yoyo);
// Appended tweens belong to the sequence from then on: they run on its clock, in its
// loops, and end with it (their own Pause/Play/Kill are ignored). A nested tween reads its
// start value when the play head first reaches it. Build the whole timeline before the
// sequence's first frame; later additions are ignored. Incremental loops play as Restart.
#pragma once

#include <functional>

#include "platform/engine/callback.h"
#include "platform/engine/tween/tween.h"

namespace eng {

class Sequence : public Tween {
  public:
    Sequence() = default;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}

    Sequence& Append(const Tween& t);  // after everything so far
    Sequence& Join(const Tween& t);    // at the start of the last tween added
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& AppendInterval(float seconds);  // a pause
    Sequence& AppendCallback(Callback<void()> fn);
    Sequence& InsertCallback(float atSeconds, Callback<void()> fn);

    // The Tween setters, returning the sequence so building can go on after them.
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetUpdate(bool realTime) {
        Tween::SetUpdate(realTime);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(Callback<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& OnUpdate(Callback<void()> fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }

  private:
    // Puts record `child` at `at` seconds; false when it cannot go in.
    bool Place(uint32_t child, uint32_t childGeneration, double at);
};

// A new, empty sequence; it starts playing in the next tween phase.
Sequence DOSequence();

}  // namespace eng
