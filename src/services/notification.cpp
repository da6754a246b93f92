/*
 * Replaces the pending local reminders with a new set and reports the ones the player opens.
 * OnEnable starts a coroutine that polls first for analytics, then for the notification service,
 * and only then subscribes and schedules. The subscription token and its flag link that routine to
 * OnDisable.
 */
#include "services/notification.h"

#include "services/firebase_manager.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

void Notification::OnEnable() { StartCoroutine(IESetUp()); }

void Notification::OnDisable() {
    // The flag guards against a disable during the polling, when no token has been issued yet.
    if (isSubscribeEvent) eng::Notifications().UnsubscribeOpened(subscription_);
}

eng::Routine Notification::IESetUp() {
    while (!FirebaseManager::GetInstance().IsInitSuccessful()) co_await eng::WaitForSeconds(timePoll);
    eng::NotificationService& service = eng::Notifications();
    service.Initialize();
    while (!service.IsInitialized()) co_await eng::WaitForSeconds(timePoll);
    eng::Ref<Notification> self(this);
    subscription_ = service.SubscribeOpened([self](const eng::DeliveredNotification& delivered) {
        if (self) self->OnLocalNotificationOpened(delivered);
    });
    isSubscribeEvent = true;
    SetUpNotification();
}

void Notification::SetUpNotification() {
    eng::NotificationService& service = eng::Notifications();
    service.CancelAllScheduledNotifications();
    const int h = eng::WallClock::NowLocalHour();
    auto schedule = [&](int hours) {
        service.ScheduleNotification({hours, 0, 0}, PrepareRemind(), eng::NotificationRepeat::None);
    };
    // Both ranges make the early reminders fall in the hours 8 to 21: at 14 they come at 16 and
    // 20, at 19 only the one at 21, at 4 only the one at 10, at 23 neither.
    if (h >= 6 && h <= 19) schedule(2);
    if (h >= 2 && h <= 15) schedule(6);
    for (int hours : laterHours) schedule(hours);
}

eng::NotificationContent Notification::PrepareRemind() {
    // Title and body are drawn independently, so any title can meet either body.
    eng::NotificationContent content;
    content.title = TITLES[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(TITLES.size())))];
    content.body = BODIES[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(BODIES.size())))];
    return content;
}

void Notification::OnLocalNotificationOpened(const eng::DeliveredNotification& delivered) {
    VantroEventTracker::GeneralGameEventTracker::LogNotificationLocalClick(delivered.content.title,
                                                                           delivered.content.body);
    eng::Debug::Log("vantronotificationclick : " + delivered.content.title + delivered.content.body);
}

}  // namespace tarvex
