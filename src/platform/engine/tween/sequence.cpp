/*
 * Builds a sequence's timeline by turning free tweens into nested children with a fixed start
 * time. Append, Join and Insert pick a time, let Place do the checks and the insertion, and then
 * update the marks on the sequence's record: seqCursor, where the next Append goes, and
 * seqLastInsert, where the next Join goes. A refused tween leaves both marks alone, and the chain
 * goes on.
 */
#include "platform/engine/tween/sequence.h"

#include <algorithm>

#include "platform/engine/debug_log.h"
#include "platform/engine/tween/tween_manager.h"

namespace eng {

Sequence DOSequence() {
    TweenManager& m = TweenManager::Require();
    const uint32_t index = m.Allocate(TweenKind::Sequence);
    TweenRecord& r = m.At(index);
    r.ease = Ease::Linear;
    return Sequence(index, r.generation);
}

bool Sequence::Place(uint32_t childIndex, uint32_t childGeneration, double at) {
    TweenManager* m = TweenManager::Current();
    TweenRecord* s = Record();
    if (!m || !s) return false;
    if (s->startedUp) {
        Debug::LogWarning("TWEEN: a sequence cannot change once it has started; the addition is ignored");
        return false;
    }
    TweenRecord* c = m->Find(childIndex, childGeneration);
    if (!c || c == s) return false;
    if (c->nested || c->kind == TweenKind::Sequence) {
        Debug::LogWarning("TWEEN: only a free tween (not a sequence, not already in one) can go into a sequence");
        return false;
    }
    if (c->loops < 0) {
        Debug::LogWarning("TWEEN: an endless tween inside a sequence plays one loop");
        c->loops = 1;
    }
    c->state = TweenState::Playing;
    c->parent = index_;
    // The child's delay becomes part of its start: placed at 2 with a delay of 0.5 it starts at
    // 2.5, and the delay is cleared so that it is not waited for twice.
    c->seqStart = std::max(0.0, at) + c->delay;
    c->delay = 0.0f;
    c->elapsed = 0.0;
    c->delayElapsed = 0.0;
    c->startedUp = false;
    m->MarkNested(childIndex);
    // Kept in start order; equal starts keep the order they were added in.
    auto& kids = s->children;
    auto pos = std::upper_bound(kids.begin(), kids.end(), c->seqStart,
                                [m](double t, uint32_t k) { return t < m->At(k).seqStart; });
    kids.insert(pos, childIndex);
    s->duration = static_cast<float>(std::max(static_cast<double>(s->duration), c->seqStart + c->FullDuration()));
    return true;
}

Sequence& Sequence::Append(const Tween& t) {
    TweenRecord* s = Record();
    if (!s) return *this;
    const double at = s->seqCursor;
    if (Place(t.index(), t.generation(), at)) {
        TweenRecord& c = TweenManager::Current()->At(t.index());
        // The time before the child's delay is kept for Join: from cursor 1, a 2 s tween with a
        // 0.5 s delay runs from 1.5 to 3.5, and a Join after it still uses 1.
        s->seqLastInsert = at;
        s->seqCursor = c.seqStart + c.FullDuration();
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    TweenRecord* s = Record();
    if (!s) return *this;
    if (Place(t.index(), t.generation(), s->seqLastInsert)) {
        TweenRecord& c = TweenManager::Current()->At(t.index());
        // A shorter joined tween leaves the cursor where it was; a longer one pushes the next
        // Append back.
        s->seqCursor = std::max(s->seqCursor, c.seqStart + c.FullDuration());
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    TweenRecord* s = Record();
    if (!s) return *this;
    if (Place(t.index(), t.generation(), atSeconds)) {
        TweenRecord& c = TweenManager::Current()->At(t.index());
        s->seqLastInsert = atSeconds;
        s->seqCursor = std::max(s->seqCursor, c.seqStart + c.FullDuration());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRecord* s = Record();
    if (!s || s->startedUp) return *this;
    s->seqCursor += std::max(0.0f, seconds);
    // The duration grows too, so a pause at the very end still counts.
    s->duration = static_cast<float>(std::max(static_cast<double>(s->duration), s->seqCursor));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback<void()> fn) {
    TweenManager* m = TweenManager::Current();
    if (!m || !Record()) return *this;
    const uint32_t index = m->Allocate(TweenKind::Callback);
    TweenRecord& c = m->At(index);
    c.onComplete = std::move(fn);
    const double cursor = Record()->seqCursor;
    // The record was made just for this call, so it is killed when Place refuses it.
    if (!Place(index, c.generation, atSeconds))
        m->Kill(index, false);
    else
        Record()->seqCursor = cursor;  // a callback takes no time
    return *this;
}

Sequence& Sequence::AppendCallback(Callback<void()> fn) {
    TweenRecord* s = Record();
    if (!s) return *this;
    // The cursor does not move, so the next Append starts at the same time; being added later, it
    // sorts after the callback.
    return InsertCallback(static_cast<float>(s->seqCursor), std::move(fn));
}

}  // namespace eng
