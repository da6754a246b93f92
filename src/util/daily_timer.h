// DailyTimer: a countdown to the next 24-hour boundary, counted from a stored last-play
// moment ("DailyTimmer_LAST_PLAY_TIME_KEY"). When enabled it derives the countdown from the
// wall clock; then every physics step that reaches the next whole second of game time
// takes one second off and hands the remaining time, as "HH : MM : SS", to CallbackUpdate.
// A new day calls CallbackGoToNextDay and, when isCanEditLastTimePlay, moves the stored
// moment. It counts game time, so it pauses with the time scale.
//
// Depends on ToolUtils (the wall clock, the clock text), PlayerPrefX.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace tarvex {

class DailyTimer : public eng::Component {
  public:
    static inline std::string LAST_PLAY_TIME_KEY = "DailyTimmer_LAST_PLAY_TIME_KEY";
    static constexpr int32_t totalSecondInADay = 86400;

    bool isCanEditLastTimePlay = false;  // may this timer move the stored last-play moment
    int32_t currentTime = 0;             // seconds until the next day
    std::function<void(const std::string&)> CallbackUpdate;
    std::function<void()> CallbackGoToNextDay;
    int32_t countTimeNextUpdate = 1;  // whole seconds of game time at which the next tick is due

    static void Describe(eng::TypeBuilder<DailyTimer>& t) {
        t.Field("isCanEditLastTimePlay", &DailyTimer::isCanEditLastTimePlay);
    }

    void SetCallbacksUpdateTime(std::function<void(const std::string&)> update, std::function<void()> goToNextDay);
    // Seconds since the stored last-play moment; stores now (and gives 0) when there is none.
    int32_t LoadTimeFromLastTime();
    // "HH : MM : SS", each part at least two digits.
    static std::string ConvertToTimeString(int32_t timer);

    // When enabled: the countdown from the wall clock; a passed day moves on at once.
    void OnEnable() override;
    // Every physics step: one tick per whole second of game time.
    void FixedUpdate() override;
};

}  // namespace tarvex
