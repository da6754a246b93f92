// GameObject: an activatable scene object with a name, tag, layer, one Transform and any
// number of components. Objects are owned by the World; everything else holds Ref<>.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace eng {

class World;

class GameObject final : public Object {
  public:
    // Creates an empty active object at the root of the active scene.
    static GameObject* Create(std::string name);

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool a);

    // Scene the object belongs to: a build index, or -1 for the persistent set.
    int sceneIndex() const { return sceneIndex_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to the object or removed from it, so that caches
    // of its component pointers can tell they are out of date.
    uint32_t componentsVersion() const { return componentsVersion_; }

    // Adds a component that was created elsewhere (the registry uses this). When the object is
    // active, Awake/OnEnable run at once unless deferActivation is set (content loading). On an
    // object already destroyed this frame the component gets no hooks and goes with it.
    Component* Attach(std::unique_ptr<Component> c, bool deferActivation = false);

    // Path from the root, "Canvas/UILobby/btnPlay".
    std::string Path() const;

    // Scene-wide lookups over the active scene and the persistent set.
    static GameObject* Find(std::string_view nameOrPath);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
    // Every live object of the active scene and the persistent set.
    static void ForEachObject(const std::function<void(GameObject&)>& fn);

  private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingBuild_ = false;  // content still being built: activation waits for ActivateTree
    bool finished_ = false;      // destruction done; removed from the world
};

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* go);
void Destroy(Component* c);
// Moves a root object (or the root of its tree) to the persistent set.
void DontDestroyOnLoad(GameObject* go);

// ---- template definitions ---------------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* Transform::GetComponentInChildren(bool includeInactive) const {
    GameObject* go = gameObject();
    if (includeInactive || go->activeInHierarchy())
        if (T* t = go->GetComponent<T>()) return t;
    for (Transform* c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Transform::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    GameObject* go = gameObject();
    if (!includeInactive && !go->activeInHierarchy()) return;
    go->GetComponents<T>(out);
    for (Transform* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Transform::GetComponentInParent() const {
    for (const Transform* t = this; t; t = t->parent_)
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (found || go.IsDestroyPending()) return;
        if (!includeInactive && !go.activeInHierarchy()) return;
        found = go.GetComponent<T>();
    });
    return found;
}
template <class T>
void GameObject::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    ForEachObject([&](GameObject& go) {
        if (go.IsDestroyPending()) return;
        if (!includeInactive && !go.activeInHierarchy()) return;
        go.GetComponents<T>(out);
    });
}

}  // namespace eng
