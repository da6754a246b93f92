// tarvex: command line, picks the backend, runs the loop.
//
// Without --headless the game opens its desktop window (SDL2 + OpenGL); where there is no
// display it says so in one line and runs headless instead.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/component_table.h"
#include "app/game_options.h"
#include "build_config.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/data_dir_lock.h"
#include "platform/headless/harness.h"

#ifdef TARVEX_HAS_SDL
#include "platform/sdl/bench_scene.h"
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/sdl_backend.h"
#endif

namespace {

struct Options {
    bool headless = false;
    double seconds = 0.0;
    std::string dataDir;
    uint32_t seed = 0;
    std::string script;
    std::string trace;
    std::string contentDir;
    // desktop window
    std::string window = "540x960";
    bool fullscreen = false;
    bool touchscreen = false;
    std::string screenshot;
    double screenshotAt = 0.0;
    GameOptions game;
    // measurement (hidden)
    bool benchScene = false;
    long frames = 0;
    long long launchNs = 0;
};

int RunHeadless(const Options& o) {
    eng::HarnessOptions h;
    h.contentDir = o.contentDir;
    h.dataDir = o.dataDir;
    h.memoryStore = false;
    h.seed = o.seed;
    h.echoLog = true;
    h.tracePath = o.trace;
    h.registerComponents = RegisterGameComponents;
    eng::Harness harness(h);
    if (!o.script.empty()) harness.backend().SetScript(eng::LoadScript(o.script));
    ApplyGameOptions(harness.engine(), o.game);
    harness.LoadScene(0);
    const double seconds = o.seconds > 0 ? o.seconds : 10.0;
    harness.RunSeconds(seconds);
    eng::Engine& e = harness.engine();
    std::printf("tarvex %s headless: %llu frames, %.2f s real time, %.2f s game time, scene %d, %zu objects%s\n",
                TARVEX_VERSION, static_cast<unsigned long long>(e.time().frameCount), e.time().realtime,
                e.time().time, e.world().activeScene(), e.world().ObjectCount(),
                e.quitRequested() ? ", quit requested" : "");
    harness.Finish();
    return e.exitCode();
}

#ifdef TARVEX_HAS_SDL
// Reads "WxH"; false when the text is not two positive numbers.
bool ParseSize(const std::string& s, glm::ivec2& out) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0) return false;
    out = {w, h};
    return true;
}

