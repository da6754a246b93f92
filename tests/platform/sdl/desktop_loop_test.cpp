// The desktop loop's limits and its frame figures: a wall-time limit ends a run whose window
// never has the focus (where --seconds stands still), the per-frame figures are kept only in
// the room a measurement made for them, and no frame waits for the network.
#include "platform/sdl/desktop_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "platform/local/local_analytics.h"
#include "platform/sdl/gui_fixture.h"
#include "support/test_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

class DesktopLoopTest : public testing_support::WindowTest {
  protected:
    void Push(const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
    SDL_Event FocusEvent(Uint8 which) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = which;
        return e;
    }
    // The window in the background, as a run whose window another one covers.
    void LoseFocus() {
        Push(FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        engine().Frame(1.0 / 60.0);
        Push(FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        engine().Frame(1.0 / 60.0);
        ASSERT_TRUE(engine().applicationPaused());
    }
};

TEST_F(DesktopLoopTest, AWallTimeLimitEndsARunWhoseWindowNeverHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(LoseFocus());
    const double realtime = engine().time().realtime;
    eng::DesktopLoopOptions lo;
    lo.seconds = 0.2;      // play time: stands still in the background
    lo.wallSeconds = 0.6;  // wall time: runs on
    lo.frames = 40;        // a paused frame waits up to 0.1 s: ends a broken loop after some 4 s
    const auto start = Clock::now();
    eng::RunDesktopLoop(engine(), sdl(), lo);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(engine().applicationPaused());
    EXPECT_EQ(engine().time().realtime, realtime) << "no play time passed";
    EXPECT_GE(took, 0.6);
    EXPECT_LT(took, 0.6 + 0.3) << "the run ends at the wall-time limit";
}

TEST_F(DesktopLoopTest, AWallTimeLimitAlsoEndsAFocusedRun) {
    eng::DesktopLoopOptions lo;
    lo.wallSeconds = 0.3;
    lo.frames = 600;  // some 10 s at 60 a second, far beyond the limit
    const auto start = Clock::now();
    eng::RunDesktopLoop(engine(), sdl(), lo);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(took, 0.3);
    EXPECT_LT(took, 0.3 + 0.3);
    EXPECT_FALSE(engine().applicationPaused());
}

TEST_F(DesktopLoopTest, WithoutRoomMadeForThemNoFrameFiguresAreKept) {
    eng::FrameStats stats;  // no measurement asked for
    eng::DesktopLoopOptions lo;
    lo.frames = 20;
    lo.paced = false;
    eng::RunDesktopLoop(engine(), sdl(), lo, &stats);
    EXPECT_EQ(stats.frameSeconds.size(), 0u);
    EXPECT_EQ(stats.threadCpuSeconds.size(), 0u);
    EXPECT_EQ(stats.renderCpuSeconds.size(), 0u);
    EXPECT_EQ(stats.frameSeconds.values().capacity(), 0u) << "no room taken either";
    EXPECT_EQ(stats.measuredFrames, 0);
}

TEST_F(DesktopLoopTest, TheFrameFiguresStayInTheRoomMadeForThem) {
    eng::FrameStats stats;
    stats.Reserve(8);
    const double* frameBuffer = stats.frameSeconds.values().data();
    const double* renderBuffer = stats.renderCpuSeconds.values().data();
    eng::DesktopLoopOptions lo;
    lo.frames = 30;
    lo.paced = false;
    eng::RunDesktopLoop(engine(), sdl(), lo, &stats);
    EXPECT_EQ(stats.measuredFrames, 30);
    EXPECT_EQ(stats.frameSeconds.size(), 8u);
    EXPECT_EQ(stats.threadCpuSeconds.size(), 8u);
    EXPECT_EQ(stats.frameSeconds.leftOut(), 22u);
    EXPECT_LE(stats.renderCpuSeconds.size(), 8u);
    EXPECT_GT(stats.renderCpuSeconds.size(), 0u) << "the render thread's figures are kept too";
    EXPECT_EQ(stats.frameSeconds.values().data(), frameBuffer) << "never moved to a larger buffer";
    EXPECT_EQ(stats.renderCpuSeconds.values().data(), renderBuffer);
    EXPECT_EQ(stats.frameSeconds.values().capacity(), 8u);
}

TEST_F(DesktopLoopTest, NoFrameWaitsForTheNetwork) {
    testing_support::TestHttpServer server;
    server.server.Get("/c", [&](const httplib::Request&, httplib::Response& res) {
        server.Arrive();
        res.set_content(R"({"inter_period": 9})", "application/json");
    });
    server.Shut();  // the answer is held until the loop has run
    testing_support::TempDir data;
    eng::local::LocalAnalyticsOptions o;
    o.dataDir = data.str();
    o.remoteConfigSource = server.Url("/c");
    o.sourceLimits.readTimeout = 5.0;  // a frame that waited would wait this long, then find the failure
    auto service = std::make_shared<eng::local::LocalAnalytics>(o);
    service->UseClockOf(sdl());  // as the window's run wires it
    std::mutex mutex;
    int handedOver = 0;
    service->SetMainThreadExecutor([&](eng::AnalyticsService::Continuation) {
        std::lock_guard lock(mutex);
        ++handedOver;
    });
    service->FetchAsync(0, nullptr);
    ASSERT_TRUE(server.WaitArrived(1, 10.0)) << "the request is in flight";
    eng::DesktopLoopOptions lo;
    lo.frames = 30;
    lo.paced = false;
    const auto start = Clock::now();
    eng::RunDesktopLoop(engine(), sdl(), lo);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(handedOver, 0) << "a frame waited for the answer";
    }
    EXPECT_LT(took, 5.0) << "the frames ran while the server held the answer";
    server.Open();
    EXPECT_TRUE(service->WaitFetchesDone(10.0));
    service->Shutdown(1.0);
}

}  // namespace
