// The daily countdown: derived from the stored last-play moment when enabled, one tick per
// second of game time, the next-day callback, and the clock text.
#include "util/daily_timer.h"

#include <gtest/gtest.h>

#include "economy/player_pref_x.h"
#include "support/engine_fixture.h"

using namespace tarvex;
using testing_support::EngineTest;

namespace {

constexpr int64_t kNow = 1798108200;  // Unix seconds

struct ClockTextCase {
    int32_t seconds;
    const char* text;
};

}  // namespace

class ClockTextTable : public ::testing::TestWithParam<ClockTextCase> {};

TEST_P(ClockTextTable, HoursMinutesSecondsOfTwoDigitsAtLeast) {
    EXPECT_EQ(DailyTimer::ConvertToTimeString(GetParam().seconds), GetParam().text);
}

// Hours do not wrap at 24: 86499 is 24 x 3600 + 99, which gives 24 : 01 : 39, and 360000 / 3600
// gives a third hour digit.
INSTANTIATE_TEST_SUITE_P(Table, ClockTextTable,
                         ::testing::Values(ClockTextCase{0, "00 : 00 : 00"}, ClockTextCase{59, "00 : 00 : 59"},
                                           ClockTextCase{3661, "01 : 01 : 01"}, ClockTextCase{86399, "23 : 59 : 59"},
                                           ClockTextCase{86499, "24 : 01 : 39"},
                                           ClockTextCase{360000, "100 : 00 : 00"}));

class DailyTimerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Pinning fixes the wall clock, so differences from the stored moment are exact. Game time
        // still advances with RunSeconds.
        engine().clock().Pin(kNow);
    }
    // A timer on a new object, its callbacks recording; enabled as it is created.
    DailyTimer* MakeTimer(bool canEdit, const std::optional<int64_t>& storedMoment) {
        // Stored before the timer is enabled, because enabling reads it. Without a value the key
        // is left unset, which is the first-use case.
        if (storedMoment) PlayerPrefX::SetLong(DailyTimer::LAST_PLAY_TIME_KEY, *storedMoment);
        auto* go = eng::GameObject::Create("Timer");
        // The object is inactive while the component is added and set up, so enabling happens only
        // once the flag and the callbacks are in place. Otherwise a next-day call made on enabling
        // would be missed.
        go->SetActive(false);
        DailyTimer* t = go->AddComponent<DailyTimer>();
        t->isCanEditLastTimePlay = canEdit;
        t->SetCallbacksUpdateTime([this](const std::string& s) { ticks.push_back(s); }, [this] { ++nextDays; });
        go->SetActive(true);
        return t;
    }
    std::vector<std::string> ticks;
    int nextDays = 0;
};

TEST_F(DailyTimerTest, AFirstEnableStoresNowAndTheFirstTickShowsOneSecondLessThanADay) {
    DailyTimer* t = MakeTimer(false, std::nullopt);
    EXPECT_EQ(PlayerPrefX::GetLong(DailyTimer::LAST_PLAY_TIME_KEY), kNow) << "written even without editing rights";
    EXPECT_EQ(t->currentTime, 86400);
    // Slightly more than one second, so that the tick at one second falls inside the run.
    harness->RunSeconds(1.05);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0], "23 : 59 : 59");
    EXPECT_EQ(nextDays, 0);
}

TEST_F(DailyTimerTest, ADayAndAnHourLaterMovesTheMomentByExactlyOneDay) {
    const int64_t stored = kNow - (86400 + 3600);
    DailyTimer* t = MakeTimer(true, stored);
    // 90000 s have passed, which is one day and 3600 s, leaving 86400 - 3600 = 82800 s. The moment
    // moves by a whole day and not to the present, so the spare hour still counts.
    EXPECT_EQ(t->currentTime, 23 * 3600);
    EXPECT_EQ(PlayerPrefX::GetLong(DailyTimer::LAST_PLAY_TIME_KEY), stored + 86400);
    EXPECT_EQ(nextDays, 1);
}

TEST_F(DailyTimerTest, WithoutEditingRightsTheStoredMomentStays) {
    const int64_t stored = kNow - (86400 + 3600);
    MakeTimer(false, stored);
    EXPECT_EQ(PlayerPrefX::GetLong(DailyTimer::LAST_PLAY_TIME_KEY), stored);
    // The flag only guards the stored moment; the next-day callback runs either way, and already
    // on enabling, since no frame has been stepped.
    EXPECT_EQ(nextDays, 1);
}

TEST_F(DailyTimerTest, AClockSetBackGivesMoreThanADayToGo) {
    // The stored moment lies 100 s ahead, so the elapsed time is -100 and 86500 s remain. The
    // first tick then shows 86499.
    DailyTimer* t = MakeTimer(true, kNow + 100);
    EXPECT_EQ(t->currentTime, 86400 + 100);
    EXPECT_EQ(nextDays, 0);
    harness->RunSeconds(1.05);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0], "24 : 01 : 39");
}

TEST_F(DailyTimerTest, OneTickPerSecondOfGameTimeAndTheNextDayWhenItRunsOut) {
    DailyTimer* t = MakeTimer(true, kNow - (86400 - 2));
    EXPECT_EQ(t->currentTime, 2);
    harness->RunSeconds(3.05);
    // The count goes 2, 1, 0. Reaching 0 starts a new day of 86400, so the third tick shows one
    // second less than that.
    EXPECT_EQ(ticks, (std::vector<std::string>{"00 : 00 : 01", "00 : 00 : 00", "23 : 59 : 59"}));
    EXPECT_EQ(nextDays, 1);
    EXPECT_EQ(PlayerPrefX::GetLong(DailyTimer::LAST_PLAY_TIME_KEY), kNow) << "the new day starts now";
}

TEST_F(DailyTimerTest, ThePausedGameTimeStopsTheCountdown) {
    MakeTimer(false, kNow);
    eng::Time::SetTimeScale(0.0f);
    harness->RunSeconds(5.0);
    EXPECT_TRUE(ticks.empty());
    // The scale is set back so that the same timer can be seen to go on. The single tick
    // afterwards shows that the five paused seconds are not made up.
    eng::Time::SetTimeScale(1.0f);
    harness->RunSeconds(1.05);
    EXPECT_EQ(ticks.size(), 1u);
}