// Returns -1 when there is no display (the caller then runs headless).
int RunDesktop(const Options& o) {
    eng::SdlOptions so;
    if (!ParseSize(o.window, so.window)) {
        std::fprintf(stderr, "tarvex: --window expects WIDTHxHEIGHT, e.g. 540x960 (got '%s')\n", o.window.c_str());
        return 2;
    }
    so.fullscreen = o.fullscreen;
    so.forceTouchscreen = o.touchscreen;
    so.title = std::string("Tarvex ") + TARVEX_VERSION;
    std::string error;
    std::unique_ptr<eng::SdlBackend> backend = eng::SdlBackend::Create(so, error);
    if (!backend) {
        std::printf("tarvex: %s; running headless\n", error.c_str());
        return -1;
    }
    eng::SdlBackend& sdl = *backend;

    eng::EngineConfig cfg;
    cfg.contentDir = o.contentDir.empty() ? TARVEX_CONTENT_DIR : o.contentDir;
    cfg.dataDir = o.dataDir;
    cfg.seed = o.seed;
    cfg.echoLog = true;
    cfg.registerComponents = RegisterGameComponents;
    std::ofstream trace;
    if (!o.trace.empty()) {
        trace.open(o.trace, std::ios::trunc);
        if (!trace) throw std::runtime_error("cannot write the trace file " + o.trace);
    }
    eng::Engine engine(std::move(cfg), std::move(backend));
    if (trace.is_open()) {
        engine.tracer().SetSink([&trace](const nlohmann::json& j) { trace << j.dump() << '\n'; });
        engine.log().Subscribe([&engine](eng::LogLevel l, const std::string& text) {
            engine.tracer().Emit("log", {{"level", eng::LogLevelName(l)}, {"text", text}});
        });
    }
    if (!o.script.empty()) {
        sdl.Scripts()->SetTouchscreen(sdl.HasTouchscreen());
        sdl.Scripts()->SetScript(eng::LoadScript(o.script));
    }

    eng::DesktopLoopOptions lo;
    lo.seconds = o.seconds;
    lo.frames = o.frames;
    lo.screenshot = o.screenshot;
    lo.screenshotAt = o.screenshotAt;
    lo.launchNs = o.launchNs;
    eng::FrameStats stats;
    if (o.benchScene) {
        eng::BuildBenchScene(engine);
        if (lo.frames == 0) lo.frames = 600;
    } else {
        ApplyGameOptions(engine, o.game);
        engine.scenes().LoadNow(0);
    }
    const int code = eng::RunDesktopLoop(engine, sdl, lo, &stats);
    if (o.benchScene || o.launchNs > 0) {
        // Frame 1 carries the one-time set-up (shader compiles, first uploads); leave it out.
        for (auto* v : {&stats.frameSeconds, &stats.threadCpuSeconds, &stats.renderCpuSeconds})
            if (v->size() > 1) v->erase(v->begin());
        using S = eng::FrameStats;
        std::printf("frames=%zu frame_mean_ms=%.3f frame_p99_ms=%.3f thread_cpu_mean_ms=%.3f thread_cpu_p99_ms=%.3f "
                    "render_cpu_mean_ms=%.3f render_cpu_p99_ms=%.3f first_frame_ms=%.1f\n",
                    stats.frameSeconds.size(), S::MeanMs(stats.frameSeconds), S::PercentileMs(stats.frameSeconds, 99.0),
                    S::MeanMs(stats.threadCpuSeconds), S::PercentileMs(stats.threadCpuSeconds, 99.0),
                    S::MeanMs(stats.renderCpuSeconds), S::PercentileMs(stats.renderCpuSeconds, 99.0),
                    stats.firstFrameSeconds * 1e3);
    }
    if (trace.is_open()) {
        engine.tracer().Emit("end");
        engine.tracer().SetSink(nullptr);
    }
    return code;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tarvex: flip lanes on the ring, dodge the obstacles, collect three keys."};
    Options o;
    app.add_flag("--headless", o.headless, "run without a window or sound, on a virtual clock");
    app.add_option("--seconds", o.seconds, "stop after this many seconds of real (unscaled) time");
    app.add_option(
        "--data-dir", o.dataDir,
        "folder for stored settings (default: the per-user data folder); one game at a time "
        "on a folder: a second one exits with code 2");
    app.add_option("--seed", o.seed, "random seed (default: from the clock)");
    app.add_option("--script", o.script, "scenario script: one 'at SECONDS STEP' a line")->check(CLI::ExistingFile);
    app.add_option("--trace", o.trace, "write JSON lines of what happened to this file");
    app.add_option("--content-dir", o.contentDir, "content folder (default: the installed content)");
    app.add_option("--window", o.window, "window size in screen coordinates, WIDTHxHEIGHT (default 540x960)");
    app.add_flag("--fullscreen", o.fullscreen, "fill the screen");
    app.add_flag("--touchscreen", o.touchscreen, "read the mouse as a finger, as on a phone");
    app.add_option("--screenshot", o.screenshot, "write a PNG of the window to this file, then exit");
    app.add_option("--screenshot-at", o.screenshotAt, "seconds after start at which to take the screenshot");
    app.add_flag("--play-now", o.game.playNow, "skip the lobby: start playing as soon as the game scene is up");
    app.add_option("--level", o.game.level, "play the level shown as LEVEL N (stores N - 1 as the level counter)")
        ->check(CLI::PositiveNumber);
    app.add_flag("--bot", o.game.bot, "let the autopilot tap (demos, soak runs, tests)");
    app.add_flag("--bench-scene", o.benchScene, "")->group("");
    app.add_option("--frames", o.frames, "")->group("");
    app.add_option("--launch-ns", o.launchNs, "")->group("");
    app.set_version_flag("--version", std::string("tarvex ") + TARVEX_VERSION);
    CLI11_PARSE(app, argc, argv);

    // The saved game's folder, never a shared temporary one, held for this game alone: a
    // second game on it would write the same coins and level over this one's.
    if (o.dataDir.empty()) {
        std::string why;
        o.dataDir = eng::PerUserDataDir(&why);
        if (o.dataDir.empty()) {
            std::fprintf(stderr,
                         "tarvex: no folder for the saved game: %s; pass --data-dir FOLDER\n",
                         why.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);  // a failure is the store's to report
    eng::DataDirLock dataLock(o.dataDir);
    if (dataLock.busy()) {
        std::fprintf(stderr, "tarvex: %s; close it first or pass another --data-dir\n",
                     dataLock.message().c_str());
        return 2;
    }
    if (!dataLock.held())
        std::fprintf(stderr, "tarvex: %s; going on without it\n", dataLock.message().c_str());

    try {
#ifdef TARVEX_HAS_SDL
        if (!o.headless) {
            const int code = RunDesktop(o);
            if (code >= 0) return code;
        }
#else
        if (!o.headless) std::puts("tarvex: no desktop window in this build; running headless");
#endif
        return RunHeadless(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex: %s\n", e.what());
        return 2;
    }
}
