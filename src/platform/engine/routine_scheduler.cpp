/*
 * Keeps started coroutines as RoutineState entries and resumes each when its wait is over. Start
 * runs a coroutine to its first wait; the awaiter calls BeginWait, which records the innermost
 * frame and what it waits for, and RunTimed or RunFixed later hands the entry back to Resume. The
 * static running_ pointer tells awaiters which entry they belong to. Finished entries stay in the
 * list, marked done, until Compact runs at the end of RunTimed, which keeps the indices of a pass
 * valid.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/check.h"
#include "platform/engine/content_value.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace eng {

namespace {
// A wait until 1.2 s ends when the summed clock reads 1.1999995, since adding 0.000001 passes 1.2;
// without it the wait would take one frame more.
constexpr double kTimeEpsilon = 1e-6;  // absorbs rounding in summed frame times
}  // namespace

// ---- Routine ----------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

// An awaited temporary Routine lives in its parent's frame, so destroying a root frame destroys
// its suspended children with it.
Routine::~Routine() {
    if (h_) h_.destroy();
}

// Hands control on when a coroutine ends. A child makes its parent the leaf and transfers to it
// directly; a root marks the entry done and returns to Resume, which still needs the frame to read
// its error and destroys it afterwards.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::await_suspend(std::coroutine_handle<> parent) {
    // State, parent and leaf are set before the child runs, because a child without waits reaches
    // its FinalAwaiter inside this resume and uses them there.
    RoutineState* s = RoutineScheduler::Running();
    h_.promise().state = s;
    h_.promise().continuation = parent;
    if (s) s->leaf = h_;
    // Run the child at once up to its first wait (or to its end, resuming the parent).
    h_.resume();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    RoutineState* s = RoutineScheduler::Running();
    ENG_CHECK(s, "a routine waited outside StartCoroutine: start it with StartCoroutine(...)");
    RoutineScheduler::Current().BeginWait(s, kind, seconds, h);
}

bool RoutineHandle::IsRunning() const {
    auto s = s_.lock();
    return s && !s->done;
}

// ---- RoutineScheduler -------------------------------------------------------------------

// Room for the routines a scene keeps running at once, so that starting one in play does not
// grow the list.
RoutineScheduler::RoutineScheduler() { routines_.reserve(128); }

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (s->root) s->root.destroy();
}

RoutineScheduler& RoutineScheduler::Current() { return Engine::Get().routines(); }

RoutineHandle RoutineScheduler::Start(Component* host, Routine r) {
    ENG_CHECK(host && host->gameObject(), "StartCoroutine needs a host component on an object");
    ENG_CHECK(!host->IsDestroyPending(), "StartCoroutine on a destroyed component: the routine would never run");
    auto s = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    s->host = host;
    s->root = r.Release();
    // An empty Routine gives a handle that reads as finished.
    if (!s->root) return {};
    s->root.promise().state = s.get();
    s->leaf = s->root;
    // Waits in the first stretch are measured from these clocks, so they are refreshed even if
    // RunTimed has not yet run this frame.
    frame_ = static_cast<uint64_t>(Time::FrameCount());
    scaledTime_ = Time::TimeAsDouble();
    realTime_ = Time::RealtimeAsDouble();
    routines_.push_back(s);
    Resume(s.get());
    return RoutineHandle(s);
}

// Records the waiting frame as the leaf and turns a timed wait into an end time: 0.2 s begun at
// scaled time 3.0 is over at 3.2.
void RoutineScheduler::BeginWait(RoutineState* s, WaitKind k, double seconds, std::coroutine_handle<> h) {
    s->leaf = h;
    s->wait = k;
    s->sinceFrame = frame_;
    s->sinceFixedStep = fixedSteps_;
    if (k == WaitKind::ScaledTime) s->until = scaledTime_ + seconds;
    if (k == WaitKind::RealTime) s->until = realTime_ + seconds;
}

void RoutineScheduler::Resume(RoutineState* s) {
    // Saved and restored because a routine may start another, which nests one Resume in the other.
    RoutineState* prev = running_;
    running_ = s;
    s->wait = WaitKind::None;
    s->leaf.resume();
    running_ = prev;
    // A routine that threw ends here; the error goes to the log, the game goes on, unless
    // it was bad content: then the game stops as a bad scene file stops it.
    for (auto h = s->root; h;) {
        // A child's error reaches the root through the parent's await_resume unless caught there,
        // so only the root is asked.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const ContentError& e) {
                Debug::LogError(std::string("ROUTINE: ended by an error: ") + e.what());
                Application::Quit(2);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("ROUTINE: ended by an error: ") + e.what());
            }
            s->done = true;
        }
        break;
    }
    if (s->done) Finish(s);
}

// Destroys the frames but keeps the list entry, as a pass may be walking the list by index.
void RoutineScheduler::Finish(RoutineState* s) {
    s->done = true;
    if (s->root) {
        s->root.destroy();
        s->root = nullptr;
    }
    dirty_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
    if (auto s = h.Lock(); s && !s->done) {
        if (s.get() == running_) {
            // Stopping itself: it ends at its next wait.
            s->host = nullptr;
            return;
        }
        Finish(s.get());
    }
}

void RoutineScheduler::StopAll(Component* host) {
    for (auto& s : routines_)
        if (s->host == host && !s->done) {
            if (s.get() == running_)
                s->host = nullptr;
            else
                Finish(s.get());
        }
}

void RoutineScheduler::RunTimed(uint64_t frame, double scaledTime, double realTime) {
    frame_ = frame;
    scaledTime_ = scaledTime;
    realTime_ = realTime;
    // Routines started during this pass wait for a later frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->done) continue;
        if (!s->host) {
            Finish(s);
            continue;
        }
        if (s->sinceFrame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::Frame:
                ready = true;
                break;
            case WaitKind::ScaledTime:
                ready = scaledTime + kTimeEpsilon >= s->until;
                break;
            case WaitKind::RealTime:
                ready = realTime + kTimeEpsilon >= s->until;
                break;
            // Fixed-step waits are left to RunFixed.
            default:
                break;
        }
        if (ready) Resume(s);
    }
    Compact();
}

void RoutineScheduler::RunFixed(uint64_t fixedStepCount) {
    fixedSteps_ = fixedStepCount;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->done || s->wait != WaitKind::FixedStep) continue;
        if (!s->host) {
            Finish(s);
            continue;
        }
        // A wait begun at step count 5 resumes at 6: one begun during this pass records the
        // current count and fails the test.
        if (s->sinceFixedStep < fixedStepCount) Resume(s);
    }
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
    dirty_ = false;
}

}  // namespace eng
