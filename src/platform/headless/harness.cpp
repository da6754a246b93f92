/*
 * Builds a whole engine on a headless backend and moves it forward by calling Frame with the same
 * fixed frame time, so time passes just as fast as frames are run. Step, RunSeconds and RunUntil
 * share that loop and stop once the engine is asked to quit. Taps and keys go to the backend.
 */
#include "platform/headless/harness.h"

#include <utility>

#include "build_config.h"

namespace eng {

Harness::Harness(HarnessOptions o) : options_(std::move(o)) {
    auto backend = std::make_unique<HeadlessBackend>(options_.screen, 160.0f, options_.touchscreen);
    backend_ = backend.get();
    EngineConfig cfg;
    cfg.contentDir = options_.contentDir.empty() ? TARVEX_CONTENT_DIR : options_.contentDir;
    cfg.generatedDir = options_.generatedDir;
    cfg.dataDir = options_.dataDir;
    cfg.memoryStore = options_.memoryStore;
    cfg.seed = options_.seed;
    cfg.echoLog = options_.echoLog;
    cfg.registerComponents = options_.registerComponents;
    // Leaves an empty set in options_, which is kept for its frame time and other settings.
    cfg.services = std::exchange(options_.services, ServiceSet());
    if (!options_.tracePath.empty()) trace_ = std::make_unique<TraceFile>(options_.tracePath);
    engine_ = std::make_unique<Engine>(std::move(cfg), std::move(backend));
    if (trace_) trace_->Attach(*engine_);
    engine_->AttachServices();  // after the trace, which records the screens they make
}

Harness::~Harness() { Finish(); }

// Runs once: an explicit call leaves nothing for the destructor to do.
void Harness::Finish() {
    if (finished_) return;
    finished_ = true;
    if (trace_) trace_->Finish();
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames && !engine_->quitRequested(); ++i) engine_->Frame(options_.frameTime);
}

void Harness::RunSeconds(double seconds) {
    // Whole frames: the number of frames is rounded so that 1 s is exactly 60 frames.
    const long frames = std::lround(seconds / options_.frameTime);
    for (long i = 0; i < frames && !engine_->quitRequested(); ++i) engine_->Frame(options_.frameTime);
}

// The condition is tested before the first frame, so one that already holds runs none.
bool Harness::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = realtime() + maxSeconds;
    while (!pred()) {
        if (realtime() >= end - 1e-9 || engine_->quitRequested()) return false;
        engine_->Frame(options_.frameTime);
    }
    return true;
}

void Harness::Tap(glm::vec2 f) {
    const glm::ivec2 s = backend_->ScreenSize();
    // Turns y over: the fraction counts from the top, pixels from the bottom. On a 1920 pixel high
    // screen, 0.25 becomes 1440.
    backend_->Tap(*engine_, {f.x * static_cast<float>(s.x), (1.0f - f.y) * static_cast<float>(s.y)});
}

void Harness::Key(const std::string& key) { backend_->Key(*engine_, key); }

}  // namespace eng
