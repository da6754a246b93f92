// The desktop reminder service's file: once attached to the engine's frames, one frame's
// changes are one commit, so the game's set-up (a cancel and a reminder per delay) costs the
// disk one sync and replaces the schedule whole; alone, each change commits by itself.
#include "platform/local/local_notifications.h"

#include <gtest/gtest.h>

#include "platform/engine_host.h"
#include "platform/headless/harness.h"
#include "support/engine_fixture.h"
#include "support/fault_vfs.h"

namespace {

using eng::local::LocalNotifications;

// A cancel and then `reminders` reminders, as the game's set-up makes them.
void MakeSchedule(LocalNotifications& n, int reminders) {
    n.CancelAllScheduledNotifications();
    for (int i = 0; i < reminders; ++i)
        n.ScheduleNotification({2 + i, 0, 0}, {"Title " + std::to_string(i), "Body"}, eng::NotificationRepeat::None);
}

class LocalNotificationsTest : public ::testing::Test {
  protected:
    LocalNotificationsTest() {
        eng::HarnessOptions o;
        o.contentDir = dir.str() + "/no-content";
        harness = std::make_unique<eng::Harness>(o);
        framed = std::make_shared<LocalNotifications>(dir.str());
        framed->Initialize();
        harness->engine().services().SetNotifications(framed);
        harness->Step();
    }
    // Syncs to the disk for a set-up of `reminders` made between two frames, up to the end
    // of the next frame.
    int SyncsOfSetUp(int reminders) {
        const int before = vfs.syncs;
        MakeSchedule(*framed, reminders);
        harness->Step();
        return vfs.syncs - before;
    }

    testing_support::FaultVfs vfs;  // declared first: outlives every connection
    testing_support::TempDir dir;
    std::unique_ptr<eng::Harness> harness;
    std::shared_ptr<LocalNotifications> framed;
};

TEST_F(LocalNotificationsTest, AFramesChangesAreOneCommitThatAnotherConnectionThenReads) {
    const int cancelAlone = SyncsOfSetUp(0);
    EXPECT_GE(cancelAlone, 1);
    EXPECT_EQ(SyncsOfSetUp(7), cancelAlone) << "eight changes, one commit";
    EXPECT_EQ(framed->All().size(), 7u);
    const LocalNotifications reread(dir.str());
    EXPECT_EQ(reread.All().size(), 7u);

    // Unattached, every change commits at once.
    testing_support::TempDir other;
    LocalNotifications alone(other.str());
    alone.Initialize();
    const int before = vfs.syncs;
    MakeSchedule(alone, 7);
    EXPECT_GE(vfs.syncs - before, 8);
    EXPECT_EQ(LocalNotifications(other.str()).All().size(), 7u);
}

TEST_F(LocalNotificationsTest, TheFramesChangesAreReadableAtOnceAndCommittedWhenTheServiceCloses) {
    MakeSchedule(*framed, 3);
    EXPECT_EQ(framed->All().size(), 3u) << "this connection sees its changes before the commit";
    // The game stops before the frame ends: the engine lets the service go, and it closes.
    harness->engine().services().SetNotifications(nullptr);
    framed.reset();
    EXPECT_EQ(LocalNotifications(dir.str()).All().size(), 3u);
}

TEST_F(LocalNotificationsTest, ACommitTheDiskRefusesLosesNoLaterChange) {
    MakeSchedule(*framed, 2);
    harness->Step();
    vfs.writeError = SQLITE_FULL;
    MakeSchedule(*framed, 5);
    harness->Step();
    harness->Step();
    vfs.writeError = 0;
    harness->Step();
    MakeSchedule(*framed, 4);
    harness->Step();
    EXPECT_EQ(LocalNotifications(dir.str()).All().size(), 4u);
    EXPECT_EQ(framed->All().size(), 4u);
}

}  // namespace
