// The measurement of tarvex_measure (bench/desktop/measure.sh): hidden options for the loop's
// frame limit (--frames), the launch moment (--launch-ns) and the start of the measured span
// (--measure-from), the bench scene in place of the game (--bench-scene), the heap allocation
// counter, and one line of frame figures at the end.
#pragma once

#include <cstddef>

#include "app/measurement.h"

namespace bench {

class WindowMeasurement : public Measurement {
  public:
    void AddOptions(CLI::App& app) override;
    void Prepare(eng::DesktopLoopOptions& loop, eng::FrameStats& stats) override;
    bool StartScene(eng::Engine& engine, eng::DesktopLoopOptions& loop) override;
    void Report(eng::FrameStats& stats) override;

  private:
    // Frames the figures have room for: the frame limit, else the measured span at the fastest
    // refresh rate (with a second to spare), else 18 minutes at 60 a second; at most kMostFrames.
    static std::size_t FramesToRecord(const eng::DesktopLoopOptions& loop);
    static constexpr double kFastestRefresh = 240.0;
    static constexpr long kMostFrames = 1L << 20;
    static constexpr std::size_t kUnlimitedRunFrames = 1 << 16;

    bool benchScene_ = false;
    long frames_ = 0;
    long long launchNs_ = 0;
    double measureFrom_ = 0.0;  // seconds of real time before the measured frames
};

}  // namespace bench
