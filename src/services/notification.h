// Notification: the local reminders. Each time the component is enabled (once per run: it
// lives on a persistent object) it waits for the analytics bootstrap, brings the
// notification service up, listens for opened reminders, cancels every pending reminder and
// schedules a fresh set over the next two weeks, each with a random title and body. An
// opened reminder raises "notification_click".
//
// Hooks: OnEnable starts the set-up routine; OnDisable unsubscribes the opened handler.
// Depends on platform/notifications.h, FirebaseManager, the event catalogue.
#pragma once

#include <array>
#include <string>

#include "platform/engine.h"
#include "platform/notifications.h"

namespace tarvex {

class Notification : public eng::Component {
  public:
    static constexpr float timePoll = 0.1f;  // seconds of scaled game time between two checks

    static constexpr std::array<const char*, 8> TITLES = {
        "Tarvex is waiting for you!", "Race Now🏃",    "Come back to Tarvex", "🔥Hurry up!!!",
        "Come back to Tarvex",        "🎉IMMEDIATELY", "COME ON🙌 ",           "Let's have fun😄"};
    static constexpr std::array<const char*, 2> BODIES = {"Tarvex is calling!📞", "Join the race now🏃"};
    // Hours from the set-up to each reminder after the two early ones of the day.
    static constexpr std::array<int, 6> laterHours = {24, 48, 72, 120, 168, 336};

    bool isSubscribeEvent = false;

    static void Describe(eng::TypeBuilder<Notification>&) {}

    void OnEnable() override;
    void OnDisable() override;

    // Cancels every pending reminder and schedules the set for the local hour now.
    void SetUpNotification();
    eng::NotificationContent PrepareRemind();
    void OnLocalNotificationOpened(const eng::DeliveredNotification& delivered);

  private:
    eng::Routine IESetUp();

    int subscription_ = 0;  // the service's token for the opened handler
};

}  // namespace tarvex
