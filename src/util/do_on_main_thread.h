// DoOnMainThread: the one way work from other threads reaches the main thread. One static
// first-in-first-out queue of actions, shared by every dispatcher component; each frame a
// dispatcher's Update takes the queue's lock and runs everything queued, in order. The lock
// is re-entrant, so work that a running action queues on the main thread joins the same
// drain; other threads wait for the lock and their work runs in the next frame.
//
// The first dispatcher created registers itself (Instance) and survives scene loads; a later
// one is left as it is, unregistered. Destroying any dispatcher clears the registration.
//
// Depends on eng (components, timed routines).
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/engine.h"

namespace tarvex {

class DoOnMainThread : public eng::Component {
  public:
    // When created: registers itself when no dispatcher is registered.
    void Awake() override;
    // Every frame: runs the queued actions until the queue is empty.
    void Update() override;
    // When destroyed: clears the registration.
    void OnDestroy() override;

    // Any thread, while this dispatcher lives: queues the start of `routine` as a timed
    // routine on this dispatcher.
    void Enqueue(eng::Routine routine);
    // Any thread, while this dispatcher lives: queues `action` as a routine on this
    // dispatcher whose first step runs it and which ends one frame later.
    void Enqueue(std::function<void()> action);
    // Any thread, also after `dispatcher` is gone: the same as dispatcher->Enqueue(action);
    // the action is dropped when the dispatcher is gone by the time the queue is drained.
    static void Enqueue(const eng::Ref<DoOnMainThread>& dispatcher, std::function<void()> action);

    static bool Exists();
    // The registered dispatcher; throws std::logic_error when there is none.
    static DoOnMainThread& Instance();

  private:
    static std::recursive_mutex& Lock();
    static std::deque<std::function<void()>>& Queue();
    static inline eng::Ref<DoOnMainThread> instance_;
};

}  // namespace tarvex
