#include "platform/headless/frame_hold.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine_context.h"

namespace eng {

struct FrameHold::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Line*> lines;
    bool holding = false;  // the main thread is at a boundary
    double now = 0.0;      // the time of the boundary held, or of the last one
};

// One service thread's work. Everything below is guarded by the state's mutex.
class FrameHold::Line final : public OutsideWork {
  public:
    explicit Line(std::shared_ptr<State> state) : state_(std::move(state)) {
        std::lock_guard lock(state_->mutex);
        state_->lines.push_back(this);
    }
    ~Line() override {
        std::lock_guard lock(state_->mutex);
        std::erase(state_->lines, this);
        state_->changed.notify_all();
    }

    void Start() override {
        std::lock_guard lock(state_->mutex);
        ++busy_;
    }
    void Done() override {
        std::lock_guard lock(state_->mutex);
        if (busy_ > 0) --busy_;
        state_->changed.notify_all();
    }
    bool Wait(double seconds) override {
        std::unique_lock lock(state_->mutex);
        if (cancelled_) return false;
        waiting_ = true;
        placed_ = false;
        length_ = std::max(0.0, seconds);
        if (state_->holding) Place(state_->now);  // this boundary is the first at or after the call
        state_->changed.notify_all();
        state_->changed.wait(lock, [&] { return !waiting_ || cancelled_; });
        waiting_ = false;
        return !cancelled_;
    }
    void TimedOut(double seconds) override { Wait(seconds); }
    void Cancel() override {
        std::lock_guard lock(state_->mutex);
        cancelled_ = true;
        state_->changed.notify_all();
    }

    // At the boundary `now`: places a wait asked for since the last one, and wakes a wait
    // that is due (true when it did).
    bool Tick(double now) {
        if (!waiting_) return false;
        if (!placed_) Place(now);
        if (due_ > now + 1e-9) return false;
        waiting_ = false;
        return true;
    }
    bool Holds() const { return busy_ > 0 && !waiting_ && !cancelled_; }

  private:
    void Place(double now) {
        due_ = now + length_;
        placed_ = true;
    }

    std::shared_ptr<State> state_;
    int busy_ = 0;          // pieces started and not done
    bool waiting_ = false;  // in Wait
    bool placed_ = false;   // the wait's end is known
    double length_ = 0.0;   // seconds the wait lasts
    double due_ = 0.0;      // the boundary time that ends it
    bool cancelled_ = false;
};

FrameHold::FrameHold() : state_(std::make_shared<State>()) {}

FrameHold::~FrameHold() {
    std::lock_guard lock(state_->mutex);
    state_->holding = false;
}

std::shared_ptr<OutsideWork> FrameHold::NewWork() { return std::make_shared<Line>(state_); }

void FrameHold::HoldAt(double now, Engine* engine) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.holding = true;
    s.now = now;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLongestHold);
    bool gaveUp = false;
    for (;;) {
        bool woke = false;
        for (Line* line : s.lines) woke = line->Tick(now) || woke;
        if (woke) s.changed.notify_all();
        if (std::none_of(s.lines.begin(), s.lines.end(), [](const Line* l) { return l->Holds(); })) break;
        if (s.changed.wait_until(lock, until) == std::cv_status::timeout &&
            std::any_of(s.lines.begin(), s.lines.end(), [](const Line* l) { return l->Holds(); })) {
            gaveUp = true;
            break;
        }
    }
    s.holding = false;
    lock.unlock();
    if (gaveUp && engine)
        engine->log().Write(LogLevel::Warning, "NET: a request beyond the game is still under way after " +
                                                   std::to_string(static_cast<int>(kLongestHold)) +
                                                   " s of real time; the frames go on without it");
}

int FrameHold::linesHolding() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(
        std::count_if(state_->lines.begin(), state_->lines.end(), [](const Line* l) { return l->Holds(); }));
}

}  // namespace eng
