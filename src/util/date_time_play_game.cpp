/*
 * Measures the time since first play from two moments that CheckInit loads once and the query
 * methods share. SetStartDate must have stored the first moment before the first query, since
 * later changes to the key are not read again in that run.
 */
#include "util/date_time_play_game.h"

#include "economy/player_pref_x.h"
#include "util/tool_utils.h"

namespace tarvex {

void DateTimePlayGame::SetStartDate() {
    if (!eng::StoredSettings::HasKey(DATE_INIT_KEY))
        PlayerPrefX::SetLong(DATE_INIT_KEY, ToolUtils::GetCurrentUnixTimestampSeconds());
}

void DateTimePlayGame::CheckInit() {
    if (isInitDate) return;
    now = ToolUtils::GetCurrentUnixTimestampSeconds();
    // Without a stored key the default is now, so every count is 0.
    firstTimePlay = PlayerPrefX::GetLong(DATE_INIT_KEY, now);
    isInitDate = true;
}

int32_t DateTimePlayGame::GetDaysPassed() {
    CheckInit();
    // Counts full 24-hour spans, not calendar dates: 23:00 to 01:00 gives 0.
    return static_cast<int32_t>((now - firstTimePlay) / totalSecondInADay);
}

int32_t DateTimePlayGame::GetHoursPassed() {
    CheckInit();
    return static_cast<int32_t>((now - firstTimePlay) / totalSecondInAHour);
}

int32_t DateTimePlayGame::GetMinutesPassed() {
    CheckInit();
    return static_cast<int32_t>((now - firstTimePlay) / totalSecondInAMinute);
}

std::string DateTimePlayGame::GetTimePassed() {
    CheckInit();
    // For 100000 s: 1 day leaves 13600, 3 hours leave 2800, giving "1d3h46m"; leftover seconds are
    // dropped.
    const int32_t s = static_cast<int32_t>(now - firstTimePlay);
    const int32_t days = s / static_cast<int32_t>(totalSecondInADay);
    const int32_t hours = (s % static_cast<int32_t>(totalSecondInADay)) / static_cast<int32_t>(totalSecondInAHour);
    const int32_t minutes = ((s % static_cast<int32_t>(totalSecondInADay)) % static_cast<int32_t>(totalSecondInAHour)) /
                            static_cast<int32_t>(totalSecondInAMinute);
    return std::to_string(days) + "d" + std::to_string(hours) + "h" + std::to_string(minutes) + "m";
}

}  // namespace tarvex
