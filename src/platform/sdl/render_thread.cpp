/*
 * Hands a job to a worker thread through one flag, pending_, guarded by the mutex: Kick sets it
 * and signals wake_, Loop runs the job, clears it and signals done_.
 */
#include "platform/sdl/render_thread.h"

#include <chrono>

namespace eng {

// Members initialise in declaration order and thread_ comes last, so the mutex, conditions and
// flags exist before Loop starts.
RenderThread::RenderThread(std::function<void()> job) : job_(std::move(job)), thread_([this] { Loop(); }) {}

RenderThread::~RenderThread() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !pending_; });
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RenderThread::Kick() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !pending_; });
        pending_ = true;
    }
    wake_.notify_one();
}

double RenderThread::Wait() {
    std::unique_lock lock(mutex_);
    if (!pending_) return 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    done_.wait(lock, [this] { return !pending_; });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool RenderThread::busy() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

unsigned long RenderThread::runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

void RenderThread::Loop() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_) return;  // stopping
        }
        // Runs unlocked, so busy and runs can answer meanwhile; pending_ stays true until the job
        // returns.
        job_();
        {
            std::lock_guard lock(mutex_);
            pending_ = false;
            ++runs_;
        }
        // Kick, Wait and the destructor all wait on done_.
        done_.notify_all();
    }
}

}  // namespace eng
