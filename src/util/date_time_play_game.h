// DateTimePlayGame: the moment of first play, stored once per installation under
// "DateInitialized", and how long ago it was. The reference moment `now` is taken at the
// first query of the run and kept, so every count stays the same for the whole run. The
// component belongs in the start-up scene: it must exist before the first analytics event.
//
// Depends on ToolUtils (the wall clock), PlayerPrefX.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace tarvex {

class DateTimePlayGame : public eng::Component {
  public:
    static constexpr const char* DATE_INIT_KEY = "DateInitialized";
    static constexpr int64_t totalSecondInADay = 86400;
    static constexpr int64_t totalSecondInAHour = 3600;
    static constexpr int64_t totalSecondInAMinute = 60;

    // When created: SetStartDate.
    void Awake() override { SetStartDate(); }
    // Stores the current Unix seconds under DATE_INIT_KEY unless the key is there.
    void SetStartDate();

    // Whole days, hours and minutes from the first play to the run's reference moment.
    static int32_t GetDaysPassed();
    static int32_t GetHoursPassed();
    static int32_t GetMinutesPassed();
    // "1d2h3m" for one day, two hours and three minutes.
    static std::string GetTimePassed();
    // Loads firstTimePlay and now, once per run.
    static void CheckInit();

    // Tests only: forgets the run's moments, as a new run starts without them.
    static void ResetForTests() { isInitDate = false; }

    static inline int64_t firstTimePlay = 0;  // Unix seconds
    static inline int64_t now = 0;            // Unix seconds, the run's reference moment
    static inline bool isInitDate = false;
};

}  // namespace tarvex
