/*
 * Turns a play position into a value and writes it to the target. Startup has to run first,
 * because it captures the start value and the change that the rest builds on. After that Locate
 * splits the position into a loop and a progress, ValueAt eases between the ends, and Write passes
 * the result to the record's write function. All state lives in the record, and one without a
 * write function is skipped.
 */
#include "platform/engine/tween/tween_evaluator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/tween/easing.h"

namespace eng {

namespace {

// Difference of two angles brought into [-180, 180]: the shortest way round.
float ShortestTurn(float delta) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10.
    float d = std::fmod(delta, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

bool IsBackward(const TweenRecord& r, int64_t loop) { return r.loopType == LoopType::Yoyo && (loop & 1) != 0; }

}  // namespace

void TweenEvaluator::Startup(TweenRecord& r) {
    // Set for sequences and callbacks too, since the manager recognises a first step by this flag.
    r.startedUp = true;
    if (r.kind != TweenKind::Value && r.kind != TweenKind::Punch) return;
    if (!r.read) return;
    const glm::vec4 current = r.read(r);
    if (r.axis >= 0) {
        // Only one component moves: the others end where they start.
        glm::vec4 fullEnd = current;
        fullEnd[r.axis] = r.end[r.axis];
        r.end = fullEnd;
    }
    r.start = current;
    r.change = r.end - r.start;
    // Only the change is shortened. The end keeps the requested angles, which may differ from
    // start + change by whole turns but give the same rotation.
    if (r.angle == AngleMode::Shortest)
        for (int i = 0; i < 4; ++i) r.change[i] = ShortestTurn(r.change[i]);
}

TweenEvaluator::LoopPoint TweenEvaluator::Final(const TweenRecord& r) {
    // A Yoyo of 2 loops has last = 1, a backward pass, so it finishes at the start value.
    const int64_t last = r.loops > 0 ? r.loops - 1 : 0;
    return {last, IsBackward(r, last) ? 0.0f : 1.0f};
}

TweenEvaluator::LoopPoint TweenEvaluator::Locate(const TweenRecord& r, double position) {
    if (r.duration <= 0.0f) return Final(r);
    if (r.loops > 0 && position + timeEpsilon >= r.FullDuration()) return Final(r);
    const double d = r.duration;
    const int64_t loop = static_cast<int64_t>(std::floor((position + timeEpsilon) / d));
    // A position just short of a boundary already counts to the next loop, which makes the
    // difference slightly negative: with d = 0.5, position 0.9999995 gives loop 2 and -0.0000005,
    // raised to 0.
    const double local = std::max(0.0, position - static_cast<double>(loop) * d);
    float t = std::clamp(static_cast<float>(local / d), 0.0f, 1.0f);
    // Reversed before easing, so a backward pass retraces the forward curve.
    if (IsBackward(r, loop)) t = 1.0f - t;
    return {loop, t};
}

glm::vec4 TweenEvaluator::ValueAt(const TweenRecord& r, LoopPoint p) {
    if (r.kind == TweenKind::Punch) return PunchValue(r, p.progress);
    const bool incremental = r.loopType == LoopType::Incremental && p.loop > 0;
    if (!incremental) {
        // The ends are written exactly, not as start + change.
        if (p.progress <= 0.0f) return r.start;
        if (p.progress >= 1.0f) return r.end;
        return r.start + r.change * Easing::Evaluate(r.ease, p.progress);
    }
    // Every finished loop adds one whole change; doubles keep long endless runs exact,
    // and angles are taken modulo 360 so a turning node never loses precision.
    glm::vec4 base = r.start;
    for (int i = 0; i < 4; ++i) {
        if (r.change[i] == 0.0f) continue;
        double offset = static_cast<double>(r.change[i]) * static_cast<double>(p.loop);
        // With a change of 90 degrees, loop 5 adds 450, which is reduced to 90.
        if (r.angle != AngleMode::None) offset = std::fmod(offset, 360.0);
        base[i] = static_cast<float>(static_cast<double>(r.start[i]) + offset);
    }
    if (p.progress <= 0.0f) return base;
    return base + r.change * Easing::Evaluate(r.ease, std::min(p.progress, 1.0f));
}

glm::vec4 TweenEvaluator::PunchValue(const TweenRecord& r, float progress) {
    // Both ends of a punch are the start value, whatever the loop type.
    if (progress <= 0.0f || progress >= 1.0f || r.path.empty()) return r.start;
    const float s = progress * r.duration;
    // Finds the first segment that ends at or after s, else the last. With ends 0.1, 0.3 and 0.6,
    // s = 0.2 selects segment 1, and t is 0.5.
    size_t i = 0;
    while (i + 1 < r.pathEnds.size() && s > r.pathEnds[i]) ++i;
    const float segStart = i ? r.pathEnds[i - 1] : 0.0f;
    const float segLength = r.pathEnds[i] - segStart;
    const glm::vec4 from = i ? r.path[i - 1] : glm::vec4(0.0f);
    const float t = segLength > 0.0f ? std::clamp((s - segStart) / segLength, 0.0f, 1.0f) : 1.0f;
    // Path points are offsets from the start value, and the ease is applied to each segment anew
    // rather than to the whole punch.
    return r.start + from + (r.path[i] - from) * Easing::Evaluate(r.ease, t);
}

void TweenEvaluator::Write(TweenRecord& r, const glm::vec4& v) {
    if (!r.write) return;
    if (r.axis >= 0 && r.read) {
        // Leave the other components to whoever else moves them.
        glm::vec4 current = r.read(r);
        current[r.axis] = v[r.axis];
        r.write(r, current);
        return;
    }
    r.write(r, v);
}

void TweenEvaluator::ApplyAt(TweenRecord& r, double position) {
    if (!r.write) return;
    Write(r, ValueAt(r, Locate(r, position)));
}

void TweenEvaluator::ApplyLoopEnd(TweenRecord& r, double position) {
    if (!r.write) return;
    LoopPoint p = Locate(r, position);
    // Keeps the located loop but moves to its end, which for a backward pass is the start value.
    p.progress = IsBackward(r, p.loop) ? 0.0f : 1.0f;
    Write(r, ValueAt(r, p));
}

void TweenEvaluator::ApplyFinal(TweenRecord& r) {
    if (!r.write) return;
    Write(r, ValueAt(r, Final(r)));
}

}  // namespace eng
