// Wall clock (Unix seconds, local hour); tests can pin or shift it.
#pragma once

#include <cstdint>
#include <optional>

namespace eng {

class WallClock {
  public:
    // The running engine's clock (the system's when no engine is running).
    static int64_t NowUnixSeconds();
    static int NowLocalHour();

    int64_t UnixSeconds() const;
    int LocalHour() const;
    void Pin(int64_t unixSeconds) { pinned_ = unixSeconds; }
    // From now on the clock reads unixSeconds plus the whole seconds *runSeconds has grown
    // since this call (the engine's real time: the virtual clock when headless), so a run
    // set to a moment is the same on every machine and its time still goes on.
    void StartAt(int64_t unixSeconds, const double* runSeconds) {
        startedAt_ = unixSeconds;
        runSeconds_ = runSeconds;
        runSecondsAtStart_ = runSeconds ? *runSeconds : 0.0;
    }
    void Unpin() { pinned_.reset(); }
    void Advance(int64_t seconds) { offset_ += seconds; }
    void PinHour(int hour) { pinnedHour_ = hour; }

  private:
    std::optional<int64_t> pinned_;
    std::optional<int64_t> startedAt_;
    const double* runSeconds_ = nullptr;
    double runSecondsAtStart_ = 0.0;
    std::optional<int> pinnedHour_;
    int64_t offset_ = 0;  // seconds added by Advance
};

}  // namespace eng
