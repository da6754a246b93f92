// The event catalogue: each operation's event name and keys in order, the enumerations by
// name, "days" from the first-play moment and "reason" from the device's reachability.
#include <gtest/gtest.h>

#include "economy/player_pref_x.h"
#include "services/service_fixture.h"
#include "services/tracker/game_event_tracker.h"
#include "util/date_time_play_game.h"

using namespace tarvex;
using namespace tarvex::VantroEventTracker;
using testing_support::kChristmasEve;
using testing_support::ServiceTest;

namespace {

// One call on a tracker and the event it must produce.
struct CatalogueCase {
    const char* name;
    // Held as a function because the table is built before any fixture exists; the test runs it
    // once the service is ready.
    std::function<void()> raise;
    std::string event;
    std::vector<std::string> keys;  // in order
    // Tells the two LogEvent overloads apart. An empty array and no array both give an empty key
    // list, so `keys` alone could not show the difference.
    bool bare = false;              // sent without a parameter array
};

}  // namespace

class CatalogueTest : public ServiceTest {
  protected:
    // Keeps order and repeats, so comparing with the expected vector also catches a swapped or
    // doubled key.
    std::vector<std::string> KeysOf(const testing_support::FakeAnalytics::Event& e) {
        std::vector<std::string> keys;
        for (const auto& p : e.parameters) keys.push_back(p.name);
        return keys;
    }
    // For text values only: std::get throws on another kind, such as the int64_t held by "days". A
    // missing key gives "<absent>", which shows up as a readable mismatch.
    std::string TextOf(const testing_support::FakeAnalytics::Event& e, const std::string& key) {
        for (const auto& p : e.parameters)
            if (p.name == key) return std::get<std::string>(p.value);
        return "<absent>";
    }
};

class CatalogueTable : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueTable, BuildsTheEventWithItsKeysInOrder) {
    const CatalogueCase& c = GetParam();
    // Must come before the event is raised, because events are dropped until the dependency check
    // has succeeded.
    ServiceReady();
    c.raise();
    // Exactly one event: the readiness step adds none of its own, and the call must not send
    // twice.
    ASSERT_EQ(analytics().events.size(), 1u);
    const auto& e = analytics().events[0];
    EXPECT_EQ(e.name, c.event);
    EXPECT_EQ(KeysOf(e), c.keys);
    EXPECT_EQ(e.withParameters, !c.bare);
}

