// The rating prompt: the count, the day between prompts, the store-review prompt once and
// this dialog after it, its three answers, the lobby's rate button and a clock set back.
#include "services/rate_me_dialog.h"

#include <gtest/gtest.h>

#include "economy/player_pref_x.h"
#include "support/prompt_fixture.h"

using namespace tarvex;
using prompts_testing::kChristmasEve1030;
using prompts_testing::kFrame;
using prompts_testing::PromptTest;

namespace {

// Visibility is judged by the container, not by the root: the component on the root goes on
// answering calls while the dialog is closed.
constexpr const char* kContainer = "RateMeDialog/Container";
constexpr const char* kRate = "RateMeDialog/Container/Panel/btnRate";
constexpr const char* kNotNow = "RateMeDialog/Container/Panel/btnNotNow";
constexpr const char* kNever = "RateMeDialog/Container/Panel/btnNever";

class RateMeTest : public PromptTest {
  protected:
    void SetUp() override {
        PromptTest::SetUp();
        // The analytics service comes up before the dialog, so that the events counted by the
        // tests are really sent.
        ServiceReady();
        dialog = Create("RateMeDialog")->GetComponent<RateMeDialog>();
        ASSERT_EQ(RateMeDialog::Instance, dialog);
    }
    // The end screen's call for a won level, at `now`, and the second after it. A store-review
    // sheet that comes up is answered "Not now", as it lies over everything.
    void WinAt(int64_t now) {
        // Two clocks are at work: the pinned wall clock stays at `now`, while the one-second delay
        // runs in frames. The stored time of a prompt is therefore exactly `now`.
        engine().clock().Pin(now);
        RateMeDialog::Instance->CheckShowRateDialog(true, 5, 1.0f);
        // The extra frame carries the run past the end of the delay, so that the check has
        // happened when this returns.
        RunSeconds(1.0 + kFrame);
        if (review->sheet()) Click("ReviewSheet/Panel/btnNotNow");
    }
    // Closes a shown dialog the way a player who does not answer would not: not now.
    void Dismiss() {
        Click(kNotNow);
        // The dialog needs a while to close after the tap; without this wait the container could
        // still be active when a test looks at it.
        RunSeconds(0.6);
    }
    // Names must match in full here, unlike CountLines, which accepts a prefix.
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : EventNames()) n += e == event;
        return n;
    }
    static int64_t LastShown() { return PlayerPrefX::GetLong(RateMeDialog::LAST_TIME_SHOW_RATE, 0); }

    RateMeDialog* dialog = nullptr;
};

TEST_F(RateMeTest, TheFirstWinRequestsTheStoreReviewPromptOneSecondLater) {
    engine().clock().Pin(kChristmasEve1030);
    dialog->CheckShowRateDialog(true, 5, 1.0f);
    RunSeconds(1.0 - kFrame);
    EXPECT_EQ(review->sheet(), nullptr) << "the prompt waits a second";
    RunSeconds(2 * kFrame);
    ASSERT_NE(review->sheet(), nullptr) << "the store-review sheet is up";
    EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::IS_SHOWED_NATIVE_RATE, 0), 1);
    EXPECT_EQ(LastShown(), kChristmasEve1030);
    EXPECT_EQ(Count("rate_me_native_show"), 1);
    EXPECT_EQ(CountLines("vanlog RateMeDialog Call Native Review"), 1);
    EXPECT_FALSE(Shown(kContainer)) << "the own dialog does not appear";
    ASSERT_EQ(review->Requests().size(), 1u);
    EXPECT_EQ(review->Requests()[0].requestedAt, kChristmasEve1030);
}

