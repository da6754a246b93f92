#include "platform/sdl/desktop_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "platform/engine/ui/ui_system.h"

namespace eng {

double FrameStats::MeanMs(const std::vector<double>& v) {
    if (v.empty()) return 0.0;
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()) * 1e3;
}

// Takes the nearest rank without interpolating: p = 50 over 5 values gives ceil(2.5) - 1 = 2, the
// third smallest. It sorts a copy because the caller's list is in frame order.
double FrameStats::PercentileMs(const std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)] * 1e3;
}

void FrameStats::Reserve(std::size_t frames) {
    for (FrameSamples* s : {&frameSeconds, &threadCpuSeconds, &renderCpuSeconds}) s->Reserve(frames);
}

namespace {

using Clock = std::chrono::steady_clock;

// Where the measured frames began: FrameStats counts the whole run's figures from there.
struct MeasureStart {
    bool on = false;
    double processCpu = 0.0;                   // seconds of the process's CPU time
    unsigned long long renderAllocations = 0;  // the render thread's so far
};

void StartMeasuring(SdlBackend& backend, FrameStats& stats, MeasureStart& start) {
    backend.RecordRenderTimes(&stats.renderCpuSeconds);
    start.renderAllocations = backend.renderAllocations();
    start.processCpu = ProcessCpuSeconds();
    start.on = true;
}

// Logs how long after launch the first frame was presented, and notes the first frame that
// shows UI (the loading screen); both once, and only when the launch time is known.
void NoteFirstFrames(Engine& engine, SdlBackend& backend, const DesktopLoopOptions& o, FrameStats* stats,
                     bool presented, long frames) {
    if (presented && backend.framesPresented() == 1 && o.launchNs > 0) {
        const double s = static_cast<double>(WallClockNs() - o.launchNs) * 1e-9;
        if (stats) stats->firstFrameSeconds = s;
        engine.log().Write(LogLevel::Log, "WINDOW: first frame presented " +
                                              std::to_string(static_cast<int>(std::lround(s * 1e3))) +
                                              " ms after launch");
    }
    if (stats && o.launchNs > 0 && stats->firstUiFrame == 0)
        if (const UISystem* ui = UISystem::Find(); ui && !ui->drawList().commands.empty()) {
            // This frame's drawing is on its way to the screen: wait for it, once.
            backend.WaitForRenderer();
            stats->firstUiFrameSeconds = static_cast<double>(WallClockNs() - o.launchNs) * 1e-9;
            stats->firstUiFrame = frames;
        }
}

// Seconds of wall time left before the wall-time limit (infinity without one).
double WallSecondsLeft(const DesktopLoopOptions& o, Clock::time_point start) {
    if (o.wallSeconds <= 0.0) return HUGE_VAL;
    return o.wallSeconds - std::chrono::duration<double>(Clock::now() - start).count();
}

// The run is over: the screenshot asked for is written, or a frame or time limit is reached.
bool RunOver(Engine& engine, SdlBackend& backend, const DesktopLoopOptions& o, bool screenshotRequested, long frames,
             Clock::time_point start) {
    if (screenshotRequested && !backend.screenshotPending()) return true;
    if (o.frames > 0 && frames >= o.frames) return true;
    if (WallSecondsLeft(o, start) <= 0.0) return true;
    return o.seconds > 0.0 && engine.time().realtime >= o.seconds;
}

}  // namespace

int RunDesktopLoop(Engine& engine, SdlBackend& backend, const DesktopLoopOptions& o, FrameStats* stats) {
    const auto start = Clock::now();
    auto last = start;
    const double interval = 1.0 / std::max(30.0, backend.refreshRate());
    bool screenshotRequested = false;
    long frames = 0;
    MeasureStart measure;
    // Figures are kept only for a measurement, which made room for them.
    if (stats && !stats->recording()) stats = nullptr;
    if (stats && o.measureFrom <= 0.0) StartMeasuring(backend, *stats, measure);
    while (!engine.quitRequested()) {
        if (engine.applicationPaused()) {
            // Nothing runs while the window is in the background: wait for an event (or a
            // tenth of a second, less when the wall-time limit comes sooner) instead of spinning.
            const double left = WallSecondsLeft(o, start);
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(std::ceil(left * 1e3), 0.0, 100.0)));
        }
        const auto frameStart = Clock::now();
        const double dt = std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, o.maxFrameTime);
        last = frameStart;

        if (!o.screenshot.empty() && !screenshotRequested && engine.time().realtime + dt >= o.screenshotAt) {
            backend.RequestScreenshot(o.screenshot);
            screenshotRequested = true;
        }
        if (stats && !measure.on && engine.time().realtime >= o.measureFrom) StartMeasuring(backend, *stats, measure);
        const uint64_t presentedBefore = backend.framesPresented();
        const double cpuStart = measure.on ? ThreadCpuSeconds() : 0.0;
        const unsigned long long allocationsBefore = ThreadAllocations();
        engine.Frame(frames == 0 ? 0.0 : dt);
        ++frames;
        const bool presented = backend.framesPresented() != presentedBefore;
        const double total = std::chrono::duration<double>(Clock::now() - frameStart).count();
        if (measure.on) {
            stats->mainAllocations += ThreadAllocations() - allocationsBefore;
            stats->frameSeconds.Add(total - backend.lastWaitSeconds());
            stats->threadCpuSeconds.Add(ThreadCpuSeconds() - cpuStart);
            ++stats->measuredFrames;
        }
        NoteFirstFrames(engine, backend, o, stats, presented, frames);
        if (RunOver(engine, backend, o, screenshotRequested, frames, start)) break;

        if (o.paced && !engine.applicationPaused()) {
            // With working vsync the swap already waited; otherwise sleep out the interval.
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (spent < interval - 0.001) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        }
    }
    backend.WaitForRenderer();
    if (measure.on) {
        stats->processCpuSeconds = ProcessCpuSeconds() - measure.processCpu;
        stats->renderAllocations = backend.renderAllocations() - measure.renderAllocations;
        backend.RecordRenderTimes(nullptr);
    }
    return engine.exitCode();
}

}  // namespace eng
