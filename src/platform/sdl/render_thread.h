// RenderThread: a thread of its own for the second half of each frame (GL submission and the
// buffer swap), so the game's thread can simulate frame N+1 while frame N is drawn. It runs
// one job, set once, each time it is kicked. At most one frame is in flight: Kick waits for
// the previous run to finish first, so the game is never more than one frame ahead of the
// screen, and everything the job reads may be handed over between runs without locks.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class RenderThread {
  public:
    explicit RenderThread(std::function<void()> job);
    // Lets a run in progress finish, then stops the thread.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Waits for the previous run, then starts the job once more.
    void Kick();
    // Blocks until no run is in progress; returns the seconds spent waiting.
    double Wait();
    bool busy() const;
    // Runs so far that have finished.
    unsigned long runs() const;

  private:
    void Loop();

    std::function<void()> job_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool pending_ = false, stop_ = false;
    unsigned long runs_ = 0;
    std::thread thread_;
};

}  // namespace eng
