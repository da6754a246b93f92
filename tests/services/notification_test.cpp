// The reminders: the set-up waits for the analytics bootstrap, the hour rules choose the set,
// titles and bodies come from the fixed texts, a new launch replaces the set, and an opened
// reminder raises "notification_click".
#include "services/notification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/prompt_fixture.h"

using namespace tarvex;
using prompts_testing::kChristmasEve1030;
using prompts_testing::PromptTest;

namespace {

// 10 h 30 min is 37800 s, taken off the shared 10:30 stamp. The hour cases add their minutes to
// this midnight, so they hold while the local time in the tests is UTC.
constexpr int64_t kMidnight = kChristmasEve1030 - (10 * 3600 + 30 * 60);  // 2026-12-24 00:00 UTC

class NotificationTest : public PromptTest {
  protected:
    // The component as a launch at `now` enables it, with the bootstrap done; runs until the
    // set-up has scheduled.
    Notification* Launch(int64_t now) {
        // Pinned before the component exists, because the set-up reads the hour and counts its
        // delays from this clock. The tests compare delays exactly, so the time must not drift
        // while the frames run.
        engine().clock().Pin(now);
        // A test may launch twice; the bootstrap is then already done and is not run again.
        if (!FirebaseManager::GetInstance().IsInitSuccessful()) ServiceReady();
        auto* n = eng::GameObject::Create("Notification")->AddComponent<Notification>();
        RunSeconds(0.3);
        return n;
    }
    // Hours from `from` to each pending reminder, soonest first.
    std::vector<double> HoursFrom(int64_t from) const {
        // Keeps the order in which All() returns the reminders and does not sort. The cast comes
        // before the division so that part hours survive: 5400 s gives 1.5, not 1.
        std::vector<double> out;
        for (const eng::ScheduledNotification& r : notifications->All())
            out.push_back(static_cast<double>(r.fireAt - from) / 3600.0);
        return out;
    }
};

struct HourCase {
    const char* name;
    int minutesAfterMidnight;   // local time of the set-up
    std::vector<double> hours;  // delays of the reminders, soonest first
};

class ReminderHoursTest : public NotificationTest, public ::testing::WithParamInterface<HourCase> {};

TEST_P(ReminderHoursTest, TheLocalHourChoosesTheEarlyReminders) {
    const HourCase& c = GetParam();
    // Minutes become seconds here: 17:00 is 1020 minutes, so 61200 s after midnight.
    const int64_t now = kMidnight + c.minutesAfterMidnight * 60;
    Launch(now);
    EXPECT_EQ(HoursFrom(now), c.hours);
}

// These six belong to the set at whatever hour the launch happens: 1, 2, 3, 5, 7 and 14 days.
const std::vector<double> kLater = {24, 48, 72, 120, 168, 336};
// Takes its argument by value and appends the later delays, so With({2, 6}) holds eight entries
// and With({}) just the six. The early ones must come first to match the soonest-first order.
std::vector<double> With(std::vector<double> early) {
    early.insert(early.end(), kLater.begin(), kLater.end());
    return early;
}

// The cases fit one rule: an early reminder is kept if it would fire from 08:00 up to, but not
// including, 22:00. At 02:00 the six-hour one lands on 08:00 and stays; at 01:59 it would land on
// 07:59 and is dropped. At 19:59 the two-hour one lands on 21:59 and stays; at 20:00 it would land
// on 22:00 and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Hours, ReminderHoursTest,
    ::testing::Values(HourCase{"At1030EightReminders", 10 * 60 + 30, With({2, 6})},
                      HourCase{"At1700TheTwoHourOneOnly", 17 * 60, With({2})},
                      HourCase{"At0300TheSixHourOneOnly", 3 * 60, With({6})},
                      HourCase{"At0600Both", 6 * 60, With({2, 6})}, HourCase{"At1559Both", 15 * 60 + 59, With({2, 6})},
                      HourCase{"At1959TheTwoHourOne", 19 * 60 + 59, With({2})},
                      HourCase{"At0200TheSixHourOne", 2 * 60, With({6})},
                      HourCase{"At2000NoEarlyOne", 20 * 60, With({})}, HourCase{"At2100NoEarlyOne", 21 * 60, With({})},
                      HourCase{"At0030NoEarlyOne", 30, With({})}, HourCase{"At0159NoEarlyOne", 60 + 59, With({})}),
    [](const ::testing::TestParamInfo<HourCase>& i) { return std::string(i.param.name); });