TEST_F(RateMeTest, ACheckWhoseScreenWasLeftOpensNoPromptAndTheNextScreensCheckDoes) {
    engine().clock().Pin(kChristmasEve1030);
    eng::GameObject* endScreen = eng::GameObject::Create("EndScreen");
    dialog->CheckShowRateDialog(true, 5, 1.0f, endScreen);
    RunSeconds(0.5);
    eng::Destroy(endScreen);  // Next: the game scene is loaded again, the next run begins
    RunSeconds(1.0);
    EXPECT_EQ(review->sheet(), nullptr) << "no prompt over the run";
    EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::IS_SHOWED_NATIVE_RATE, 0), 0) << "the prompt is still due";
    EXPECT_EQ(Count("rate_me_native_show"), 0);
    // A screen hidden meanwhile has been left too.
    eng::GameObject* hidden = eng::GameObject::Create("HiddenScreen");
    dialog->CheckShowRateDialog(true, 5, 1.0f, hidden);
    hidden->SetActive(false);
    RunSeconds(1.5);
    EXPECT_EQ(review->sheet(), nullptr);
    // The next end screen, still up a second later, shows it.
    eng::GameObject* next = eng::GameObject::Create("NextEndScreen");
    dialog->CheckShowRateDialog(true, 5, 1.0f, next);
    RunSeconds(1.0 + kFrame);
    EXPECT_NE(review->sheet(), nullptr);
    EXPECT_EQ(Count("rate_me_native_show"), 1);
}

// Seconds after the first prompt, and whether the next win shows the own dialog.
struct PeriodCase {
    const char* name;
    int64_t after;
    bool shows;
};

// For each row the first win uses up the store's prompt and stores the time; the second win,
// `after` seconds later, is the one under test.
class RatePeriodTest : public RateMeTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(RatePeriodTest, TheOwnDialogNeedsMoreThanADay) {
    const PeriodCase& c = GetParam();
    WinAt(kChristmasEve1030);
    const int64_t later = kChristmasEve1030 + c.after;
    WinAt(later);
    EXPECT_EQ(Shown(kContainer), c.shows);
    EXPECT_EQ(CountLines("vanlog RateMeDialog Show Rate Me Dialog"), c.shows ? 1 : 0);
    // A refused prompt must leave the stored time alone. If it moved, a player who wins every day
    // would keep pushing the next prompt away.
    EXPECT_EQ(LastShown(), c.shows ? later : kChristmasEve1030);
    EXPECT_EQ(review->Requests().size(), 1u) << "the store-review prompt is asked for once only";
    EXPECT_EQ(Count("rate_me_native_show"), 1);
}

// The limit is strict: 86400 s after the last prompt is still too early, 86401 s is enough.
INSTANTIATE_TEST_SUITE_P(Period, RatePeriodTest,
                         ::testing::Values(PeriodCase{"AnHourLater", 3600, false},
                                           PeriodCase{"ExactlyADayLater", 86400, false},
                                           PeriodCase{"ADayAndASecondLater", 86401, true},
                                           PeriodCase{"AWeekLater", 7 * 86400, true}),
                         [](const ::testing::TestParamInfo<PeriodCase>& i) { return std::string(i.param.name); });

TEST_F(RateMeTest, NotNowClosesAndTheNextPromptCountsFromTheMomentItWasShown) {
    WinAt(kChristmasEve1030);
    const int64_t shownAt = kChristmasEve1030 + 86401;
    WinAt(shownAt);
    ASSERT_TRUE(Shown(kContainer));
    engine().clock().Pin(shownAt + 500);  // the player waits before answering
    Dismiss();
    EXPECT_FALSE(Shown(kContainer));
    EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::IS_NEVER_SHOW_RATE, 0), 0);
    WinAt(shownAt + 86400);
    EXPECT_FALSE(Shown(kContainer));
    WinAt(shownAt + 86401);
    EXPECT_TRUE(Shown(kContainer));
}

TEST_F(RateMeTest, NeverEndsThePromptsForGood) {
    WinAt(kChristmasEve1030);
    WinAt(kChristmasEve1030 + 86401);
    Click(kNever);
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(kContainer));
    EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::IS_NEVER_SHOW_RATE, 0), 1);
    EXPECT_EQ(Count("rate_me_click"), 0);
    EXPECT_TRUE(urls().empty());
    WinAt(kChristmasEve1030 + 10 * 86400);
    EXPECT_FALSE(Shown(kContainer));
    EXPECT_EQ(LastShown(), kChristmasEve1030 + 86401);
}

