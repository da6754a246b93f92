/*
 * Checks that a job given to a render thread runs once for each kick, on a thread of its own,
 * without two runs overlapping. Each test wraps a lambda in a thread object, starts runs with
 * Kick, and reads what the lambda wrote only after Wait or the destructor has joined the last run.
 */
#include "platform/sdl/render_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(RenderThreadTest, EachKickRunsTheJobOnceOnItsOwnThreadInOrder) {
    std::vector<int> seen;
    int next = 0;
    std::thread::id where;
    eng::RenderThread rt([&] {
        where = std::this_thread::get_id();
        seen.push_back(next);
    });
    for (int i = 0; i < 5; ++i) {
        next = i;  // handed over between runs: Kick waits for the previous run first
        rt.Kick();
        rt.Wait();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rt.runs(), 5u);
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(RenderThreadTest, KickWaitsForTheFrameInFlight) {
    std::atomic<int> running{0}, overlaps{0};
    eng::RenderThread rt([&] {
        // fetch_add returns the value before the addition: 0 means no other run is active, while a
        // run entering during another's sleep would see 1 and be counted.
        if (running.fetch_add(1) != 0) ++overlaps;
        std::this_thread::sleep_for(5ms);  // a slow frame
        running.fetch_sub(1);
    });
    for (int i = 0; i < 4; ++i) rt.Kick();  // no Wait between: each Kick must wait itself
    rt.Wait();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(rt.runs(), 4u);
    EXPECT_FALSE(rt.busy());
}

TEST(RenderThreadTest, StoppingLetsTheRunInHandFinish) {
    // Declared outside the block so that it outlives the thread that writes it.
    std::atomic<bool> finished{false};
    {
        eng::RenderThread rt([&] {
            std::this_thread::sleep_for(10ms);
            finished = true;
        });
        rt.Kick();
    }
    EXPECT_TRUE(finished.load());
}

TEST(RenderThreadTest, WaitWithNothingInFlightReturnsAtOnce) {
    eng::RenderThread rt([] {});
    EXPECT_EQ(rt.Wait(), 0.0);
    EXPECT_FALSE(rt.busy());
}

}  // namespace