TEST_F(NotificationTest, At0300TheFirstReminderIsAt0900) {
    Launch(kMidnight + 3 * 3600);
    const auto all = notifications->All();
    // One early reminder and the six later ones. The two-hour one would fire at 05:00 and is left
    // out, so the first is six hours away.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].fireAt, kMidnight + 9 * 3600);
}

TEST_F(NotificationTest, NothingIsScheduledUntilTheBootstrapHasSucceeded) {
    engine().clock().Pin(kChristmasEve1030);
    auto* n = eng::GameObject::Create("Notification")->AddComponent<Notification>();
    // Far longer than the 0.3 s that Launch allows, so an empty schedule here means the set-up is
    // waiting and not merely slow.
    RunSeconds(5.0);
    EXPECT_FALSE(notifications->IsInitialized());
    EXPECT_TRUE(notifications->All().empty());
    EXPECT_FALSE(n->isSubscribeEvent);
    ServiceReady();
    RunSeconds(0.1);
    EXPECT_TRUE(n->isSubscribeEvent);
    EXPECT_EQ(notifications->All().size(), 8u);
}

TEST_F(NotificationTest, ASecondLaunchAnHourLaterReplacesTheWholeSet) {
    Notification* first = Launch(kChristmasEve1030);
    std::set<int64_t> firstIds;
    for (const auto& r : notifications->All()) firstIds.insert(r.id);
    // Ids collected in a set collapse if repeated, so a size of eight also shows that they are
    // distinct.
    ASSERT_EQ(firstIds.size(), 8u);
    // The first component is gone before the second launch, as it would be in a new process, and
    // the step lets the destruction take effect.
    eng::Destroy(first->gameObject());
    Step();
    // The next launch is a new process on the same data folder.
    auto relaunched = LaterLaunchNotifications();
    engine().services().SetNotifications(relaunched);
    ASSERT_EQ(relaunched->All().size(), 8u) << "the schedule is kept in the data folder";
    // HoursFrom and the checks below read this member, so it must point to the same object the
    // engine now uses.
    notifications = relaunched;
    const int64_t later = kChristmasEve1030 + 3600;
    Launch(later);
    // A leftover from the first launch would show up here: its two-hour reminder is only one hour
    // away from the later time.
    EXPECT_EQ(HoursFrom(later), With({2, 6}));
    for (const auto& r : notifications->All()) EXPECT_EQ(firstIds.count(r.id), 0u) << "reminder " << r.id;
}

TEST_F(NotificationTest, TitlesAndBodiesComeFromTheFixedTexts) {
    Notification* n = Launch(kChristmasEve1030);
    std::set<std::string> titles, bodies;
    // The texts are drawn at random. With seven titles drawn evenly, the chance that 400 draws
    // miss a given one is (6/7)^400, below 1e-26, so the comparison of whole sets is stable.
    for (int i = 0; i < 400; ++i) {
        const eng::NotificationContent c = n->PrepareRemind();
        titles.insert(c.title);
        bodies.insert(c.body);
    }
    // Equal sets mean that each text turned up and no other did. The match is exact, including the
    // space at the end of one title.
    EXPECT_EQ(titles, std::set<std::string>({"Tarvex is waiting for you!", "Race Now🏃", "Come back to Tarvex",
                                             "🔥Hurry up!!!", "🎉IMMEDIATELY", "COME ON🙌 ", "Let's have fun😄"}));
    EXPECT_EQ(bodies, std::set<std::string>({"Tarvex is calling!📞", "Join the race now🏃"}));
    for (const auto& r : notifications->All()) {
        EXPECT_EQ(titles.count(r.content.title), 1u) << r.content.title;
        EXPECT_EQ(bodies.count(r.content.body), 1u) << r.content.body;
    }
}

