// Engine: the one context that owns every engine service (world, time, routines, scenes,
// store, log, input, random, clock, application), the platform services of its service set
// (ads, analytics, reminders, store review, leaderboard) and every built-in system (tweens,
// physics, animation, rendering, audio, UI), and runs the frame loop. The static facades (Time, Debug,
// StoredSettings, GameObject::Find, tweens ...) reach the current engine and only its systems.
// The newest engine is current; Frame() makes its engine current while it runs, and a test
// with two engines side by side switches with MakeCurrent().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/backend.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/service_set.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/time.h"
#include "platform/engine/tracer.h"
#include "platform/engine/wall_clock.h"
#include "platform/engine/world.h"

namespace eng {

struct EngineConfig {
    std::string contentDir;    // content/ folder (scenes, templates, levels ...)
    std::string generatedDir;  // generated assets (audio/, sprites/); empty = the build's
    std::string dataDir;       // per-user data; empty = backend's default
    uint32_t seed = 0;         // random seed; 0 = from the wall clock
    bool memoryStore = false;  // keep stored settings in memory (tests)
    bool echoLog = false;      // copy the debug log to standard error
    std::function<void(ComponentRegistry&)> registerComponents;
    ServiceSet services;  // the engine's services; it owns them from its start
};

class PhysicsSystem;
class TweenManager;
class AnimatorSystem;
class RenderSystem;
class AudioSystem;
class UISystem;

class Engine {
  public:
    Engine(EngineConfig config, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; stops with a message when none is running.
    static Engine& Get();
    static bool Exists() { return current_ != nullptr; }
    static Engine* Current() { return current_; }
    // Makes this engine the one the static facades reach.
    void MakeCurrent() { current_ = this; }

    // One frame of realDelta seconds of real time.
    void Frame(double realDelta);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    void RequestQuit(int code = 0) {
        quitRequested_ = true;
        if (code) exitCode_ = code;
    }
    // The application went to the background (focus lost, minimised, the phone's home
    // button) or came back. While paused no frame runs: Frame only polls the backend's events,
    // game time and real time stand still and the sound is silent; OnApplicationPause tells
    // the components, once per change.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // A platform screen that is an activity of its own on a phone (a full-screen ad) covers
    // the game, or has gone. From the next frame on, while covered, the game runs as in the
    // background: no game time passes, no component, routine, tween or physics step runs, no
    // input reaches it and its sounds are paused; OnApplicationPause tells the components,
    // once per change (a background pause meanwhile adds none). Real time goes on, and so do
    // the platform's side of the frame: input routed to the canvases (the covering screen's
    // buttons), the services' hooks, layout and drawing.
    void SetGameCovered(bool covered) { coverWanted_ = covered; }
    bool gameCovered() const { return covered_; }

    World& world() { return world_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    DebugLog& log() { return log_; }
    SceneLoader& scenes() { return *scenes_; }
    ComponentRegistry& registry() { return registry_; }
    KeyValueStore& store() { return *store_; }
    Input& input() { return input_; }
    RandomSource& random() { return random_; }
    WallClock& clock() { return clock_; }
    AppInfo& app() { return app_; }
    Backend& backend() { return *backend_; }
    Tracer& tracer() { return tracer_; }
    const EngineConfig& config() const { return config_; }
    const std::string& dataDir() const { return dataDir_; }
    // The platform services, answering from the engine's start.
    ServiceSet& services() { return services_; }
    // The services join the frames (their screens are made, their hooks run from the next
    // frame on): once, when the host has its trace and script in place and before the game
    // starts; the harness does it when it is made. A slot filled again afterwards attaches its
    // new service at once. Without it the services answer but are never called by the frame.
    void AttachServices();

    // The built-in systems.
    PhysicsSystem& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    AnimatorSystem& animators() { return *animators_; }
    RenderSystem& render() { return *render_; }
    AudioSystem& audio() { return *audio_; }
    UISystem& ui() { return *ui_; }

    // Adds a further system; its hooks run after the built-in ones and the services', in the
    // order added.
    void AddSystem(std::unique_ptr<EngineSystem> s);
    const std::vector<EngineSystem*>& systems() const { return hooks_; }

  private:
    friend class ServiceSet;
    // Every hook in frame order: the built-in systems, the services, the further systems.
    void RebuildHooks();
    void RunFixedSteps();
    void CreateBuiltinSystems();
    // The game is in the background or covered.
    bool GamePaused() const { return paused_ || covered_; }
    // Tells the components and the sound of a change of GamePaused() from `before`.
    void NotifyGamePause(bool before);
    // Takes up a change of SetGameCovered at the start of a frame.
    void ApplyCover();
    // The frame while covered: the platform's side only.
    void CoveredFrame();

    static inline Engine* current_ = nullptr;
    EngineConfig config_;
    std::unique_ptr<Backend> backend_;
    std::string dataDir_;
    DebugLog log_;
    Tracer tracer_;
    TimeState time_;
    RoutineScheduler routines_;
    World world_;
    ComponentRegistry registry_;
    std::unique_ptr<KeyValueStore> store_;
    Input input_;
    RandomSource random_;
    WallClock clock_;
    AppInfo app_;
    std::unique_ptr<SceneLoader> scenes_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AnimatorSystem> animators_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<UISystem> ui_;
    ServiceSet services_;
    std::vector<std::unique_ptr<EngineSystem>> extraSystems_;
    std::vector<EngineSystem*> hooks_;  // every system in frame order
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool paused_ = false;       // the application is in the background
    bool covered_ = false;      // a platform screen covers the game (this frame)
    bool coverWanted_ = false;  // as asked by SetGameCovered, taken up at the next frame
    bool servicesAttached_ = false;
};

}  // namespace eng
