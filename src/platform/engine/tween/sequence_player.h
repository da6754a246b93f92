// Plays a sequence's timeline: moves its play head through the loops (Restart rewinds,
// Yoyo plays every second pass backwards) and applies the nested tweens and callbacks the
// head passes over, in timeline order going forward and in reverse order going backward.
#pragma once

#include <cstdint>

namespace eng {

class TweenManager;
struct TweenRecord;

class SequencePlayer {
  public:
    struct Head {
        enum Kind { Position, LoopEnd, Final };
        int64_t loop = 0;
        double pos = 0.0;  // seconds into the pass, already mirrored for a backward pass
    };

    // Moves the head from elapsed `from` (negative: first update) to elapsed `to`, or to the
    // end of the current loop / of the last loop.
    static void Goto(TweenManager& m, uint32_t seqIndex, double from, double to, Head::Kind kind);

  private:
    static Head Locate(const TweenRecord& s, double elapsed);
    static bool Backward(const TweenRecord& s, int64_t loop);
    // False when the sequence was killed by a callback on the way.
    static bool Render(TweenManager& m, uint32_t seqIndex, double from, double to, bool inclusive, bool callbacks);
    static void ApplyChild(TweenRecord& child, double local);
};

}  // namespace eng
