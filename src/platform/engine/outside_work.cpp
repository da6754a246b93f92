/*
 * Waits in real time on a condition variable; Cancel sets a flag that is never cleared, so it ends
 * current and later waits alike.
 */
#include "platform/engine/outside_work.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace eng {

namespace {

class RealClock final : public OutsideWork {
  public:
    void Start() override {}
    void Done() override {}
    bool Wait(double seconds) override {
        std::unique_lock lock(mutex_);
        // The flag is tested before sleeping and after each wake-up, so a spurious wake-up does
        // not shorten the wait.
        cancelled_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return cancel_; });
        return !cancel_;
    }
    void TimedOut(double) override {}
    void Cancel() override {
        {
            // Setting the flag under the mutex keeps a waiter from missing the notification
            // between its test and its sleep.
            std::lock_guard lock(mutex_);
            cancel_ = true;
        }
        cancelled_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool cancel_ = false;
};

}  // namespace

std::shared_ptr<OutsideWork> RealClockWork() { return std::make_shared<RealClock>(); }

}  // namespace eng
