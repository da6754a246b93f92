/*
 * Runs a day-long countdown whose phase comes from a stored wall-clock moment and whose ticks come
 * from game time. OnEnable sets currentTime from the stored moment, and FixedUpdate then lowers
 * it. Callbacks should be set before enabling, because a day change found in OnEnable is reported
 * only there.
 */
#include "util/daily_timer.h"

#include <cmath>

#include "economy/player_pref_x.h"
#include "util/tool_utils.h"

namespace tarvex {

void DailyTimer::SetCallbacksUpdateTime(std::function<void(const std::string&)> update,
                                        std::function<void()> goToNextDay) {
    CallbackUpdate = std::move(update);
    CallbackGoToNextDay = std::move(goToNextDay);
}

int32_t DailyTimer::LoadTimeFromLastTime() {
    const int64_t nowSeconds = ToolUtils::GetCurrentUnixTimestampSeconds();
    if (eng::StoredSettings::HasKey(LAST_PLAY_TIME_KEY))
        return static_cast<int32_t>(nowSeconds - PlayerPrefX::GetLong(LAST_PLAY_TIME_KEY, nowSeconds));
    PlayerPrefX::SetLong(LAST_PLAY_TIME_KEY, nowSeconds);
    return 0;
}

std::string DailyTimer::ConvertToTimeString(int32_t timer) { return ToolUtils::ConvertIntToTimeString(timer, " : "); }

void DailyTimer::OnEnable() {
    const int32_t elapsed = LoadTimeFromLastTime();
    // With 90000 s elapsed the remainder is 3600, so 82800 s are left; the stored moment then
    // moves to 3600 s ago, which keeps the phase.
    currentTime = totalSecondInADay - elapsed % totalSecondInADay;
    if (elapsed >= totalSecondInADay) {
        if (isCanEditLastTimePlay)
            PlayerPrefX::SetLong(LAST_PLAY_TIME_KEY,
                                 ToolUtils::GetCurrentUnixTimestampSeconds() - elapsed % totalSecondInADay);
        if (CallbackGoToNextDay) CallbackGoToNextDay();
    }
}

void DailyTimer::FixedUpdate() {
    const double gameTime = eng::Time::TimeAsDouble();
    if (gameTime < countTimeNextUpdate) return;
    // At game time 7.3 the next tick is due at 8.
    countTimeNextUpdate = static_cast<int32_t>(std::floor(gameTime)) + 1;
    if (currentTime <= 0) {
        // The decrement below still applies, so this tick reports 86399, "23 : 59 : 59".
        currentTime = totalSecondInADay;
        if (isCanEditLastTimePlay)
            PlayerPrefX::SetLong(LAST_PLAY_TIME_KEY, ToolUtils::GetCurrentUnixTimestampSeconds());
        if (CallbackGoToNextDay) CallbackGoToNextDay();
    }
    --currentTime;
    if (CallbackUpdate) CallbackUpdate(ConvertToTimeString(currentTime));
}

}  // namespace tarvex
