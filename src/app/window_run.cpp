#include "app/window_run.h"

#ifdef TARVEX_WINDOW
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/component_table.h"
#include "app/game_start.h"
#include "app/measurement.h"
#include "app/option_checks.h"
#include "app/service_wiring.h"
#include "app/window_geometry.h"
#include "build_config.h"
#include "platform/engine_host.h"
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The window as the player left it last time, unless the command line says otherwise.
eng::SdlOptions WindowOptions(const Options& o, const WindowGeometry& saved) {
    eng::SdlOptions so;
    so.window = saved.size;
    if (o.windowGiven) ParseWindowSize(o.window, so.window);  // checked when the command line was read
    so.position = saved.position;
    so.fullscreen = o.fullscreen || (!o.windowGiven && saved.fullscreen);
    so.forceTouchscreen = o.touchscreen;
    so.title = "Tarvex";
    so.spritesDir = o.files.generatedDir + "/sprites";
    so.audioDir = (std::filesystem::path(o.files.generatedDir) / "audio").string();
    return so;
}

eng::EngineConfig EngineConfigFor(const Options& o) {
    eng::EngineConfig cfg;
    cfg.contentDir = o.contentDir.empty() ? o.files.contentDir : o.contentDir;
    cfg.generatedDir = o.files.generatedDir;
    cfg.dataDir = o.dataDir;
    cfg.seed = o.seed;
    cfg.echoLog = true;
    cfg.registerComponents = RegisterGameComponents;
    return cfg;
}

// Keeps the window's size, place and full-screen state for the next run.
void SaveGeometry(eng::Engine& engine, eng::SdlBackend& sdl, const std::string& geometryPath) {
    WindowGeometry left;
    left.size = sdl.windowedSize();
    left.position = sdl.windowedPosition();
    left.fullscreen = sdl.fullscreen();
    if (std::string saveError; !left.Save(geometryPath, saveError))
        engine.log().Write(eng::LogLevel::Warning,
                           "WINDOW: " + saveError + "; the window's size and place are not kept");
}

}  // namespace

int RunWindow(Options& o, GlDriverWarmUp& warmUp, Measurement* measurement) {
    // The trace file first: one that cannot be written is refused before a window opens.
    std::unique_ptr<eng::TraceFile> trace;
    if (!o.trace.empty()) trace = std::make_unique<eng::TraceFile>(o.trace);
    const std::string geometryPath = WindowGeometry::PathIn(o.dataDir);
    std::string geometryWarning;
    const WindowGeometry saved = WindowGeometry::Load(geometryPath, geometryWarning);
    std::string error;
    std::unique_ptr<eng::SdlBackend> backend = eng::SdlBackend::Create(WindowOptions(o, saved), error);
    warmUp.Finish();
    if (!backend) {
        std::printf("tarvex: %s; running headless\n", error.c_str());
        return -1;
    }
    eng::SdlBackend& sdl = *backend;

    eng::EngineConfig cfg = EngineConfigFor(o);
    cfg.services = std::exchange(o.services, eng::ServiceSet());
    eng::Engine engine(std::move(cfg), std::move(backend));
    if (trace) trace->Attach(engine);
    UseHostClock(engine, o);  // the window's: no frame waits for the network
    if (!geometryWarning.empty()) engine.log().Write(eng::LogLevel::Warning, "WINDOW: " + geometryWarning);
    if (o.loadedScript) {
        sdl.Scripts()->SetTouchscreen(sdl.HasTouchscreen());
        sdl.Scripts()->SetScript(*o.loadedScript);
    }

    eng::DesktopLoopOptions lo;
    lo.seconds = o.seconds;
    lo.screenshot = o.screenshot;
    lo.screenshotAt = o.screenshotAt;
    lo.wallSeconds = o.wallSeconds;
    // Frame figures are kept for a measurement only, in the room it makes for them.
    std::optional<eng::FrameStats> stats;
    if (measurement) measurement->Prepare(lo, stats.emplace());
    if (!measurement || !measurement->StartScene(engine, lo)) StartGame(engine, o, [&] { engine.scenes().LoadNow(0); });
    const int code = eng::RunDesktopLoop(engine, sdl, lo, stats ? &*stats : nullptr);
    SaveGeometry(engine, sdl, geometryPath);
    if (o.analytics) o.analytics->Shutdown(2.0);
    if (measurement) measurement->Report(*stats);
    if (trace) trace->Finish();
    return code;
}
#endif
