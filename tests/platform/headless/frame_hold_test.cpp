// The headless host's hold on its frames for work beyond the process: a boundary waits for
// work under way, a wait of the work passes on the virtual clock from the boundary after it
// was asked for (exactly, to the frame), work that waits holds nothing, and a cancelled line
// holds nothing either.
#include "platform/headless/frame_hold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The boundaries of frames 1, 2, 3 ... as the harness makes them (time added frame by frame).
class Boundaries {
  public:
    explicit Boundaries(eng::FrameHold& hold) : hold_(hold) {}
    // The next frame's boundary; returns its number.
    int Next() {
        now_ += kFrame;
        hold_.HoldAt(now_, nullptr);
        return ++frame_;
    }
    double now() const { return now_; }

  private:
    eng::FrameHold& hold_;
    double now_ = 0.0;
    int frame_ = 0;
};

}  // namespace

TEST(FrameHold, ABoundaryWaitsUntilTheWorkUnderWayIsDone) {
    eng::FrameHold hold;
    Boundaries frames(hold);
    const std::shared_ptr<eng::OutsideWork> work = hold.NewWork();
    std::atomic<bool> handedOver{false};
    work->Start();
    // The worker can only go on from a boundary (a wait of no time ends at the next one), so
    // a boundary that did not wait for it would return before it hands over.
    std::thread worker([&] {
        work->Wait(0.0);
        handedOver = true;
        work->Done();
    });
    frames.Next();
    EXPECT_TRUE(handedOver) << "the boundary returned while the work was under way";
    work->Cancel();  // ends the worker's wait should no boundary have
    worker.join();
    EXPECT_EQ(hold.linesHolding(), 0);
}

TEST(FrameHold, AWaitEndsAtTheFrameItsVirtualTimeReachesCountedFromTheBoundaryAfterIt) {
    struct Case {
        double seconds;
        int frame;  // the first boundary at or after the wait is frame 1 (at 1/60 s)
    };
    for (const Case c : {Case{0.5, 31}, Case{0.25, 16}, Case{2.0, 121}, Case{0.0, 1}}) {
        eng::FrameHold hold;
        Boundaries frames(hold);
        const std::shared_ptr<eng::OutsideWork> work = hold.NewWork();
        std::atomic<bool> woke{false};
        work->Start();
        std::thread worker([&] {
            work->Wait(c.seconds);
            woke = true;
            work->Done();
        });
        int endedAt = -1;
        for (int i = 0; i < 200 && endedAt < 0; ++i) {
            const int frame = frames.Next();
            if (woke) endedAt = frame;
        }
        work->Cancel();
        worker.join();
        EXPECT_EQ(endedAt, c.frame) << c.seconds << " s";
    }
}

TEST(FrameHold, WorkThatWaitsHoldsNothingAndTwoLinesKeepTheirOwnTimes) {
    eng::FrameHold hold;
    Boundaries frames(hold);
    const std::shared_ptr<eng::OutsideWork> a = hold.NewWork();
    const std::shared_ptr<eng::OutsideWork> b = hold.NewWork();
    std::atomic<int> aWoke{-1}, bWoke{-1};
    std::atomic<int> frameNow{0};
    a->Start();
    b->Start();
    std::thread ta([&] {
        a->Wait(0.1);  // frames 1 + 6
        aWoke = frameNow.load();
        a->Done();
    });
    std::thread tb([&] {
        b->Wait(1.0);  // frames 1 + 60
        bWoke = frameNow.load();
        b->Done();
    });
    for (int i = 1; i <= 80; ++i) {
        frameNow = i;
        EXPECT_EQ(frames.Next(), i);
    }
    a->Cancel();
    b->Cancel();
    ta.join();
    tb.join();
    EXPECT_EQ(aWoke, 7);
    EXPECT_EQ(bWoke, 61);
}

TEST(FrameHold, ACancelledLineEndsItsWaitAtOnceAndHoldsNoBoundary) {
    eng::FrameHold hold;
    Boundaries frames(hold);
    const std::shared_ptr<eng::OutsideWork> work = hold.NewWork();
    work->Start();
    std::atomic<bool> waited{true};
    std::thread worker([&] { waited = work->Wait(1000.0); });
    frames.Next();
    work->Cancel();
    worker.join();
    EXPECT_FALSE(waited);
    EXPECT_FALSE(work->Wait(0.0)) << "a later wait ends at once too";
    frames.Next();  // started, never done: a cancelled line holds nothing
    EXPECT_EQ(hold.linesHolding(), 0);
}

TEST(FrameHold, TheRealClocksWorkNeverHoldsAndItsTimeoutsTakeNoFurtherTime) {
    // What a window (and every backend but the headless one) hands its services.
    const std::shared_ptr<eng::OutsideWork> work = eng::RealClockWork();
    work->Start();
    work->TimedOut(1000.0);  // returns at once: the real clock spent that time already
    work->Cancel();
    EXPECT_FALSE(work->Wait(1000.0));
    work->Done();
}
