// Component: a piece of game code attached to a GameObject and called by the engine.
//
// Hooks, in the order the engine calls them:
//   OnBuilt()      once, when the scene or template that made the object has been built and
//                  its fields set, active or not (to make buffers ahead of first use); not
//                  for components added from code
//   Awake()        once, when the object is first active in the hierarchy (at creation when
//                  it starts active, else the first time it is activated)
//   OnEnable()     after Awake, and every time the component becomes active-and-enabled
//   Start()        once, at the start of the first frame in which it is active-and-enabled,
//                  before its first Update
//   FixedUpdate()  every physics step (scaled time, 0.02 s; none while the time scale is 0)
//   OnTriggerEnter(other)  after a physics step, once per newly touching trigger pair
//   Update()       every frame
//   LateUpdate()   every frame, after routines and tweens
//   OnGUI()        during the repaint, for immediate-mode labels and buttons
//   OnApplicationPause(paused)  when the application loses or regains the foreground
//   OnDisable()    every time it stops being active-and-enabled (and before OnDestroy)
//   OnDestroy()    once, at the end of the frame in which it was destroyed (if it was awoken)
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }

    // Hooks (see the banner above).
    virtual void OnBuilt() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Timed routines hosted by this component.
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(const RoutineHandle& h);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    // Registered type name (set by the registry when created from content; else empty).
    const char* TypeName() const { return typeName_; }
    void SetTypeName(const char* n) { typeName_ = n; }  // the registry's name; static storage

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const char* typeName_ = "";
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;  // OnDestroy already ran
};

}  // namespace eng
