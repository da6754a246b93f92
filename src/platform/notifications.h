// Local notification service: one-shot reminders scheduled by the game, as the game's face.
//
//   eng::NotificationService& n = eng::Notifications();
//   n.Initialize();                                   // then wait until n.IsInitialized()
//   int token = n.SubscribeOpened([](const eng::DeliveredNotification& d) { ... });
//   n.CancelAllScheduledNotifications();
//   n.ScheduleNotification({2, 0, 0}, {"title", "body"}, eng::NotificationRepeat::None);
//
// Delays count from the engine's wall clock (so --now moves them with it). A reminder the
// player opens reaches the subscribed handlers on the main thread, at the start of a frame,
// never inside a call. Main thread only.
//
// The service is the engine's (its service set, filled by the host); the embedded default is
// platform/local's LocalNotifications (the schedule in SQLite in the data folder). With none
// installed the service never reports itself initialised and schedules nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct NotificationContent {
    std::string title;
    std::string body;
};

struct NotificationDelay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

enum class NotificationRepeat { None, Daily, Weekly };

// A reminder as the schedule holds it.
struct ScheduledNotification {
    int64_t id = 0;
    int64_t fireAt = 0;  // Unix seconds
    NotificationContent content;
};

// A reminder the player opened.
struct DeliveredNotification {
    int64_t id = 0;
    NotificationContent content;
};

class NotificationService {
  public:
    using OpenedHandler = std::function<void(const DeliveredNotification&)>;

    virtual ~NotificationService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Returns a token for UnsubscribeOpened.
    virtual int SubscribeOpened(OpenedHandler handler) = 0;
    virtual void UnsubscribeOpened(int token) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // The reminder's identifier; 0 when it could not be scheduled.
    virtual int64_t ScheduleNotification(NotificationDelay delay, const NotificationContent& content,
                                         NotificationRepeat repeat) = 0;
    // Reminders still to come, soonest first.
    virtual std::vector<ScheduledNotification> PendingNotifications() const = 0;
};

// The current engine's service.
NotificationService& Notifications();

}  // namespace eng
