/*
 * Builds an engine around a backend, drives its frames, takes it down, and lets the static calls
 * (Time, Random, StoredSettings) reach the current engine. That engine is the static current_, set
 * on construction and by Frame for its own duration, with LiveEngines as the fallback when one
 * goes. The constructor makes the built-in systems but does not hook them in; AttachServices does,
 * so it must come before the frames that are to run them. Each frame then passes through the
 * world, the hooks, the routines and the scene loader in a fixed order, ending with the store.
 */
#include "platform/engine/engine_context.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "build_config.h"
#include "platform/engine/anim/animator_system.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/check.h"
#include "platform/engine/data_dir.h"
#include "platform/engine/physics/physics_system.h"
#include "platform/engine/render/engine_components.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/tween/tween_manager.h"
#include "platform/engine/ui/ui_components.h"
#include "platform/engine/ui/ui_system.h"

namespace eng {

namespace {
// Engines alive now, oldest first: the newest is current when the current one goes.
std::vector<Engine*>& LiveEngines() {
    // Made on first use, so it is ready even for an engine built during static initialisation.
    static std::vector<Engine*> live;
    return live;
}

// Makes an engine current for a scope and restores the one before.
class CurrentScope {
  public:
    explicit CurrentScope(Engine* e) : previous_(Engine::Current()) { e->MakeCurrent(); }
    ~CurrentScope() {
        // With no engine current before, there is nothing to restore and the scope's engine stays
        // current.
        if (previous_) previous_->MakeCurrent();
    }

  private:
    Engine* previous_;
};
}  // namespace

// The try covers the member initialisers as well as the body. A constructor's handler rethrows on
// reaching its end, so the caller still gets the exception; the members are gone by then, so the
// handler keeps to static state.
Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend) try
    : config_(std::move(config)), backend_(std::move(backend)) {
    ENG_CHECK(backend_, "an Engine needs a backend (the headless one for tests and tools)");
    LiveEngines().push_back(this);
    current_ = this;
    log_.SetEcho(config_.echoLog);
    app_.version = TARVEX_VERSION;
    app_.identifier = TARVEX_APP_ID;
    app_.isMobilePlatform = backend_->HasTouchscreen();
    app_.platform = backend_->IsHeadless() ? PlatformKind::Headless : PlatformKind::Desktop;
    input_.SetScreen(backend_->ScreenSize(), backend_->Dpi());

    // A seed of 0 means none was given and the clock supplies one; any other value makes the
    // random sequence repeatable.
    random_.Seed(config_.seed ? config_.seed : static_cast<uint32_t>(clock_.UnixSeconds()));

    dataDir_ = config_.dataDir.empty() ? backend_->DefaultDataDir() : config_.dataDir;
    // Three cases end in a memory store: it was asked for, there is no folder, or the folder
    // cannot be made. The last two log an error and let the engine start anyway, with settings
    // that do not outlast it.
    if (config_.memoryStore) {
        store_ = MakeMemoryStore();
    } else if (dataDir_.empty()) {
        log_.Write(LogLevel::Error,
                   "STORE: there is no per-user data folder (HOME and XDG_DATA_HOME are unset and "
                   "the user has no home directory); settings are kept in memory only");
        store_ = MakeMemoryStore();
    } else {
        std::error_code ec;
        if (!MakeDataDir(dataDir_, ec)) {
            log_.Write(LogLevel::Error, "STORE: cannot create data folder '" + dataDir_ + "' (" + ec.message() +
                                            "); settings are kept in memory only");
            store_ = MakeMemoryStore();
        } else {
            store_ = MakeSqliteStore((std::filesystem::path(dataDir_) / "settings.db").string());
        }
    }
    RegisterEngineComponents(registry_);
    RegisterUIComponents(registry_);
    if (config_.registerComponents) config_.registerComponents(registry_);
    scenes_ = std::make_unique<SceneLoader>(*this, config_.contentDir);
    CreateBuiltinSystems();
    // The exchange leaves a fresh, empty set in config_ instead of a moved-from one; from here on
    // services_ holds the services.
    services_ = std::exchange(config_.services, ServiceSet());
} catch (...) {
    // An engine that could not be made (a content error, say) is no engine: the one current
    // before it, or none, is current again, so nothing reaches the half-made one.
    auto& live = LiveEngines();
    // If the failure came before the engine joined the list, this finds nothing to erase and
    // current_ still names the earlier engine.
    std::erase(live, this);
    if (current_ == this) current_ = live.empty() ? nullptr : live.back();
}

void Engine::AttachServices() {
    if (servicesAttached_) return;
    // Set before AttachTo, so a call made while the services attach returns at once instead of
    // attaching them twice.
    servicesAttached_ = true;
    services_.AttachTo(*this);
    RebuildHooks();
}

