// TweenManager: the engine system that owns every tween. Records are pooled; the active list
// keeps creation order, so of two tweens on one property the newer one writes last.
//
// Once per frame (the engine's tween phase, after timed routines and before LateUpdate) every
// playing tween advances by the scaled frame time, or by the real frame time when it was set
// to SetUpdate(true). A tween first advances in the frame after the one it was started in
// (started between frames: in the next frame), the way timed routines count their waits. A tween whose target object is
// gone ends silently; a scene unload ends the tweens whose targets belong to that scene.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine_context.h"
#include "platform/engine/tween/tween_record.h"

namespace eng {

class Object;

class TweenManager final : public EngineSystem {
  public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running engine, or null when there is none.
    static TweenManager* Current();
    // As Current(), but stops the program with a message when no engine is running.
    static TweenManager& Require();

    void OnTweenPhase() override;
    void OnSceneUnloaded(int sceneIndex) override;

    // Advances every playing tween by one frame (seconds of scaled / real time). Tweens
    // started in frame `frame` itself wait for the next one: a tween started at game time t
    // then reads its value at t + d exactly d seconds later.
    void Advance(float scaledDelta, float realDelta, uint64_t frame);

    // ---- records (used by the starters and the handles) ----
    // A fresh playing record at the end of the active list.
    uint32_t Allocate(TweenKind kind);
    TweenRecord& At(uint32_t index) { return chunks_[index / chunkSize]->at(index % chunkSize); }
    // The record behind a handle while its tween is alive; null once it has ended.
    TweenRecord* Find(uint32_t index, uint32_t generation);
    // Hands a record over to a sequence: it leaves the active list and is driven from there.
    void MarkNested(uint32_t index);

    // Ends a tween; with `complete`, or when the tween was set to complete on a kill, it
    // first jumps to its end value and runs OnComplete. The kills of many tweens at once walk
    // the active list in creation order; a callback that runs meanwhile (a completion, which
    // may kill tweens itself) leaves the list in place for the walk.
    void Kill(uint32_t index, bool complete);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    int LiveCount() const { return liveCount_; }
    bool IsTweening(const Object* target);

  private:
    static constexpr uint32_t chunkSize = 256;
    static constexpr size_t punchPathRoom = 8;  // segments of a punch path each record has room for
    static constexpr size_t sequenceRoom = 8;   // tweens of a sequence each record has room for
    using Chunk = std::array<TweenRecord, chunkSize>;

    void Step(uint32_t index, float delta);
    void Finish(uint32_t index);
    void MarkDead(uint32_t index);
    void Release(uint32_t index);
    void Compact();
    bool TargetsGone(const TweenRecord& r);
    bool SequenceTargetsGone(const TweenRecord& seq);
    bool BelongsToScene(const TweenRecord& r, int sceneIndex);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> active_;     // top-level records, creation order
    std::vector<uint32_t> free_;       // released records ready for reuse
    std::vector<uint32_t> graveyard_;  // ended records, released at the next compaction
    uint32_t recordCount_ = 0;
    int liveCount_ = 0;
    uint64_t frame_ = 0;  // the frame being advanced, or the last one
    bool updating_ = false;
    int walking_ = 0;  // kills of many tweens under way: the active list is not compacted
    bool dirty_ = false;
};

}  // namespace eng
