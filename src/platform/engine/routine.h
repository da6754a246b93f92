// Timed routines: C++20 coroutines hosted by a component.
//
//   eng::Routine IEWait() { co_await eng::WaitForSeconds(0.2f); DoThing(); }
//   StartCoroutine(IEWait());
//
// A routine runs synchronously up to its first wait when started. Waits resume in the
// "timed routines" phase of the frame (after Update), never in the frame they began, so
// a wait of 0 s still passes one frame. A routine ends silently when its host component's
// object is deactivated or destroyed, or when it is stopped.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/engine/block_pool.h"

namespace eng {

class Component;
struct RoutineState;

enum class WaitKind : uint8_t { None, ScaledTime, RealTime, Frame, FixedStep, Child };

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;         // the scheduled entry this frame belongs to
        std::coroutine_handle<> continuation;  // parent awaiting this one as a child
        std::exception_ptr error;

        // Routine frames come from the block pool: starting a routine in a frame (a delayed
        // call, a tween's wait) does not go to the heap.
        static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* p, size_t bytes) noexcept { BlockPool::Free(p, bytes); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a child: the parent resumes when the child ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(std::coroutine_handle<> parent);
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

  private:
    Handle h_;
};

// One wait; co_await one of the factory results below.
struct WaitAwaiter {
    WaitKind kind = WaitKind::Frame;
    double seconds = 0.0;  // of scaled or real time, by kind
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitForSeconds(double s) { return {WaitKind::ScaledTime, s}; }
inline WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::RealTime, s}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0.0}; }
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedStep, 0.0}; }

// Identifies a started routine so that it can be stopped; reads as finished once done.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineState> Lock() const { return s_.lock(); }

  private:
    std::weak_ptr<RoutineState> s_;
};

}  // namespace eng
