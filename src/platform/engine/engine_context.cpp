#include "platform/engine/engine_context.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "build_config.h"
#include "platform/engine/render/engine_components.h"
#include "platform/engine/ui/ui_components.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)) {
    assert(!g_engine && "only one Engine at a time");
    g_engine = this;
    log_.SetEcho(config_.echoLog);
    app_.version = TARVEX_VERSION;
    app_.identifier = TARVEX_APP_ID;
    app_.isMobilePlatform = backend_->HasTouchscreen();
    app_.platform = backend_->IsHeadless() ? RuntimePlatform::Headless : RuntimePlatform::LinuxPlayer;
    input_.SetScreen(backend_->ScreenSize(), backend_->Dpi());

    random_.Seed(config_.seed ? config_.seed : static_cast<uint32_t>(clock_.UnixSeconds()));

    dataDir_ = config_.dataDir.empty() ? backend_->DefaultDataDir() : config_.dataDir;
    if (config_.memoryStore) {
        store_ = MakeMemoryStore();
    } else if (dataDir_.empty()) {
        log_.Write(LogLevel::Error,
                   "STORE: there is no per-user data folder (HOME and XDG_DATA_HOME are unset and "
                   "the user has no home directory); settings are kept in memory only");
        store_ = MakeMemoryStore();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        if (ec) {
            log_.Write(LogLevel::Error, "STORE: cannot create data folder '" + dataDir_ + "' (" +
                                            ec.message() + "); settings are kept in memory only");
            store_ = MakeMemoryStore();
        } else {
            store_ = MakeSqliteStore((std::filesystem::path(dataDir_) / "settings.db").string());
        }
    }
    RegisterEngineComponents(registry_);
    RegisterUIComponents(registry_);
    if (config_.registerComponents) config_.registerComponents(registry_);
    scenes_ = std::make_unique<SceneManager>(*this, config_.contentDir);
    RegisterBuiltinSystems(*this);
}

Engine::~Engine() {
    systems_.clear();
    store_.reset();  // saves what still waits, and says so, while the log is reachable
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() {
    assert(g_engine && "no engine is running");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> s) { systems_.push_back(std::move(s)); }

void Engine::SetApplicationPaused(bool paused) { world_.BroadcastApplicationPause(paused); }

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    if (t.timeScale <= 0.0f) return;
    t.fixedAccumulator += t.deltaTime;
    const float frameDelta = t.deltaTime;
    constexpr double eps = 1e-7;
    while (t.fixedAccumulator + eps >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++t.fixedStepCount;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        world_.RunFixedUpdate();
        for (auto& s : systems_) s->OnFixedStep();
        routines_.RunFixed(t.fixedStepCount);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
}

void Engine::Frame(double realDelta) {
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    t.realtime += realDelta;
    const double scaled = std::min(realDelta, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    backend_->PollEvents(*this);
    input_.SetScreen(backend_->ScreenSize(), backend_->Dpi());
    input_.BeginFrame();
    scenes_->Tick();
    for (auto& s : systems_) s->OnFrameBegin();

    world_.RunStarts();
    RunFixedSteps();
    world_.RunUpdate();
    routines_.RunTimed(t.frameCount, t.time, t.realtime);
    for (auto& s : systems_) s->OnTweenPhase();
    world_.RunLateUpdate();
    for (auto& s : systems_) s->OnLateFrame();
    world_.RunOnGUI();
    backend_->Render(*this);
    world_.ProcessDestroys();
    scenes_->ProcessPending();
    store_->Flush();
}

// ---- static facades -----------------------------------------------------------------------

TimeState& Time::State() { return Engine::Get().time(); }
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float s) { State().timeScale = std::max(0.0f, s); }
float Time::time() { return static_cast<float>(State().time); }
float Time::UnscaledTime() { return static_cast<float>(State().realtime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().realtime); }
double Time::TimeAsDouble() { return State().time; }
double Time::RealtimeAsDouble() { return State().realtime; }
int Time::FrameCount() { return static_cast<int>(State().frameCount); }

float RandomSource::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}
int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}
float Random::value() { return Engine::Get().random().Value(); }
float Random::Range(float a, float b) { return Engine::Get().random().Range(a, b); }
int Random::Range(int a, int b) { return Engine::Get().random().Range(a, b); }
void Random::InitState(uint32_t seed) { Engine::Get().random().Seed(seed); }

int PlayerPrefs::GetInt(const std::string& k, int d) { return Engine::Get().store().FindInt(k).value_or(d); }
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) {
    return Engine::Get().store().FindString(k).value_or(d);
}
void PlayerPrefs::SetInt(const std::string& k, int v) { Engine::Get().store().SetInt(k, v); }
void PlayerPrefs::SetString(const std::string& k, const std::string& v) { Engine::Get().store().SetString(k, v); }
bool PlayerPrefs::HasKey(const std::string& k) { return Engine::Get().store().HasKey(k); }
void PlayerPrefs::DeleteKey(const std::string& k) { Engine::Get().store().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { Engine::Get().store().DeleteAll(); }

}  // namespace eng