// Built-in systems in frame order. Within a phase the order below holds: tweens move nodes
// first, then animators apply their clips.
void Engine::CreateBuiltinSystems() {
    physics_ = std::make_unique<PhysicsSystem>();
    tweens_ = std::make_unique<TweenManager>();
    animators_ = std::make_unique<AnimatorSystem>();
    render_ = std::make_unique<RenderSystem>();
    audio_ = std::make_unique<AudioSystem>(backend_->Audio());
    ui_ = std::make_unique<UISystem>(*this);
}

// List order is call order within each phase: built-in systems, then services, then added ones.
// Building it afresh keeps a system added before AttachServices from appearing twice, and moves it
// behind the services. The pointers are borrowed; the members and the services own the systems.
void Engine::RebuildHooks() {
    hooks_ = {physics_.get(), tweens_.get(), animators_.get(), render_.get(), audio_.get(), ui_.get()};
    for (EngineSystem* s : services_.Systems()) hooks_.push_back(s);
    for (const auto& s : extraSystems_) hooks_.push_back(s.get());
}

Engine::~Engine() {
    // Objects go first, while this engine is current and every system they leave is there.
    Engine* const before = current_;
    current_ = this;
    world_.Clear();
    // The borrowed pointers go before the systems they point to. The built-in systems then go in
    // the reverse of the order they were made in.
    hooks_.clear();
    services_.DetachAll();
    extraSystems_.clear();
    ui_.reset();
    audio_.reset();
    render_.reset();
    animators_.reset();
    tweens_.reset();
    physics_.reset();
    store_.reset();  // saves what still waits, and says so, while the log is reachable
    auto& live = LiveEngines();
    std::erase(live, this);
    // With A and then B alive, destroying A while B is current leaves B current; destroying B
    // while it is current falls back to A.
    current_ = before && before != this ? before : (live.empty() ? nullptr : live.back());
}

Engine& Engine::Get() {
    ENG_CHECK(current_, "no engine is running: create an eng::Engine before using the scene, time or settings");
    return *current_;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> s) {
    // Not to be called from inside a hook: the frame walks hooks_ by iterator, and growing the
    // vector may move its storage.
    hooks_.push_back(s.get());
    extraSystems_.push_back(std::move(s));
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    const bool before = GamePaused();
    paused_ = paused;
    tracer_.Emit("pause", {{"paused", paused}});
    NotifyGamePause(before);
}

// `before` is GamePaused() as it stood ahead of the change. A change of paused_ or covered_ that
// leaves that answer the same is traced by the caller but reaches neither the components nor the
// audio device.
void Engine::NotifyGamePause(bool before) {
    const bool paused = GamePaused();
    if (paused == before) return;
    // Components hear of it while the sound is on, and on resuming once it is back on.
    if (!paused) audio_->device().SetSilenced(false);
    world_.BroadcastApplicationPause(paused);
    if (paused) audio_->device().SetSilenced(true);
}

// Frame takes over the wanted cover here, ahead of its test of covered_, so a request made in the
// middle of a frame waits for the next one.
void Engine::ApplyCover() {
    if (coverWanted_ == covered_) return;
    const bool before = GamePaused();
    covered_ = coverWanted_;
    tracer_.Emit("pause", {{"paused", covered_}, {"covered", true}});
    NotifyGamePause(before);
}

