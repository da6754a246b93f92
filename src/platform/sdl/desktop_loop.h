// Desktop loop: runs the engine on real time in the SDL window until it quits. Each frame
// measures the real frame time (clamped, so a stall or a breakpoint does not fast-forward
// the game), calls Engine::Frame, and paces itself to the display's refresh rate when vsync
// does not (sleeping, not spinning). While the application is paused (the window lost the
// focus or is minimised) no frame runs and the loop blocks on the event queue; the time spent
// so counts towards no limit but the wall-time one.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/clocks.h"
#include "platform/sdl/frame_samples.h"
#include "platform/sdl/sdl_backend.h"

namespace eng {

struct DesktopLoopOptions {
    double seconds = 0.0;       // stop after this much real time (0 = until quit)
    double wallSeconds = 0.0;   // stop after this much wall time, paused or not (0 = no limit)
    long frames = 0;            // stop after this many frames (0 = no limit)
    std::string screenshot;     // PNG written at screenshotAt, then the loop ends
    double screenshotAt = 0.0;  // seconds of real time since the start
    bool paced = true;          // sleep out the rest of each refresh interval
    double maxFrameTime = 0.1;  // seconds; longer frames count as this long
    long long launchNs = 0;     // wall-clock ns when the process was launched (0 = not reported)
    double measureFrom = 0.0;   // FrameStats cover the frames from this much real time on (seconds)
};

// The figures of a measured run. The loop records the per-frame ones only when Reserve made
// room for them, and never more than that room.
struct FrameStats {
    // Per frame: wall time of Engine::Frame minus the time it was blocked on drawing and
    // presenting, and the CPU time the game's thread spent in the whole frame (waits and
    // other processes' turns left out); per presented frame, the render thread's CPU time.
    FrameSamples frameSeconds, threadCpuSeconds, renderCpuSeconds;
    double firstFrameSeconds = 0.0;  // launch to first presented frame (when launchNs given)
    // Launch to the first presented frame that shows UI (the loading screen), and its number.
    double firstUiFrameSeconds = 0.0;
    long firstUiFrame = 0;
    // Over the measured frames: the whole process's CPU time (seconds, every thread), and the
    // heap allocations of the game's thread and of the render thread (0 without a counter).
    double processCpuSeconds = 0.0;
    unsigned long long mainAllocations = 0, renderAllocations = 0;
    long measuredFrames = 0;
    // Room for this many frames in each of the per-frame figures (0: none are recorded).
    void Reserve(std::size_t frames);
    bool recording() const { return frameSeconds.room() > 0; }
    static double MeanMs(const std::vector<double>& v);
    static double PercentileMs(const std::vector<double>& v, double p);
};

// Runs until the engine asks to quit or a limit is reached; returns the engine's exit code.
int RunDesktopLoop(Engine& engine, SdlBackend& backend, const DesktopLoopOptions& options, FrameStats* stats = nullptr);

}  // namespace eng
