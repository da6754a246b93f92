// FrameHold: the headless host's record of its services' work beyond the process, and the
// virtual clock's terms for it. At every frame boundary (HoldAt) it waits, in real time, until
// no work is under way, so a request asked for in one frame is done and handed over before
// the next begins: an http(s) document lands at the same frame as a file, every run. A wait of
// the work (a back-off, the time a timeout ran) passes on the virtual clock: it counts from
// the first boundary at or after it was asked for, and the boundary whose time reaches its end
// wakes it and holds again until the work is done or waits once more. Work that is waiting
// holds nothing. A boundary waits at most kLongestHold of real time (the requests' own
// timeouts end them well before), then says so in the log and goes on.
#pragma once

#include <memory>

#include "platform/engine/outside_work.h"

namespace eng {

class Engine;

class FrameHold {
  public:
    FrameHold();
    ~FrameHold();
    FrameHold(const FrameHold&) = delete;
    FrameHold& operator=(const FrameHold&) = delete;

    // A new line for one service's work (one thread of it); it may outlive the hold.
    std::shared_ptr<OutsideWork> NewWork();
    // The frame boundary at `now` seconds of the virtual clock's real time (main thread).
    void HoldAt(double now, Engine* engine);
    // Lines with work under way that is not waiting (for tests).
    int linesHolding() const;

    static constexpr double kLongestHold = 30.0;  // seconds of real time one boundary may wait

  private:
    struct State;
    class Line;
    std::shared_ptr<State> state_;
};

}  // namespace eng
