// World: owns every live GameObject and runs the component lifecycle (activation, Awake,
// OnEnable/OnDisable, Start, deferred destruction). The Engine drives it once per frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Component;
class Transform;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current engine's world.
    static World& Current();
    // Drops every object without running hooks (engine shutdown).
    void Clear();

    // Creates an object (inactive-in-hierarchy until Activate is called when deferred).
    GameObject* CreateObject(std::string name, int sceneIndex, bool deferActivation = false);
    // Runs the activation pass for a freshly built tree (Awake/OnEnable top-down).
    void ActivateTree(GameObject* root);

    void SetActive(GameObject* go, bool active);
    void SetComponentEnabled(Component* c, bool enabled);
    Component* Attach(GameObject* go, std::unique_ptr<Component> c, bool deferActivation);
    void Reparent(Transform* child, Transform* parent);

    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* go);
    // Destroys every object of a scene at once (scene unload).
    void DestroyScene(int sceneIndex);

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int index) { activeScene_ = index; }

    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    GameObject* Find(std::string_view nameOrPath) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Frame phases.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void BroadcastApplicationPause(bool paused);
    void ProcessDestroys();

    // Observers of destruction (routines, tweens, physics drop what refers to it).
    void AddDestroyListener(std::function<void(Component&)> fn) { destroyListeners_.push_back(std::move(fn)); }
    // Observers of SetActive: called with the object whose own flag changed when that changed
    // whether it is active in the hierarchy (the UI writes its "ui" trace line from this).
    void AddActivationListener(std::function<void(GameObject&, bool)> fn) {
        activationListeners_.push_back(std::move(fn));
    }

  private:
    void PropagateActive(GameObject* go, bool parentActive);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void FinishDestroy(GameObject* go);
    void FinishDestroy(Component* c);
    bool IsProcessing() const { return iterating_ > 0; }

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;       // every live component, in creation order
    std::vector<GameObject*> pendingObjects_;  // objects waiting for end-of-frame destroy
    std::vector<Component*> pendingComponents_;
    std::vector<std::function<void(Component&)>> destroyListeners_;
    std::vector<std::function<void(GameObject&, bool)>> activationListeners_;
    uint64_t nextId_ = 1;
    int activeScene_ = 0;
    int iterating_ = 0;
    bool componentsDirty_ = false;
};

}  // namespace eng
