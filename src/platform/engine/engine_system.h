// EngineSystem: the one kind of per-frame hook. The built-in systems (tweens, physics, audio,
// UI ...), the services of the engine's service set that take part in the frame (an ad
// network, reminders, a review sheet ...) and any further system are called by their engine
// at fixed points of the frame, in that order. The engine owns what it calls and outlives
// it: a hook never finds its engine gone.
//
// Liveness on the platform side follows from that: what a service hands to its engine (the
// buttons of its screens, script steps, the callbacks it owes at the next frame) captures the
// service plainly, since the engine clears its objects before it lets its services go; only
// what a service hands beyond its engine (a worker thread, the game's main-thread executor)
// holds a weak_ptr to it.
#pragma once

namespace eng {

class Engine;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Once, when the engine takes the system in, before its next frame: where a service makes
    // the screens it shows later, so that showing them builds nothing.
    virtual void OnAttached(Engine& /*engine*/) {}
    // Once, when the engine lets go of it (replaced, or the engine ends), after the engine's
    // objects are gone when it ends.
    virtual void OnDetached() {}
    virtual void OnFrameBegin() {}  // after input, before Start
    virtual void OnFixedStep() {}   // after every FixedUpdate pass (trigger detection)
    virtual void OnTweenPhase() {}  // after timed routines
    virtual void OnLateFrame() {}   // after LateUpdate, before rendering
    virtual void OnSceneUnloaded(int /*index*/) {}
};

}  // namespace eng