TEST_F(RateMeTest, RateLogsTheClickBeforeTheStorePageOpensAndEndsThePrompts) {
    WinAt(kChristmasEve1030);
    WinAt(kChristmasEve1030 + 86401);
    size_t eventsWhenOpened = 0;
    const size_t urlsBefore = urls().size();
    Click(kRate);
    ASSERT_EQ(urls().size(), urlsBefore + 1);
    EXPECT_EQ(urls().back(), "market://details?id=com.tarvex.ringrunner");
    // The headless backend logs the URL as it opens it: the click was logged before that.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("URL: market://", 0) == 0) break;
        if (lines[i].rfind("VanLogEvent: rate_me_click", 0) == 0) eventsWhenOpened = 1;
    }
    EXPECT_EQ(eventsWhenOpened, 1u) << "rate_me_click is logged before the store page opens";
    EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::IS_NEVER_SHOW_RATE, 0), 1);
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(kContainer));
    WinAt(kChristmasEve1030 + 10 * 86400);
    EXPECT_FALSE(Shown(kContainer));
}

TEST_F(RateMeTest, TheLobbysRateButtonOpensTheStoreAndLeavesThePromptsOn) {
    dialog->RateMeInStore();  // what the lobby's rate button calls
    EXPECT_EQ(Count("rate_me_click"), 1);
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::IS_NEVER_SHOW_RATE, 0), 0);
    WinAt(kChristmasEve1030);
    EXPECT_EQ(Count("rate_me_native_show"), 1) << "the prompts go on";
}

TEST_F(RateMeTest, WithoutAWinOnlyTheRequestThatReachesTheCountSchedulesACheck) {
    engine().clock().Pin(kChristmasEve1030);
    for (int i = 1; i <= 6; ++i) {
        dialog->CheckShowRateDialog(false, 3, 1.0f);
        RunSeconds(1.0 + kFrame);
        EXPECT_EQ(eng::StoredSettings::GetInt(RateMeDialog::COUNT_GAME_PLAY, 0), i);
        EXPECT_EQ(review->Requests().size(), i >= 3 ? 1u : 0u) << "after request " << i;
    }
}

TEST_F(RateMeTest, ATimeStampInTheFutureHoldsThePromptsUntilTheClockPassesItByADay) {
    // The device clock was set back: the last prompt seems to lie ten days ahead.
    const int64_t future = kChristmasEve1030 + 10 * 86400;
    PlayerPrefX::SetLong(RateMeDialog::LAST_TIME_SHOW_RATE, future);
    // The time since the stored stamp is negative at this win (-864000 s), 0 at the next and 86400
    // s at the third, none of them more than a day. At 86401 s the prompt comes, and it is the
    // store's, as that one has not been used yet.
    WinAt(kChristmasEve1030);
    WinAt(future);
    WinAt(future + 86400);
    EXPECT_TRUE(review->Requests().empty());
    EXPECT_EQ(Count("rate_me_native_show"), 0);
    WinAt(future + 86401);
    EXPECT_EQ(review->Requests().size(), 1u);
    EXPECT_EQ(LastShown(), future + 86401);
}

TEST_F(RateMeTest, ALaterDialogDestroysItsOwnObjectAndTheFirstKeepsServing) {
    eng::Ref<eng::GameObject> second = Create("RateMeDialog");
    Step();
    // The reference turns false once its object is destroyed, which shows that the second dialog
    // removed itself. The win that follows goes through `Instance` and has to be served by the
    // first.
    EXPECT_FALSE(second);
    EXPECT_EQ(RateMeDialog::Instance, dialog);
    WinAt(kChristmasEve1030);
    EXPECT_EQ(review->Requests().size(), 1u);
}

}  // namespace
