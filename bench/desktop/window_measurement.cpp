/*
 * Adds measuring to a game run through four steps that share the parsed option values. The options
 * are registered first, and parsing fills the private fields. Prepare then copies those fields
 * into the loop's options and sizes the sample storage, StartScene may build the bench scene, and
 * Report turns the collected samples into one printed line.
 */
#include "bench/desktop/window_measurement.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "app/option_checks.h"
#include "bench/alloc_counter.h"
#include "bench/desktop/bench_scene.h"
#include "platform/engine_host.h"
#include "platform/sdl/desktop_loop.h"

namespace bench {

void WindowMeasurement::AddOptions(CLI::App& app) {
    const std::string maxSeconds = fmt::format("{}", eng::kMaxRunSeconds);
    // The empty group name keeps an option out of the help text while it still parses.
    app.add_flag("--bench-scene", benchScene_, "")->group("");
    app.add_option("--frames", frames_, "")
        ->group("")
        ->check(IntegerCheck(0, std::numeric_limits<long>::max(), "", "--frames"));
    app.add_option("--launch-ns", launchNs_, "")
        ->group("")
        ->check(IntegerCheck(0, std::numeric_limits<long long>::max(), "", "--launch-ns"));
    app.add_option("--measure-from", measureFrom_, "")
        ->group("")
        ->check(NumberCheck([](double v) { return v >= 0.0 && v <= eng::kMaxRunSeconds; }, "0 to " + maxSeconds));
}

// A frame limit wins over a time limit. With seconds 10 and measureFrom 2, the span is 8 s, giving
// 8 * 240 + 240 = 2160 frames; a span clamped to 0 still leaves room for 240.
std::size_t WindowMeasurement::FramesToRecord(const eng::DesktopLoopOptions& loop) {
    if (loop.frames > 0) return static_cast<std::size_t>(std::min<long>(loop.frames, kMostFrames));
    if (loop.seconds > 0.0) {
        const double span = std::max(0.0, loop.seconds - loop.measureFrom);
        return static_cast<std::size_t>(
            std::min(std::ceil(span * kFastestRefresh) + kFastestRefresh, double(kMostFrames)));
    }
    return kUnlimitedRunFrames;
}

void WindowMeasurement::Prepare(eng::DesktopLoopOptions& loop, eng::FrameStats& stats) {
    loop.frames = frames_;
    // A bench scene without a frame limit gets 600 frames.
    if (benchScene_ && loop.frames == 0) loop.frames = 600;
    loop.launchNs = launchNs_;
    loop.measureFrom = measureFrom_;
    // FramesToRecord reads frames and measureFrom from the loop, so both must be set before this
    // call.
    stats.Reserve(FramesToRecord(loop));
    // The count is per thread, so a difference between two readings means something only when both
    // come from the same thread.
    eng::SetAllocationCounter([]() -> unsigned long long { return ThreadHeapAllocations(); });
}

bool WindowMeasurement::StartScene(eng::Engine& engine, eng::DesktopLoopOptions&) {
    if (!benchScene_) return false;
    eng::BuildBenchScene(engine);
    return true;
}

void WindowMeasurement::Report(eng::FrameStats& stats) {
    // A frame limit alone prints nothing: the line needs the bench scene or a launch moment.
    if (!benchScene_ && launchNs_ <= 0) return;
    // Frame 1 carries the one-time set-up (shader compiles, first uploads); leave it out.
    if (measureFrom_ <= 0.0)
        for (eng::FrameSamples* s : {&stats.frameSeconds, &stats.threadCpuSeconds, &stats.renderCpuSeconds})
            if (s->size() > 1) s->DropFirst();
    using S = eng::FrameStats;
    const eng::FrameSamples &f = stats.frameSeconds, &t = stats.threadCpuSeconds, &r = stats.renderCpuSeconds;
    // Turns run totals into per-frame figures: 0.9 s of CPU over 600 measured frames prints as 1.5
    // ms. With no measured frames the factor is 0, which avoids a division by zero.
    const double perFrame = stats.measuredFrames > 0 ? 1.0 / static_cast<double>(stats.measuredFrames) : 0.0;
    std::printf(
        "frames=%zu frame_mean_ms=%.3f frame_p99_ms=%.3f thread_cpu_mean_ms=%.3f "
        "thread_cpu_p99_ms=%.3f "
        "render_cpu_mean_ms=%.3f render_cpu_p99_ms=%.3f first_frame_ms=%.1f ui_frame_ms=%.1f "
        "ui_frame=%ld proc_cpu_ms=%.3f main_allocs=%.3f render_allocs=%.3f unrecorded=%llu\n",
        stats.frameSeconds.size(), S::MeanMs(f.values()), S::PercentileMs(f.values(), 99.0), S::MeanMs(t.values()),
        S::PercentileMs(t.values(), 99.0), S::MeanMs(r.values()), S::PercentileMs(r.values(), 99.0),
        stats.firstFrameSeconds * 1e3, stats.firstUiFrameSeconds * 1e3, stats.firstUiFrame,
        stats.processCpuSeconds * 1e3 * perFrame, static_cast<double>(stats.mainAllocations) * perFrame,
        static_cast<double>(stats.renderAllocations) * perFrame, f.leftOut());
}

}  // namespace bench
