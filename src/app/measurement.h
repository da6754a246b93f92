// A measurement of the window's frames, for the measurement build (tarvex_measure, run by
// bench/desktop/measure.sh): its hidden options, the loop's limits, a scene of its own in
// place of the game, and the figures printed when the loop ends. The game itself has none.
#pragma once

namespace CLI {
class App;
}
namespace eng {
class Engine;
struct DesktopLoopOptions;
struct FrameStats;
}  // namespace eng

class Measurement {
  public:
    virtual ~Measurement() = default;
    // Adds the measurement's options to the command line, hidden from --help.
    virtual void AddOptions(CLI::App& app) = 0;
    // Sets the loop's frame limit and measured span, makes room in `stats` for the frames it
    // measures (the loop records no more than that), and starts counting allocations.
    virtual void Prepare(eng::DesktopLoopOptions& loop, eng::FrameStats& stats) = 0;
    // Builds the measurement's own scene instead of the game's when asked to; false: the game starts.
    virtual bool StartScene(eng::Engine& engine, eng::DesktopLoopOptions& loop) = 0;
    // Prints the frame figures of a measured run.
    virtual void Report(eng::FrameStats& stats) = 0;
};
