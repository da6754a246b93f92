// Headless harness: runs the real engine loop on a virtual clock (1/60 s a frame by
// default) with scripted input. Used by unit tests, `tarvex --headless` and tools/.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/trace_file.h"
#include "platform/engine_host.h"
#include "platform/headless/headless_backend.h"

namespace eng {

struct HarnessOptions {
    std::string contentDir;    // empty = the source tree's content/
    std::string generatedDir;  // sprites/ and audio/; empty = the build's generated/
    std::string dataDir;       // used when memoryStore is false
    bool memoryStore = true;
    uint32_t seed = 1;
    double frameTime = 1.0 / 60.0;  // seconds of the virtual clock per frame
    glm::ivec2 screen{1080, 1920};  // pixels
    bool touchscreen = false;
    bool echoLog = false;
    std::string tracePath;  // JSON lines of what happened; empty = none
    std::function<void(ComponentRegistry&)> registerComponents;
    ServiceSet services;  // handed to the engine, which owns them from its start
};

class Harness {
  public:
    explicit Harness(HarnessOptions o = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    HeadlessBackend& backend() { return *backend_; }

    // Loads a scene at once (as the start of the application does with scene 0).
    void LoadScene(int index) { engine_->scenes().LoadNow(index); }
    void Step(int frames = 1);
    // Runs frames until `seconds` more of real time have passed (or quit).
    void RunSeconds(double seconds);
    // Runs until pred() holds; false when maxSeconds of real time passed first.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

    void Tap(glm::vec2 fraction = {0.5f, 0.5f});
    void Key(const std::string& key);
    double realtime() const { return engine_->time().realtime; }
    double frameTime() const { return options_.frameTime; }

    // Closes the trace with its "end" line (also done by the destructor).
    void Finish();

  private:
    HarnessOptions options_;
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TraceFile> trace_;
    bool finished_ = false;
};

}  // namespace eng