// An argument left out, or given as nullopt, removes its key instead of sending a blank value:
// game_over has three keys with two arguments and six with all five. Where "days" is sent it comes
// last. The update dialogs and revive_dialog_show go without it, and the bare rows have no keys at
// all. For notification_click the caller gives title and body, and the tracker adds "type" in
// front.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueTable,
    ::testing::Values(
        CatalogueCase{"game_over_as_raised",
                      [] { GeneralGameEventTracker::LogGameOver("4", GameResult::Lose); },
                      "game_over",
                      {"result", "level", "days"}},
        CatalogueCase{"game_over_with_everything",
                      [] { GeneralGameEventTracker::LogGameOver("4", GameResult::Win, 50, 100, "main"); },
                      "game_over",
                      {"result", "level", "progress", "gold", "category", "days"}},
        CatalogueCase{
            "level_show", [] { GeneralGameEventTracker::LogGameLevelShow("1"); }, "level_show", {"level", "days"}},
        CatalogueCase{"game_play", [] { GeneralGameEventTracker::LogGamePlay("1"); }, "game_play", {"level", "days"}},
        CatalogueCase{"shop_click_buy_item_without_item",
                      [] { GeneralGameEventTracker::LogShopClickBuyItem(std::nullopt); },
                      "shop_click_buy_item",
                      {"days"}},
        CatalogueCase{"shop_buy_success_without_item",
                      [] { GeneralGameEventTracker::LogShopBuySuccess(std::nullopt); },
                      "shop_buy_success",
                      {"days"}},
        CatalogueCase{"shop_open", [] { GeneralGameEventTracker::LogShopOpen(); }, "shop_open", {"days"}},
        CatalogueCase{"rewarded_show_fail_no_ad",
                      [] { GeneralGameEventTracker::LogRewardShowFail(AdsType::Revive, AdsSource::InGame); },
                      "rewarded_show_fail",
                      {"type", "source", "reason", "days"}},
        CatalogueCase{"rewarded_show_fail_sdk",
                      [] { GeneralGameEventTracker::LogRewardShowFail(AdsType::Unlock, AdsSource::Shop, "3"); },
                      "rewarded_show_fail",
                      {"type", "source", "reason", "error", "days"}},
        CatalogueCase{"inters_show_fail",
                      [] { GeneralGameEventTracker::LogInterShowFail(); },
                      "inters_show_fail",
                      {"source", "reason", "days"}},
        CatalogueCase{"banner_show_fail",
                      [] { GeneralGameEventTracker::LogBannerShowFail("2"); },
                      "banner_show_fail",
                      {"reason", "error", "days"}},
        CatalogueCase{"notification_local",
                      [] { GeneralGameEventTracker::LogNotificationLocalClick("T", "B"); },
                      "notification_click",
                      {"type", "title", "body", "days"}},
        CatalogueCase{"soft_update_show_has_no_days",
                      [] { GeneralGameEventTracker::LogDialogSoftUpdateShow("1.0.0", "1.1.0"); },
                      "dialog_soft_update_show",
                      {"current_version", "new_version"}},
        CatalogueCase{"force_update_click",
                      [] { GeneralGameEventTracker::LogDialogForceUpdateClick("1", "2"); },
                      "dialog_force_update_click",
                      {"current_version", "new_version"}},
        CatalogueCase{"iap_fail",
                      [] { GeneralGameEventTracker::LogIAPFail("coins", "cancelled"); },
                      "iap_fail",
                      {"product", "reason", "days"}},
        CatalogueCase{
            "revive_dialog_show", [] { GameEventTracker::LogReviveDialogShow("3"); }, "revive_dialog_show", {"level"}},
        CatalogueCase{
            "click_shop_button", [] { GameEventTracker::LogClickShopButton(); }, "click_shop_button", {"days"}},
        CatalogueCase{"click_ranking_button",
                      [] { GameEventTracker::LogClickRankingButton(); },
                      "click_ranking_button",
                      {},
                      true},
        CatalogueCase{"click_try_again_button",
                      [] { GameEventTracker::LogClickTryAgainButton(); },
                      "click_try_again_button",
                      {},
                      true},
        CatalogueCase{"remoteconfig_fetched",
                      [] { GameEventTracker::LogRemoteConfigFetched(); },
                      "remoteconfig_fetched",
                      {},
                      true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The expected texts are the enumerators' own spellings, so a number or another letter case would
// fail. The events are indexed in the order raised.
TEST_F(CatalogueTest, TheEnumerationsTravelByName) {
    ServiceReady();
    GeneralGameEventTracker::LogRewardClickToShow(AdsType::MoreTurnRewardItem, AdsSource::OfflineEarning);
    GeneralGameEventTracker::LogInterClickToShow();
    GeneralGameEventTracker::LogGameOver("9", GameResult::Win);
    ASSERT_EQ(analytics().events.size(), 3u);
    EXPECT_EQ(TextOf(analytics().events[0], "type"), "MoreTurnRewardItem");
    EXPECT_EQ(TextOf(analytics().events[0], "source"), "OfflineEarning");
    EXPECT_EQ(TextOf(analytics().events[1], "source"), "EndGame") << "interstitials default to EndGame";
    EXPECT_EQ(TextOf(analytics().events[2], "result"), "Win");
}

// The same call is made twice with only the reachability changed between them, so a reason
// remembered from the first call would fail the second check. No network gives "no_internet"; a
// reachable one gives "no_fills".
TEST_F(CatalogueTest, TheFailureReasonFollowsReachabilityWhenTheEventIsBuilt) {
    ServiceReady();
    engine().app().reachabilityOverride = static_cast<int>(eng::NetworkReachability::NotReachable);
    GeneralGameEventTracker::LogInterShowFail();
    engine().app().reachabilityOverride = static_cast<int>(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    GeneralGameEventTracker::LogInterShowFail();
    ASSERT_EQ(analytics().events.size(), 2u);
    EXPECT_EQ(TextOf(analytics().events[0], "reason"), "no_internet");
    EXPECT_EQ(TextOf(analytics().events[1], "reason"), "no_fills");
}

// Checks the value sent, "7", as text; the position of "error" among the keys is covered by the
// table row rewarded_show_fail_sdk.
TEST_F(CatalogueTest, AnSdkErrorCodeSitsBetweenReasonAndDays) {
    ServiceReady();
    GeneralGameEventTracker::LogRewardShowFail(AdsType::Revive, AdsSource::InGame, "7");
    ASSERT_EQ(analytics().events.size(), 1u);
    EXPECT_EQ(TextOf(analytics().events[0], "error"), "7");
}

// "days" counts whole days from the stored first play to the run's first query, and keeps
// that count for the rest of the run.
struct DaysCase {
    // Serves as the test's name suffix and as the message of a failed check.
    const char* name;
    // Zero would store the run's own start; only a negative value leaves the key unset.
    int64_t firstPlayBefore;  // seconds before the run's clock; negative: no stored moment
    int64_t runLasts;         // seconds the clock moves on during the run
    // Expected in both events, the one before the clock moves and the one after.
    int64_t days;
};

class DaysTable : public CatalogueTest, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(DaysTable, DaysIsFixedForTheWholeRun) {
    const DaysCase& c = GetParam();
    // Stored before the component is created, because a component that finds no moment writes the
    // current one. The "first_launch" row relies on that and skips this step.
    if (c.firstPlayBefore >= 0)
        PlayerPrefX::SetLong(DateTimePlayGame::DATE_INIT_KEY, kChristmasEve - c.firstPlayBefore);
    eng::GameObject::Create("DateTimePlayGame")->AddComponent<DateTimePlayGame>();
    ServiceReady();
    GeneralGameEventTracker::LogShopOpen();
    // The first event has already asked for the count, so this jump must not change it. In the row
    // that runs past 48 hours, 25 + 49 = 74 hours lie between first play and the second event,
    // which would be 3 whole days, yet 1 is still sent.
    engine().clock().Pin(kChristmasEve + c.runLasts);
    GeneralGameEventTracker::LogShopOpen();
    ASSERT_EQ(analytics().events.size(), 2u);
    for (const auto& e : analytics().events) {
        ASSERT_EQ(e.parameters.size(), 1u);
        EXPECT_EQ(e.parameters[0].name, "days");
        EXPECT_EQ(std::get<int64_t>(e.parameters[0].value), c.days) << c.name;
    }
}

// Whole days are rounded down: 25 hours is 90000 seconds, and 90000 / 86400 gives 1; a week and 5
// seconds is 604805, which gives 7.
INSTANTIATE_TEST_SUITE_P(Table, DaysTable,
                         ::testing::Values(DaysCase{"first_launch", -1, 3 * 86400, 0},
                                           DaysCase{"launch_25_hours_later", 25 * 3600, 0, 1},
                                           DaysCase{"launch_25_hours_later_run_past_48_hours", 25 * 3600, 49 * 3600, 1},
                                           DaysCase{"launch_a_week_later", 7 * 86400 + 5, 0, 7}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CatalogueTest, TheFirstLaunchStoresTheFirstPlayMomentWhenTheComponentIsCreated) {
    // Makes sure the value read below was written by the component and not left over from set-up.
    ASSERT_FALSE(eng::StoredSettings::HasKey(DateTimePlayGame::DATE_INIT_KEY));
    eng::GameObject::Create("DateTimePlayGame")->AddComponent<DateTimePlayGame>();
    EXPECT_EQ(PlayerPrefX::GetLong(DateTimePlayGame::DATE_INIT_KEY), kChristmasEve);
    engine().clock().Pin(kChristmasEve + 86400);
    // A second component one day later stands for a later launch. Writing without looking for the
    // key first would move the moment on by 86400 seconds and restart the day count.
    eng::GameObject::Create("Another")->AddComponent<DateTimePlayGame>();
    EXPECT_EQ(PlayerPrefX::GetLong(DateTimePlayGame::DATE_INIT_KEY), kChristmasEve) << "written once";
}

// With no moment stored, the first question is answered with 0, and that answer holds for the run.
// Moving the clock three days on and then adding the component must not turn it into 3. This is
// why the order of the first query and the component matters.
TEST_F(CatalogueTest, ACountAskedBeforeAnyComponentStaysZeroForTheRun) {
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 0);
    engine().clock().Pin(kChristmasEve + 3 * 86400);
    eng::GameObject::Create("DateTimePlayGame")->AddComponent<DateTimePlayGame>();
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 0);
    EXPECT_EQ(DateTimePlayGame::GetTimePassed(), "0d0h0m");
}

TEST_F(CatalogueTest, TimePassedReadsDaysHoursMinutes) {
    // 93839 seconds in all. The last 59 make rounding visible: rounding up would give 4 minutes
    // instead of 3.
    PlayerPrefX::SetLong(DateTimePlayGame::DATE_INIT_KEY, kChristmasEve - (86400 + 2 * 3600 + 3 * 60 + 59));
    EXPECT_EQ(DateTimePlayGame::GetTimePassed(), "1d2h3m");
    // Hours and minutes are totals here, not the remainders shown in the text: 93839 / 3600 gives
    // 26, and 93839 / 60 gives 1563, which is 26 * 60 + 3.
    EXPECT_EQ(DateTimePlayGame::GetHoursPassed(), 26);
    EXPECT_EQ(DateTimePlayGame::GetMinutesPassed(), 26 * 60 + 3);
}

// ServiceReady is deliberately not called: unlike an event, the user property goes out before the
// dependency check. Any waiting is therefore up to the caller. The value is the pinned clock in
// Unix seconds, sent as text.
TEST_F(CatalogueTest, TheFirstOpenPropertyIsTheClockInPlainDecimalAndPassesNoGate) {
    GeneralGameEventTracker::LogFirstOpenTime();
    ASSERT_EQ(analytics().userProperties.size(), 1u);
    EXPECT_EQ(analytics().userProperties[0].first, "user_first_open_time");
    EXPECT_EQ(analytics().userProperties[0].second, std::to_string(kChristmasEve));
}
