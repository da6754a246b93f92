/*
 * Runs pooled tween records through their life: Allocate hands out a slot, Advance steps it once
 * per frame, and Finish or MarkDead ends it. Ending only marks a record and queues it in the
 * graveyard. Compact later drops it from the active list and frees the slot, and it holds off
 * while a frame pass or a mass kill is walking that list. Callbacks can start or kill tweens at
 * nearly any point, so code that calls out compares the record's generation afterwards before
 * touching it again.
 */
#include "platform/engine/tween/tween_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/check.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/tween/sequence_player.h"
#include "platform/engine/tween/tween_evaluator.h"

namespace eng {

namespace {
// Shared by every manager, so a handle from an earlier engine never matches a new record.
uint32_t g_generation = 0;

uint32_t NextGeneration() {
    // Zero means "never handed out" and Find refuses it, so the counter steps over it when it
    // wraps.
    if (++g_generation == 0) ++g_generation;
    return g_generation;
}

int SceneOf(Object* o) {
    // A component without a game object gives -1, as does an object that is neither a component
    // nor a game object.
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject() ? c->gameObject()->sceneIndex() : -1;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->sceneIndex();
    return -1;
}
}  // namespace

TweenManager::TweenManager() {
    // Room for the tweens a busy screen runs at once, so that ending them allocates nothing.
    graveyard_.reserve(256);
    free_.reserve(256);
    active_.reserve(256);
}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() { return Engine::Exists() ? &Engine::Get().tweens() : nullptr; }

TweenManager& TweenManager::Require() {
    ENG_CHECK(Engine::Exists(), "TWEEN: a tween was started with no engine running (create the Engine first)");
    return Engine::Get().tweens();
}

void TweenManager::OnTweenPhase() { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime(), Time::State().frameCount); }

// ---- records ------------------------------------------------------------------------------

uint32_t TweenManager::Allocate(TweenKind kind) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Reached only with no free slot. Slots 0 to 255 fill the first chunk and slot 256 opens
        // the second. Chunks are held by pointer, so a TweenRecord& stays valid when a callback
        // allocates more.
        if (recordCount_ % chunkSize == 0) {
            chunks_.push_back(std::make_unique<Chunk>());
            // Room for a punch's path and a sequence's tweens in every record: a slot's first punch
            // or sequence allocates nothing.
            for (TweenRecord& fresh : *chunks_.back()) {
                fresh.path.reserve(punchPathRoom);
                fresh.pathEnds.reserve(punchPathRoom);
                fresh.children.reserve(sequenceRoom);
            }
        }
        index = recordCount_++;
    }
    TweenRecord& r = At(index);
    r.state = TweenState::Playing;
    r.kind = kind;
    r.generation = NextGeneration();
    // Without an engine there is no frame count to read, so the last frame passed to Advance
    // stands in.
    r.bornFrame = Engine::Exists() ? Time::State().frameCount : frame_;
    active_.push_back(index);
    ++liveCount_;
    return index;
}

TweenRecord* TweenManager::Find(uint32_t index, uint32_t generation) {
    // The index test must come before At, which would otherwise reach into a chunk that does not
    // exist. A record that is dead but not yet released also yields null.
    if (generation == 0 || index >= recordCount_) return nullptr;
    TweenRecord& r = At(index);
    return (r.generation == generation && r.IsLive()) ? &r : nullptr;
}

void TweenManager::MarkNested(uint32_t index) {
    TweenRecord& r = At(index);
    // A second call must not lower liveCount_ again.
    if (r.nested) return;
    r.nested = true;
    --liveCount_;  // counted with its sequence from now on
    dirty_ = true;
}

// The generation is left as it is: Find rejects a free slot by its state, and Allocate stamps a
// new number on reuse. Any field added to the record needs a reset here, or its value leaks into
// the slot's next tween.
void TweenManager::Release(uint32_t index) {
    TweenRecord& r = At(index);
    // Field by field, so the vectors keep their capacity for the next tween.
    r.state = TweenState::Free;
    r.kind = TweenKind::Value;
    r.ease = Ease::OutQuad;
    r.loopType = LoopType::Restart;
    r.angle = AngleMode::None;
    r.axis = -1;
    r.nested = false;
    r.realTime = false;
    r.startedUp = false;
    r.hasTarget = false;
    r.completeOnKill = false;
    r.loops = 1;
    r.bornFrame = 0;
    r.duration = 0.0f;
    r.delay = 0.0f;
    r.elapsed = 0.0;
    r.delayElapsed = 0.0;
    r.start = r.end = r.change = glm::vec4(0.0f);
    r.read = nullptr;
    r.write = nullptr;
    r.target = nullptr;
    r.targetLife.reset();
    r.parent = TweenRecord::none;
    r.seqStart = r.seqCursor = r.seqLastInsert = 0.0;
    r.children.clear();
    r.path.clear();
    r.pathEnds.clear();
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    r.customGet = nullptr;
    r.customSet = nullptr;
    free_.push_back(index);
}

