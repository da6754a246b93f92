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
    void Unpin() { pinned_.reset(); }
    void Advance(int64_t seconds) { offset_ += seconds; }
    void PinHour(int hour) { pinnedHour_ = hour; }

  private:
    std::optional<int64_t> pinned_;
    std::optional<int> pinnedHour_;
    int64_t offset_ = 0;  // seconds added by Advance
};

}  // namespace eng
