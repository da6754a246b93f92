// Runs the timed routines of every component: resumes each one when its wait is over.
#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace eng {

class Component;

struct RoutineState {
    Component* host = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // innermost frame to resume
    WaitKind wait = WaitKind::None;
    double until = 0.0;           // clock value (seconds) at which a timed wait is over
    uint64_t sinceFrame = 0;      // frame in which the wait began
    uint64_t sinceFixedStep = 0;  // fixed-step count when a physics-step wait began
    bool done = false;
};

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    static RoutineScheduler& Current();

    RoutineHandle Start(Component* host, Routine r);
    void Stop(const RoutineHandle& h);
    void StopAll(Component* host);

    // Resumes routines waiting on time or a frame (after Update).
    void RunTimed(uint64_t frame, double scaledTime, double realTime);
    // Resumes routines waiting for the physics step that just ran.
    void RunFixed(uint64_t fixedStepCount);
    size_t Count() const { return routines_.size(); }

    // Called by awaiters while a routine is running.
    static RoutineState* Running() { return running_; }
    void BeginWait(RoutineState* s, WaitKind k, double seconds, std::coroutine_handle<> h);

  private:
    void Resume(RoutineState* s);
    void Finish(RoutineState* s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    static inline RoutineState* running_ = nullptr;
    uint64_t frame_ = 0;
    uint64_t fixedSteps_ = 0;
    double scaledTime_ = 0.0;  // seconds of scaled game time, as of this frame
    double realTime_ = 0.0;    // seconds of real time, as of this frame
    bool dirty_ = false;
};

}  // namespace eng
