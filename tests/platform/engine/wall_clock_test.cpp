// The wall clock set to a moment for a run starts there and goes on with the run's real time
// (the virtual clock when headless), a whole second at a time.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using testing_support::EngineTest;

TEST_F(EngineTest, AClockStartedAtAMomentGoesOnWithTheRunsTime) {
    Step(30);  // half a second before the clock is set: it counts from the moment it is set
    engine().clock().StartAt(1798108200, &engine().time().realtime);
    EXPECT_EQ(eng::WallClock::NowUnixSeconds(), 1798108200);
    Step(59);
    EXPECT_EQ(eng::WallClock::NowUnixSeconds(), 1798108200) << "59 frames are less than a second";
    Step(1);
    EXPECT_EQ(eng::WallClock::NowUnixSeconds(), 1798108201);
    harness->RunSeconds(3600.0);
    EXPECT_EQ(eng::WallClock::NowUnixSeconds(), 1798108200 + 3601);
    engine().clock().Advance(86400);
    EXPECT_EQ(eng::WallClock::NowUnixSeconds(), 1798108200 + 3601 + 86400) << "a shift adds to it";
}
