/*
 * Tells the time from the first source that is set: a pinned value, a start moment that moves with
 * the run seconds, or the system clock, with the Advance offset added to each.
 */
#include "platform/engine/wall_clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/engine/engine_context.h"

namespace eng {

int64_t WallClock::UnixSeconds() const {
    if (pinned_) return *pinned_ + offset_;
    if (startedAt_) {
        // Whole seconds only: started at 1000 with 2.5 s run and no offset, this gives 1002.
        const double run = runSeconds_ ? *runSeconds_ - runSecondsAtStart_ : 0.0;
        // A millionth absorbs the rounding of summed frame times (60 frames of 1/60 s are 1 s).
        return *startedAt_ + offset_ + static_cast<int64_t>(std::floor(run + 1e-6));
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + offset_;
}

int64_t WallClock::NowUnixSeconds() {
    return Engine::Exists() ? Engine::Get().clock().UnixSeconds() : WallClock().UnixSeconds();
}

int WallClock::NowLocalHour() { return Engine::Exists() ? Engine::Get().clock().LocalHour() : WallClock().LocalHour(); }

int WallClock::LocalHour() const {
    // A pinned hour wins over the clock, offset included.
    if (pinnedHour_) return *pinnedHour_;
    const std::time_t t = static_cast<std::time_t>(UnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour;
}

}  // namespace eng
