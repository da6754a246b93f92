// The measurement of tarvex_measure (bench/desktop/measure.sh): hidden options for the loop's
// frame limit (--frames), the launch moment (--launch-ns) and the start of the measured span
// (--measure-from), the bench scene in place of the game (--bench-scene), the heap allocation
// counter, and one line of frame figures at the end.
#pragma once

#include "app/measurement.h"

namespace bench {

class WindowMeasurement : public Measurement {
  public:
    void AddOptions(CLI::App& app) override;
    void Prepare(eng::DesktopLoopOptions& loop) override;
    bool StartScene(eng::Engine& engine, eng::DesktopLoopOptions& loop) override;
    void Report(eng::FrameStats& stats) override;

  private:
    bool benchScene_ = false;
    long frames_ = 0;
    long long launchNs_ = 0;
    double measureFrom_ = 0.0;  // seconds of real time before the measured frames
};

}  // namespace bench
