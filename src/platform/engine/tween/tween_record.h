// One pooled tween record: everything the manager needs to advance a tween, a sequence or
// a delayed call. Records live in fixed-size chunks (stable addresses) and are reused after
// the tween ends, so starting and running tweens does not allocate in steady state.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/engine/callback.h"
#include "platform/engine/tween/tween_types.h"

namespace eng {

class Object;

enum class TweenKind : uint8_t {
    Value,     // start -> end of one property (up to four floats)
    Punch,     // a path of offsets around the start value that ends at the start value
    Sequence,  // a timeline of nested tweens, intervals and callbacks
    Callback,  // no value: its OnComplete is the action (delayed calls, sequence callbacks)
};

enum class TweenState : uint8_t { Free, Playing, Paused, Dead };

// How Euler-angle values are interpolated.
enum class AngleMode : uint8_t {
    None,      // plain values
    Shortest,  // each angle turns by its difference brought into [-180, 180]
    Full,      // the whole difference is turned; written angles are wrapped to [0, 360)
};

struct TweenRecord {
    using ReadFn = glm::vec4 (*)(TweenRecord&);
    using WriteFn = void (*)(TweenRecord&, const glm::vec4&);
    static constexpr uint32_t none = 0xffffffffu;

    // ---- read every frame ----
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    AngleMode angle = AngleMode::None;
    int8_t axis = -1;        // when >= 0 only this component is written back
    bool nested = false;     // owned and driven by a sequence
    bool realTime = false;   // advanced by unscaled frame time
    bool startedUp = false;  // start value captured (after the delay)
    bool hasTarget = false;
    int loops = 1;              // -1 = endless
    uint32_t generation = 0;    // 0 = never handed out; handles compare it
    uint64_t bornFrame = 0;     // frame in which it was started: it first advances in the next
    float duration = 0.0f;      // seconds of one loop
    float delay = 0.0f;         // seconds before the first loop starts
    double elapsed = 0.0;       // seconds played, all loops together (delay excluded)
    double delayElapsed = 0.0;  // seconds of the delay played
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};     // requested end value (exact at completion)
    glm::vec4 change{0.0f};  // end - start, or the angular difference
    ReadFn read = nullptr;
    WriteFn write = nullptr;
    Object* target = nullptr;
    std::weak_ptr<const int> targetLife;  // expires with the target object

    // ---- sequences ----
    uint32_t parent = none;      // the sequence a nested record belongs to
    double seqStart = 0.0;       // position of a nested record inside its sequence, seconds
    double seqCursor = 0.0;      // end of the last appended element, seconds
    double seqLastInsert = 0.0;  // seconds: where the last tween went in (Join inserts there)
    std::vector<uint32_t> children;

    // ---- punches: offsets from the start value and the time each segment ends ----
    std::vector<glm::vec4> path;
    std::vector<float> pathEnds;  // seconds into the loop at which each segment ends

    // ---- callbacks and getter/setter tweens ----
    bool completeOnKill = false;  // a kill without completing runs the completion all the same
    Callback<void()> onComplete;
    Callback<void()> onUpdate;
    Callback<glm::vec4()> customGet;
    Callback<void(const glm::vec4&)> customSet;

    // Duration of every loop together; endless records report one loop.
    double FullDuration() const { return static_cast<double>(duration) * static_cast<double>(loops > 0 ? loops : 1); }
    bool IsLive() const { return state == TweenState::Playing || state == TweenState::Paused; }
    bool TargetDead() const { return hasTarget && targetLife.expired(); }
};

}  // namespace eng
