// Animator: plays a controller's states on the objects below it. Every frame (after timed
// routines, before LateUpdate) it advances each layer's state by scaled time (or real time
// with unscaledTime), fires the clip events it passed, takes the transitions whose
// conditions hold (consuming their triggers), then applies the current clip's curves.
// Enabling the component starts over from the default states with default parameters.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/anim/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/system_membership.h"

namespace eng {

class AnimatorSystem;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // played lengths of the clip (goes past 1)
    float length = 0.0f;          // seconds
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
  public:
    ~Animator() override;

    AnimatorControllerPtr controller;
    bool unscaledTime = false;  // advance by real time (runs while the time scale is 0)
    float speed = 1.0f;         // playback rate (1 = the clips' own speed)

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Jumps to a state now; layer -1 = the first layer that has it.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);

    bool IsInState(const std::string& name, int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Clip events by name, as the clip passes their time.
    int AddEventListener(std::function<void(const std::string&)> fn);
    // State changes: (layer, from, to).
    int AddStateListener(std::function<void(int, const std::string&, const std::string&)> fn);
    void RemoveListener(int id);

    // Advances by dt seconds (the engine calls this every frame).
    void Advance(float dt);
    // Starts over: default states, default parameter values.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller)
            .Field("unscaledTime", &Animator::unscaledTime)
            .Field("speed", &Animator::speed);
    }

  private:
    struct Binding {
        Ref<GameObject> target;
        const AnimatedProperty* property = nullptr;
        const AnimationCurve* curve = nullptr;
    };
    struct LayerState {
        int state = -1;
        float time = 0.0f;    // seconds in the state (scaled by the state's speed)
        float cursor = 0.0f;  // seconds of state time up to which events have fired
        std::vector<Binding> bindings;
    };
    int Param(const std::string& name, bool warn) const;
    void Enter(size_t layer, int state, float time);
    bool TryTransition(size_t layer);
    bool Holds(const AnimatorTransition& t) const;
    void FireEvents(const AnimatorState& st, float from, float to);
    void Apply(size_t layer);
    const AnimatorState* Current(size_t layer) const;

    AnimatorControllerPtr bound_;
    std::vector<bool> values_;
    std::vector<LayerState> layers_;
    struct Listener {
        int id;
        std::function<void(const std::string&)> event;
        std::function<void(int, const std::string&, const std::string&)> state;
    };
    std::vector<std::shared_ptr<const Listener>> listeners_;
    int nextListener_ = 1;
    // Handlers run from a snapshot of the listeners (one added or removed by a handler takes
    // effect from the next firing); the snapshots and event name lists keep their storage,
    // one set per depth of handlers that fire again, so firing allocates nothing.
    struct FireScratch {
        std::vector<std::shared_ptr<const Listener>> listeners;
        std::vector<std::string> names;
    };
    std::vector<std::unique_ptr<FireScratch>> scratch_;
    size_t firingDepth_ = 0;
    FireScratch& BeginFiring();  // the scratch of the next depth; FiringGuard leaves it
    struct FiringGuard {
        size_t& depth;
        ~FiringGuard() { --depth; }
    };
    mutable std::set<std::string> warned_;
    SystemMembership<AnimatorSystem> membership_;
};

}  // namespace eng