void TweenManager::MarkDead(uint32_t index) {
    TweenRecord& r = At(index);
    // Lets a record enter the graveyard once only; a second entry would put its slot on the free
    // list twice and give two tweens the same record.
    if (!r.IsLive()) return;
    r.state = TweenState::Dead;
    // Nested records already left the count in MarkNested.
    if (!r.nested) --liveCount_;
    graveyard_.push_back(index);
    dirty_ = true;
    // Nested records are not in the active list, so they end here, together with their sequence.
    for (size_t i = 0; i < r.children.size(); ++i) MarkDead(At(index).children[i]);
}

void TweenManager::Compact() {
    // Erasing would shift entries under a loop that walks by index. dirty_ stays set when this
    // returns early for a walk, so a later call does the work.
    if (!dirty_ || updating_ || walking_ > 0) return;
    dirty_ = false;
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](uint32_t i) {
                                     const TweenRecord& r = At(i);
                                     return !r.IsLive() || r.nested;
                                 }),
                  active_.end());
    for (uint32_t i : graveyard_) Release(i);
    graveyard_.clear();
}

// ---- the frame ----------------------------------------------------------------------------

void TweenManager::Advance(float scaledDelta, float realDelta, uint64_t frame) {
    Compact();
    frame_ = frame;
    updating_ = true;
    // Tweens started by callbacks during this pass are appended and wait for the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        TweenRecord& r = At(index);
        // A tween born in frame 10 is skipped in frame 10 and first steps in frame 11, even if it
        // was started before this pass.
        if (r.nested || r.bornFrame >= frame) continue;
        if (r.state == TweenState::Playing) {
            Step(index, r.realTime ? realDelta : scaledDelta);
        } else if (r.state == TweenState::Paused && TargetsGone(r)) {
            MarkDead(index);  // a paused tween does not outlive its target either
        }
    }
    updating_ = false;
    Compact();
}

void TweenManager::Step(uint32_t index, float delta) {
    TweenRecord& r = At(index);
    const uint32_t gen = r.generation;
    if (TargetsGone(r)) {
        MarkDead(index);  // the target's object is gone: end without callbacks
        return;
    }
    // With time stopped a started tween has nothing to do, but one not yet started goes on, so
    // without a delay it still captures its start value.
    if (delta <= 0.0f && r.startedUp) return;

    double step = delta;
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += step;
        if (r.delayElapsed + TweenEvaluator::timeEpsilon < r.delay) return;
        // Time beyond the delay goes into the tween. With a delay of 0.5, 0.48 played and a delta
        // of 0.05, 0.03 seconds carry over. The max covers ending the delay a hair early through
        // the epsilon.
        step = std::max(0.0, r.delayElapsed - static_cast<double>(r.delay));
        r.delayElapsed = r.delay;
    }
    const bool first = !r.startedUp;
    if (first) TweenEvaluator::Startup(r);
    const double previous = r.elapsed;
    r.elapsed += step;
    // Three loops of 0.5 seconds are done at 1.5. Endless tweens, with loops at -1, never are.
    const bool done = r.loops > 0 && r.elapsed + TweenEvaluator::timeEpsilon >= r.FullDuration();

    switch (r.kind) {
        case TweenKind::Value:
        case TweenKind::Punch:
            if (done)
                TweenEvaluator::ApplyFinal(r);
            else
                TweenEvaluator::ApplyAt(r, r.elapsed);
            break;
        case TweenKind::Sequence:
            // On the first step -1 is passed as the previous position, which sets it apart from a
            // step that begins at 0.
            SequencePlayer::Goto(*this, index, first ? -1.0 : previous, r.elapsed,
                                 done ? SequencePlayer::Head::Final : SequencePlayer::Head::Position);
            break;
        case TweenKind::Callback:
            break;
    }
    // Setters and sequence callbacks may have killed this tween, so its state is checked before
    // OnUpdate and again after it.
    if (r.generation != gen || !r.IsLive()) return;
    if (r.onUpdate) {
        r.onUpdate();
        if (r.generation != gen || !r.IsLive()) return;
    }
    if (done) Finish(index);
}

