/*
 * Moves a sequence's play head and brings its children to match. Goto turns two elapsed times into
 * loop and position, splits a move that crosses a loop border, and gives each piece to Render,
 * which walks the children forward or backward, applies their values and calls their callbacks. A
 * callback may end the sequence, so Render returns false once it is gone and the move stops there.
 */
#include "platform/engine/tween/sequence_player.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/tween/tween_evaluator.h"
#include "platform/engine/tween/tween_manager.h"

namespace eng {

namespace {
constexpr double eps = TweenEvaluator::timeEpsilon;
}

bool SequencePlayer::Backward(const TweenRecord& s, int64_t loop) {
    return s.loopType == LoopType::Yoyo && (loop & 1) != 0;
}

SequencePlayer::Head SequencePlayer::Locate(const TweenRecord& s, double elapsed) {
    const double d = s.duration;
    if (d <= 0.0) return {0, 0.0};
    // eps lets a time a hair short of a border count as the next loop, and the clamp below lifts
    // the slightly negative rest to 0. With a 2 s Yoyo, 2.5 is 0.5 into loop 1, so the head is at
    // 1.5.
    const int64_t loop = static_cast<int64_t>(std::floor((elapsed + eps) / d));
    const double local = std::clamp(elapsed - static_cast<double>(loop) * d, 0.0, d);
    return {loop, Backward(s, loop) ? d - local : local};
}

void SequencePlayer::Goto(TweenManager& m, uint32_t seqIndex, double from, double to, Head::Kind kind) {
    TweenRecord& s = m.At(seqIndex);
    const double d = s.duration;
    const bool first = from < 0.0;
    const Head a = first ? Head{0, 0.0} : Locate(s, from);
    Head b;
    if (kind == Head::Final) {
        // Final takes the last loop, or the current one when endless; an even number of Yoyo loops
        // therefore rests at 0.
        b.loop = s.loops > 0 ? s.loops - 1 : a.loop;
        b.pos = Backward(s, b.loop) ? 0.0 : d;
    } else if (kind == Head::LoopEnd) {
        b.loop = a.loop;
        b.pos = Backward(s, b.loop) ? 0.0 : d;
    } else {
        b = Locate(s, to);
    }

    if (a.loop == b.loop) {
        Render(m, seqIndex, a.pos, b.pos, first, true);
        return;
    }
    // Finish the pass the head was in, get to the start of the new pass, play into it.
    const double endA = Backward(s, a.loop) ? 0.0 : d;
    if (!Render(m, seqIndex, a.pos, endA, first, true)) return;
    const double startB = Backward(s, b.loop) ? d : 0.0;
    // Restart has to go from d back to 0, a jump without callbacks; a Yoyo turning into the next
    // loop is already in place. Loops skipped within one move are not played.
    const bool jump = b.loop - a.loop > 1 || endA != startB;
    if (jump && !Render(m, seqIndex, endA, startB, false, false)) return;
    // Inclusive only after a jump: without one, the Render before has already called what sits at
    // the turning point.
    Render(m, seqIndex, startB, b.pos, jump, true);
}

void SequencePlayer::ApplyChild(TweenRecord& c, double local) {
    if (c.kind == TweenKind::Punch || c.kind == TweenKind::Value) TweenEvaluator::ApplyAt(c, local);
    if (c.onUpdate) c.onUpdate();
}

bool SequencePlayer::Render(TweenManager& m, uint32_t seqIndex, double from, double to, bool inclusive,
                            bool callbacks) {
    // The index may be reused for another tween after a kill; the generation tells them apart.
    const uint32_t gen = m.At(seqIndex).generation;
    auto alive = [&] { return m.At(seqIndex).generation == gen && m.At(seqIndex).IsLive(); };
    const size_t n = m.At(seqIndex).children.size();

    if (to >= from) {
        for (size_t i = 0; i < n; ++i) {
            TweenRecord& c = m.At(m.At(seqIndex).children[i]);
            const double cs = c.seqStart;
            const double ce = cs + c.FullDuration();
            if (cs > to + eps) break;  // children are kept in start order
            if (ce + eps < from) continue;
            // When not inclusive, an end at from belongs to the move before: 0.9 to 1.0 calls a
            // callback at 1.0, and 1.0 to 1.1 does not call it again.
            const bool reachesEnd = ce <= to + eps && (inclusive ? ce + eps >= from : ce > from + eps);
            if (c.kind == TweenKind::Callback) {
                if (callbacks && reachesEnd && c.onComplete) {
                    c.onComplete();
                    if (!alive()) return false;
                }
                continue;
            }
            if (c.TargetDead()) continue;
            if (!c.startedUp) TweenEvaluator::Startup(c);
            ApplyChild(c, std::clamp(to - cs, 0.0, c.FullDuration()));
            if (!alive()) return false;
            if (callbacks && reachesEnd && c.onComplete) {
                c.onComplete();
                if (!alive()) return false;
            }
        }
        return true;
    }

    // Last to first, so that where children drive the same value the earliest one is applied last.
    // Going backward, only Callback children have onComplete called.
    for (size_t i = n; i-- > 0;) {
        TweenRecord& c = m.At(m.At(seqIndex).children[i]);
        const double cs = c.seqStart;
        if (cs > from + eps) continue;
        if (c.kind == TweenKind::Callback) {
            const bool passed = cs + eps >= to && (inclusive ? cs <= from + eps : cs + eps < from);
            if (callbacks && passed && c.onComplete) {
                c.onComplete();
                if (!alive()) return false;
            }
            continue;
        }
        if (!c.startedUp || c.TargetDead()) continue;  // never reached: nothing to rewind
        if (cs + c.FullDuration() + eps < to) continue;
        ApplyChild(c, std::clamp(to - cs, 0.0, c.FullDuration()));
        if (!alive()) return false;
    }
    return true;
}

}  // namespace eng
