// Tweens: operations on many tweens at once, and delayed calls.
#pragma once

#include <functional>

#include "platform/engine/callback.h"
#include "platform/engine/tween/tween.h"

namespace eng {

class Object;

class Tweens {
  public:
    // Ends every tween whose target is `target` (not those inside sequences); with complete,
    // each first jumps to its end and runs OnComplete (without it, so do those set to
    // SetCompleteOnKill). Returns how many were ended.
    static int Kill(Object* target, bool complete = false);
    // Ends every tween, sequence and delayed call, in the order they were started; `complete`
    // as for Kill.
    static int KillAll(bool complete = false);
    // Runs fn once after `delay` seconds of scaled time (real time with realTime), in the
    // tween phase of the frame in which the delay is reached. The call is the tween's
    // OnComplete: setting another OnComplete on it replaces the call.
    static Tween DelayedCall(float delay, Callback<void()> fn, bool realTime = false);

    static bool IsTweening(Object* target);
    static int ActiveCount();  // live top-level tweens, sequences and delayed calls
};

}  // namespace eng