void Engine::CoveredFrame() {
    // Scaled time stands still and nothing of the game runs; the covering screen's clock (real
    // time), its input and its drawing go on.
    TimeState& t = time_;
    t.deltaTime = 0.0f;
    backend_->PollEvents(*this);
    input_.SetScreen(backend_->ScreenSize(), backend_->Dpi());
    input_.BeginFrame();
    // Only the first and the last hook run. OnFixedStep, OnTweenPhase and the scene loader's Tick
    // and ProcessPending are left out, so their work waits until the cover is gone.
    for (EngineSystem* s : hooks_) s->OnFrameBegin();
    for (EngineSystem* s : hooks_) s->OnLateFrame();
    backend_->Render(*this);
    world_.ProcessDestroys();
    store_->Flush(t.realtime);
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    if (t.timeScale <= 0.0f) return;
    t.fixedAccumulator += t.deltaTime;
    const float frameDelta = t.deltaTime;
    constexpr double eps = 1e-7;
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 stays in the accumulator for
    // the next frame. The small eps lets a step run when rounding has left the sum a hair short.
    while (t.fixedAccumulator + eps >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++t.fixedStepCount;
        t.inFixedStep = true;
        // Code run in a step reads the step's length from Time::DeltaTime(). The frame's own value
        // is put back after each step, for the phases that follow.
        t.deltaTime = t.fixedDeltaTime;
        world_.RunFixedUpdate();
        for (EngineSystem* s : hooks_) s->OnFixedStep();
        routines_.RunFixed(t.fixedStepCount);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
}

void Engine::Frame(double realDelta) {
    CurrentScope scope(this);
    if (paused_) {
        // Only the events that may bring the application back; the time spent away is not
        // played.
        backend_->PollEvents(*this);
        if (paused_) return;
        // Zeroed before the lines below use it, so realtime does not jump either. The frame that
        // brings the application back otherwise runs in full.
        realDelta = 0.0;
    }
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    t.realtime += realDelta;
    ApplyCover();
    if (covered_) {
        CoveredFrame();
        return;
    }
    // The cap comes before the scale: with a cap of 0.1 and a scale of 2, a stall of 5 seconds
    // advances game time by 0.2, which also limits the fixed steps to catch up on. realtime has
    // already taken the full 5.
    const double scaled = std::min(realDelta, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;

    backend_->PollEvents(*this);
    input_.SetScreen(backend_->ScreenSize(), backend_->Dpi());
    input_.BeginFrame();
    scenes_->Tick();
    for (EngineSystem* s : hooks_) s->OnFrameBegin();

    // Starts run ahead of the fixed steps and updates, and the timed routines after the updates
    // but before the tween phase.
    world_.RunStarts();
    RunFixedSteps();
    world_.RunUpdate();
    routines_.RunTimed(t.frameCount, t.time, t.realtime);
    for (EngineSystem* s : hooks_) s->OnTweenPhase();
    world_.RunLateUpdate();
    for (EngineSystem* s : hooks_) s->OnLateFrame();
    world_.RunOnGUI();
    backend_->Render(*this);
    world_.ProcessDestroys();
    scenes_->ProcessPending();
    // Last, so that settings changed anywhere in the frame, scene changes included, are already in
    // the store. It is given real time, which goes on while scaled time stands still.
    store_->Flush(t.realtime);
}

// ---- static facades -----------------------------------------------------------------------

TimeState& Time::State() { return Engine::Get().time(); }
float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
float Time::TimeScale() { return State().timeScale; }
// A negative scale becomes 0, and so does NaN, because std::max returns its first argument when
// the comparison is false.
void Time::SetTimeScale(float s) { State().timeScale = std::max(0.0f, s); }
// A float grows coarse as time passes: past 16384 seconds, about four and a half hours,
// neighbouring values are some 0.002 apart. TimeAsDouble keeps the precision.
float Time::time() { return static_cast<float>(State().time); }
float Time::UnscaledTime() { return static_cast<float>(State().realtime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().realtime); }
double Time::TimeAsDouble() { return State().time; }
double Time::RealtimeAsDouble() { return State().realtime; }
int Time::FrameCount() { return static_cast<int>(State().frameCount); }

float RandomSource::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
float RandomSource::Range(float min, float max) {
    // An empty or reversed range gives min without drawing a number, so it does not advance the
    // seeded sequence.
    if (max <= min) return min;
    return min + (max - min) * Value();
}
int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // The upper end is left out: Range(0, 3) gives 0, 1 or 2, as suits an index. max - 1 cannot
    // overflow, since max is above min here.
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}
float Random::value() { return Engine::Get().random().Value(); }
float Random::Range(float a, float b) { return Engine::Get().random().Range(a, b); }
int Random::Range(int a, int b) { return Engine::Get().random().Range(a, b); }
// Zero is passed on like any other seed, unlike in the config, where it asks for the clock.
void Random::InitState(uint32_t seed) { Engine::Get().random().Seed(seed); }

int StoredSettings::GetInt(std::string_view k, int d) { return Engine::Get().store().FindInt(k).value_or(d); }
// Hands back the optional itself, so a caller can tell a key with no value from a stored 0; GetInt
// hides that behind its default.
std::optional<int64_t> StoredSettings::GetWholeNumber(std::string_view k) {
    return Engine::Get().store().FindWholeNumber(k);
}
std::string StoredSettings::GetString(std::string_view k, const std::string& d) {
    return Engine::Get().store().FindString(k).value_or(d);
}
void StoredSettings::SetInt(std::string_view k, int v) { Engine::Get().store().SetInt(k, v); }
void StoredSettings::SetCounter(std::string_view k, int v) { Engine::Get().store().SetCounter(k, v); }
void StoredSettings::SetString(std::string_view k, std::string_view v) { Engine::Get().store().SetString(k, v); }
bool StoredSettings::HasKey(std::string_view k) { return Engine::Get().store().HasKey(k); }
void StoredSettings::DeleteKey(std::string_view k) { Engine::Get().store().DeleteKey(k); }
void StoredSettings::DeleteAll() { Engine::Get().store().DeleteAll(); }
// Keeps the store it began on, so EndBatch reaches the same one even if another engine has become
// current meanwhile. The batch must end before that engine does.
StoredSettings::Batch::Batch() : store_(&Engine::Get().store()) { store_->BeginBatch(); }
StoredSettings::Batch::~Batch() { store_->EndBatch(); }

}  // namespace eng
