/*
 * Stores queued work as closures that each start a coroutine on a chosen dispatcher, so plain
 * actions and routines share one queue and one order. Whichever dispatcher updates first drains
 * it, yet each entry still runs on its own target.
 */
#include "util/do_on_main_thread.h"

#include <memory>
#include <stdexcept>

namespace tarvex {

namespace {

// Takes the action by value so that the coroutine owns it after the queue entry is gone.
eng::Routine IERunAction(std::function<void()> action) {
    if (action) action();
    co_await eng::NextFrame();
}

}  // namespace

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::recursive_mutex& DoOnMainThread::Lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::deque<std::function<void()>>& DoOnMainThread::Queue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}

void DoOnMainThread::Awake() {
    std::lock_guard lock(Lock());
    if (instance_) return;
    instance_ = this;
    eng::DontDestroyOnLoad(gameObject());
}

void DoOnMainThread::OnDestroy() {
    std::lock_guard lock(Lock());
    instance_.Reset();
}

void DoOnMainThread::Update() {
    std::lock_guard lock(Lock());
    std::deque<std::function<void()>>& queue = Queue();
    while (!queue.empty()) {
        // The entry leaves the queue before it runs, so an action may enqueue more, and one that
        // throws is not run again.
        std::function<void()> action = std::move(queue.front());
        queue.pop_front();
        action();
    }
}

void DoOnMainThread::Enqueue(eng::Routine routine) {
    eng::Ref<DoOnMainThread> self(this);
    // std::function needs a copyable closure, so the routine is shared by pointer and moved out
    // when the entry runs.
    auto held = std::make_shared<eng::Routine>(std::move(routine));
    std::lock_guard lock(Lock());
    Queue().push_back([self, held] {
        if (self) self->StartCoroutine(std::move(*held));
    });
}

void DoOnMainThread::Enqueue(std::function<void()> action) {
    Enqueue(eng::Ref<DoOnMainThread>(this), std::move(action));
}

void DoOnMainThread::Enqueue(const eng::Ref<DoOnMainThread>& dispatcher, std::function<void()> action) {
    // The dispatcher is only looked at on the main thread, when the queue is drained.
    std::lock_guard lock(Lock());
    Queue().push_back([dispatcher, action = std::move(action)] {
        if (DoOnMainThread* d = dispatcher.Get()) d->StartCoroutine(IERunAction(action));
    });
}

bool DoOnMainThread::Exists() {
    std::lock_guard lock(Lock());
    return static_cast<bool>(instance_);
}

DoOnMainThread& DoOnMainThread::Instance() {
    std::lock_guard lock(Lock());
    if (!instance_)
        throw std::logic_error(
            "DoOnMainThread: the main-thread dispatcher object is missing; add the main-thread executor object "
            "(a scene object with a DoOnMainThread component) to the scene");
    return *instance_;
}

}  // namespace tarvex