TEST_F(NotificationTest, AnOpenedReminderLogsOneClickWithItsTitleAndBody) {
    Launch(kChristmasEve1030 - 86400);  // yesterday's launch scheduled today's reminders
    // Copied, because the schedule it comes from is replaced before its title and body are
    // compared.
    const eng::ScheduledNotification tapped = notifications->All()[1];
    // Today the player opens one: the game starts with it.
    auto relaunched = LaterLaunchNotifications();
    std::string why;
    // Opened before the component exists, so the reminder has to be held until the handler
    // subscribes during Launch.
    ASSERT_TRUE(relaunched->OpenOnStart(tapped.id, why)) << why;
    engine().services().SetNotifications(relaunched);
    notifications = relaunched;
    Launch(kChristmasEve1030);
    const auto* click = analytics().Last("notification_click");
    ASSERT_NE(click, nullptr);
    int clicks = 0;
    for (const std::string& e : EventNames()) clicks += e == "notification_click";
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(click->parameters.size(), 4u);
    EXPECT_EQ(click->parameters[0].name, "type");
    EXPECT_EQ(std::get<std::string>(click->parameters[0].value), "local");
    EXPECT_EQ(std::get<std::string>(click->parameters[1].value), tapped.content.title);
    EXPECT_EQ(std::get<std::string>(click->parameters[2].value), tapped.content.body);
    EXPECT_EQ(click->parameters[3].name, "days");
    // Title and body are joined with nothing between them in the log line.
    EXPECT_EQ(CountLines("vantronotificationclick : " + tapped.content.title + tapped.content.body), 1);
    EXPECT_EQ(notifications->All().size(), 8u) << "the launch still replaces the set";
}

TEST_F(NotificationTest, OpeningAReminderTheScheduleDoesNotHoldIsRefused) {
    std::string why;
    EXPECT_FALSE(notifications->OpenOnStart(42, why));
    EXPECT_NE(why.find("no reminder 42"), std::string::npos) << why;
}

TEST_F(NotificationTest, DisablingUnsubscribesTheOpenedHandler) {
    Notification* n = Launch(kChristmasEve1030);
    n->gameObject()->SetActive(false);
    // The flag records that the set-up subscribed once; it does not tell whether the handler is
    // subscribed now.
    EXPECT_TRUE(n->isSubscribeEvent) << "the flag stays set";
    // A reminder opened now reaches no handler of the game.
    std::string why;
    ASSERT_TRUE(notifications->OpenOnStart(notifications->All()[0].id, why));
    int other = notifications->SubscribeOpened([](const eng::DeliveredNotification&) {});
    Step(2);
    notifications->UnsubscribeOpened(other);
    EXPECT_EQ(analytics().Last("notification_click"), nullptr);
}

TEST_F(NotificationTest, PendingLeavesOutRemindersWhoseTimeHasCome) {
    Launch(kChristmasEve1030);
    EXPECT_EQ(notifications->PendingAt(kChristmasEve1030).size(), 8u);
    // Exactly two hours on, the two-hour reminder is already left out: a reminder due at the given
    // moment no longer counts as pending.
    EXPECT_EQ(notifications->PendingAt(kChristmasEve1030 + 2 * 3600).size(), 7u);
    // One second past a day, the 2, 6 and 24 hour reminders are out, which leaves five of eight.
    EXPECT_EQ(notifications->PendingAt(kChristmasEve1030 + 24 * 3600 + 1).size(), 5u);
    // This call takes no time and goes by the engine's clock, so the clock is moved to the last
    // reminder's moment, 336 h on.
    engine().clock().Pin(kChristmasEve1030 + 336 * 3600);
    EXPECT_TRUE(notifications->PendingNotifications().empty());
}

}  // namespace

namespace {

TEST_F(NotificationTest, AScheduleThatCannotBeOpenedIsKeptInMemoryWithOneWarning) {
    // A folder where the schedule's file belongs: SQLite cannot open it.
    std::filesystem::create_directories(eng::local::LocalNotifications::PathIn(data.str()));
    // Created after the folder is in place, so that this object is the one that meets the unusable
    // path.
    notifications = LaterLaunchNotifications();
    engine().services().SetNotifications(notifications);
    Launch(kChristmasEve1030);
    EXPECT_EQ(notifications->All().size(), 8u) << "the run still has its reminders";
    EXPECT_EQ(CountLines("NOTIFICATIONS: " + eng::local::LocalNotifications::PathIn(data.str()) +
                         " cannot be used; kept in memory for this run"),
              1);
}

}  // namespace