void TweenManager::Finish(uint32_t index) {
    TweenRecord& r = At(index);
    const uint32_t gen = r.generation;
    // Moved out first: the callback may start new tweens or kill this one.
    Callback<void()> fn = std::move(r.onComplete);
    r.onComplete = nullptr;
    if (fn) fn();
    // If the callback already killed this tween, MarkDead does nothing; if the slot went to a new
    // tween, the generation differs and that tween is left alone.
    if (r.generation == gen) MarkDead(index);
}

// ---- control ------------------------------------------------------------------------------

void TweenManager::Kill(uint32_t index, bool complete) {
    TweenRecord& r = At(index);
    // Nested records are refused because their sequence drives and ends them.
    if (!r.IsLive() || r.nested) return;
    if (!complete && !r.completeOnKill) {
        MarkDead(index);
        return;
    }
    const uint32_t gen = r.generation;
    const bool targetAlive = !TargetsGone(r);
    // With the target gone no value is written, but Finish below still runs OnComplete.
    if (targetAlive) {
        const bool first = !r.startedUp;
        // A tween killed during its delay has no start value yet, so it is captured before the
        // jump.
        if (first) TweenEvaluator::Startup(r);
        switch (r.kind) {
            case TweenKind::Value:
            case TweenKind::Punch:
                // An endless tween has no final value, so it goes to a loop end worked out from
                // the time played.
                if (r.loops < 0)
                    TweenEvaluator::ApplyLoopEnd(r, r.elapsed);
                else
                    TweenEvaluator::ApplyFinal(r);
                break;
            case TweenKind::Sequence:
                SequencePlayer::Goto(*this, index, first ? -1.0 : r.elapsed, r.elapsed,
                                     r.loops < 0 ? SequencePlayer::Head::LoopEnd : SequencePlayer::Head::Final);
                break;
            case TweenKind::Callback:
                break;
        }
    }
    if (r.generation == gen && r.IsLive()) Finish(index);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // A counter rather than a flag: a completion may start another mass kill, whose own Compact
    // must wait for this outer walk.
    ++walking_;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        TweenRecord& r = At(index);
        // The dead-target test matters because a new object can sit at the address of a destroyed
        // one, and pointer equality alone would match its old tweens.
        if (!r.IsLive() || r.nested || !r.hasTarget || r.target != target || r.TargetDead()) continue;
        Kill(index, complete);
        ++killed;
    }
    --walking_;
    Compact();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    ++walking_;
    // Tweens started by completions during the walk lie beyond n and survive, so a callback that
    // restarts its tween cannot keep the loop going.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        TweenRecord& r = At(index);
        if (!r.IsLive() || r.nested) continue;
        Kill(index, complete);
        ++killed;
    }
    --walking_;
    Compact();
    return killed;
}

// Paused tweens count; tweens inside a sequence do not.
bool TweenManager::IsTweening(const Object* target) {
    for (uint32_t index : active_) {
        TweenRecord& r = At(index);
        if (r.IsLive() && !r.nested && r.hasTarget && r.target == target && !r.TargetDead()) return true;
    }
    return false;
}

bool TweenManager::TargetsGone(const TweenRecord& r) {
    if (r.TargetDead()) return true;
    return r.kind == TweenKind::Sequence && SequenceTargetsGone(r);
}

// A sequence that animates objects ends once all of them are gone.
bool TweenManager::SequenceTargetsGone(const TweenRecord& seq) {
    // Stays false for a sequence of only intervals and callbacks, which therefore runs on. With
    // two targets, one gone and one alive, the sequence also continues.
    bool anyTarget = false;
    for (uint32_t c : seq.children) {
        const TweenRecord& child = At(c);
        if (!child.hasTarget) continue;
        if (!child.targetLife.expired()) return false;
        anyTarget = true;
    }
    return anyTarget;
}

bool TweenManager::BelongsToScene(const TweenRecord& r, int sceneIndex) {
    // The expiry test comes first because SceneOf would follow a dangling pointer. A tween whose
    // target is gone matches whichever scene is unloading.
    if (r.hasTarget) return r.TargetDead() || SceneOf(r.target) == sceneIndex;
    for (uint32_t c : r.children) {
        const TweenRecord& child = At(c);
        // One matching child is enough to end the whole sequence, whereas SequenceTargetsGone
        // needs every target gone.
        if (child.hasTarget && (child.TargetDead() || SceneOf(child.target) == sceneIndex)) return true;
    }
    return false;
}

void TweenManager::OnSceneUnloaded(int sceneIndex) {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        TweenRecord& r = At(index);
        // MarkDead runs no callbacks, so nothing can change the list during this loop and walking_
        // is not needed.
        if (r.IsLive() && !r.nested && BelongsToScene(r, sceneIndex)) MarkDead(index);
    }
    Compact();
}

}  // namespace eng
