// LocalNotifications: the embedded local notification service (a checklist of what it
// implements, against platform/notifications.h):
//  - initialise: opens the schedule, <dataDir>/notifications.db (SQLite, WAL), and reports
//    itself initialised from then on;
//  - schedule: one row per reminder (fire time in Unix seconds by the engine's wall clock,
//    title, body, repeat mode), identifiers never reused; cancel all: every row goes;
//  - once attached to an engine's frames, the changes of one frame are one transaction,
//    committed (one sync) after LateUpdate: the game's set-up, a cancel and a reminder per
//    delay, replaces the schedule whole or not at all. Unattached, each change commits alone;
//  - pending: the reminders whose time has not come, soonest first;
//  - opened: a reminder named by OpenOnStart (--open-notification) is delivered, once, to the
//    handlers subscribed when the first one subscribes, at the start of the next frame.
// A desktop has no tray for the reminders: --list-notifications shows them. Its log lines
// carry the tag "NOTIFICATIONS:". Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/sqlite/sqlite_db.h"
#include "platform/local/due_callbacks.h"
#include "platform/notifications.h"

namespace eng::local {

class LocalNotifications final : public NotificationService, public EngineSystem {
  public:
    // `dataDir` empty: the schedule is kept in memory for this run only.
    explicit LocalNotifications(const std::string& dataDir);
    ~LocalNotifications() override;

    static std::string PathIn(const std::string& dataDir) { return dataDir + "/notifications.db"; }

    // Opens reminder `id` as the player would: its content is read now (a later cancel does
    // not take it back) and delivered once a handler subscribes. False with `why` when the
    // schedule holds no such reminder.
    bool OpenOnStart(int64_t id, std::string& why);

    // Every reminder of the schedule, due or not, soonest first.
    std::vector<ScheduledNotification> All() const;
    // The reminders whose time is after `now` (Unix seconds), soonest first.
    std::vector<ScheduledNotification> PendingAt(int64_t now) const;

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    int SubscribeOpened(OpenedHandler handler) override;
    void UnsubscribeOpened(int token) override;
    void CancelAllScheduledNotifications() override;
    int64_t ScheduleNotification(NotificationDelay delay, const NotificationContent& content,
                                 NotificationRepeat repeat) override;
    std::vector<ScheduledNotification> PendingNotifications() const override;

    void OnAttached(Engine& engine) override;
    void OnDetached() override;
    void OnFrameBegin() override;
    void OnLateFrame() override;

  private:
    void Deliver();
    void BeginChange();    // opens the frame's transaction when attached
    void CommitChanges();  // commits it, if open

    mutable SqliteDb db_;
    bool initialized_ = false;
    bool framed_ = false;    // attached to an engine's frames: changes are committed per frame
    bool changing_ = false;  // the frame's transaction is open
    std::map<int, OpenedHandler> handlers_;
    int nextToken_ = 1;
    std::optional<DeliveredNotification> opened_;  // waiting for a handler
    bool deliveryQueued_ = false;
    DueCallbacks due_;
};

}  // namespace eng::local
