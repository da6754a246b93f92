/*
 * Keeps the game's objects and takes their components through waking, the frame hooks and removal.
 * Changes of the active state go through PropagateActive, which compares the wanted state with the
 * stored activeInHierarchy_ flag and calls hooks only where it differs. Destroy marks and queues;
 * ProcessDestroys later runs the closing hooks and frees the memory, so pointers stay usable in
 * between. The frame phases walk components_, a flat list of plain pointers, while objects_ owns
 * the objects and these own their components. RunStarts has to reach a component before the update
 * phases will call it.
 */
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/check.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine_scheduler.h"

namespace eng {

World::World() = default;

World::~World() { Clear(); }

void World::Clear() {
    // Tear down without hooks: the engine is ending.
    pendingObjects_.clear();
    pendingComponents_.clear();
    // components_ only points at what objects_ owns, so it is emptied before the objects are
    // freed.
    components_.clear();
    objects_.clear();
}

World& World::Current() { return Engine::Get().world(); }

GameObject* World::CreateObject(std::string name, int sceneIndex, bool deferActivation) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->pendingBuild_ = deferActivation;
    go->id_ = nextId_++;
    go->SetName(std::move(name));
    go->sceneIndex_ = sceneIndex;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    // The transform is marked awake and started here and left out of components_, so the frame
    // phases pass it by.
    t->awoken_ = t->started_ = true;
    t->id_ = nextId_++;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    if (!deferActivation) PropagateActive(raw, true);
    return raw;
}

// Works in two passes: each object of the tree first leaves the building state and its components
// get OnBuilt, shown or not; then activation runs from the root down. An Awake in this tree can
// therefore count on OnBuilt having run throughout it.
void World::ActivateTree(GameObject* root) {
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        go->pendingBuild_ = false;
        for (const auto& c : go->components_) c->OnBuilt();
        for (Transform* k : t->children_) stack.push_back(k);
    }
    Transform* p = root->transform()->parent();
    PropagateActive(root, p ? p->gameObject()->activeInHierarchy() : true);
}

void World::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched the object off or destroyed the component; OnEnable must not
        // follow then.
        if (!go->activeInHierarchy_ || c->IsDestroyPending()) return;
    }
    // Awake runs even for a disabled component, OnEnable only for an enabled one. The flag is set
    // before the hook, so a nested call does not enable it twice.
    if (c->enabled_ && !c->activeAndEnabled_) {
        c->activeAndEnabled_ = true;
        c->OnEnable();
    }
}

void World::DeactivateComponent(Component* c) {
    if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        c->OnDisable();
    }
}

void World::PropagateActive(GameObject* go, bool parentActive) {
    const bool now = parentActive && go->activeSelf_;
    // Nothing changes below an object whose own state stays the same. When a parent is shown, a
    // child with activeSelf_ false stays inactive and its whole subtree is skipped.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c == go->transform_ || c->IsDestroyPending()) continue;
        if (now) {
            if (!go->activeInHierarchy_) break;  // an earlier hook deactivated the object
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
            // Routines stop even on a component that was already disabled, for which
            // DeactivateComponent does nothing.
            RoutineScheduler::Current().StopAll(c);
        }
    }
    auto& kids = go->transform_->children_;
    // Passes on the flag as it is now, not the local value, since a hook above may have switched
    // the object again.
    for (size_t i = 0; i < kids.size(); ++i) PropagateActive(kids[i]->gameObject(), go->activeInHierarchy_);
}

void World::SetActive(GameObject* go, bool active) {
    if (go->activeSelf_ == active) return;
    go->activeSelf_ = active;
    if (go->IsDestroyPending()) return;
    // A tree still being built is activated as a whole by ActivateTree.
    if (go->pendingBuild_) return;
    Transform* p = go->transform_->parent_;
    const bool before = go->activeInHierarchy_;
    PropagateActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
    // Showing a child under a hidden parent changes only its own flag, so listeners hear nothing.
    // Otherwise they are called once for this object, not for its descendants.
    if (!activationListeners_.empty() && go->activeInHierarchy_ != before)
        for (auto& l : activationListeners_) l(*go, go->activeInHierarchy_);
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    GameObject* go = c->gameObject_;
    // On an inactive object only the flag is kept; ActivateComponent reads it when the object is
    // next shown.
    if (!go || !go->activeInHierarchy_ || c->IsDestroyPending()) return;
    if (enabled)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

Component* World::Attach(GameObject* go, std::unique_ptr<Component> c, bool deferActivation) {
    Component* raw = c.get();
    raw->gameObject_ = go;
    raw->id_ = nextId_++;
    go->components_.push_back(std::move(c));
    // Caches of an object's components, such as the UI's nodes, compare this number to notice a
    // changed list.
    ++go->componentsVersion_;
    components_.push_back(raw);
    // An object already on its way out takes a late component with it, unwoken: it gets no
    // hooks and the end of the frame removes it with its object.
    if (go->destroyPending_) {
        raw->destroyPending_ = true;
        return raw;
    }
    if (go->activeInHierarchy_ && !deferActivation) ActivateComponent(raw);
    return raw;
}

void World::Reparent(Transform* child, Transform* parent) {
    for (Transform* t = parent; t; t = t->parent_)
        ENG_CHECK(t != child, "SetParent would make a node its own ancestor: parent it elsewhere first");
    if (Transform* old = child->parent_) std::erase(old->children_, child);
    child->parent_ = parent;
    child->Touch();  // a new parent is a new world pose
    ++Transform::hierarchyClock_;
    if (parent) {
        parent->children_.push_back(child);
        // A child follows its parent's scene (a child of a persistent object survives loads).
        const int scene = parent->gameObject()->sceneIndex_;
        // Depth first, on the call stack: re-parenting allocates nothing.
        auto follow = [scene](auto& self, Transform* t) -> void {
            t->gameObject()->sceneIndex_ = scene;
            for (Transform* k : t->children_) self(self, k);
        };
        follow(follow, child);
    }
    GameObject* go = child->gameObject();
    // The new parent may differ in active state, so the child is switched to match. A tree being
    // built waits for ActivateTree, and one being destroyed gets no more activation. A null parent
    // counts as active.
    if (!go->pendingBuild_ && !go->IsDestroyPending())
        PropagateActive(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// Marks the whole tree at once, so the frame phases skip its components from now on, but queues
// only the top object. Null and repeated calls do nothing.
void World::Destroy(GameObject* go) {
    if (!go || go->destroyPending_) return;
    std::vector<Transform*> stack{go->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* o = t->gameObject();
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
        for (Transform* k : t->children_) stack.push_back(k);
    }
    pendingObjects_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    if (c == c->gameObject_->transform_) {
        Destroy(c->gameObject_);
        return;
    }
    c->destroyPending_ = true;
    pendingComponents_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform_->root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The whole tree is moved out of its scene, starting at the root and not at go, because
        // DestroyScene picks roots by scene index and takes their children along.
        t->gameObject()->sceneIndex_ = -1;
        for (Transform* k : t->children_) stack.push_back(k);
    }
}

void World::DestroyScene(int sceneIndex) {
    for (auto& o : objects_)
        if (o->sceneIndex_ == sceneIndex && !o->transform_->parent_) Destroy(o.get());
    // Destroy above only marks and queues, so objects_ does not change while it is walked; the
    // removal happens here.
    ProcessDestroys();
}

void World::FinishDestroy(Component* c) {
    if (c->destroyed_) return;
    DeactivateComponent(c);
    RoutineScheduler::Current().StopAll(c);
    c->destroyed_ = true;
    // A component that never woke gets no OnDestroy, yet the listeners below are still told, so
    // they can drop what refers to it.
    if (c->awoken_) c->OnDestroy();
    for (auto& l : destroyListeners_) l(*c);
}

void World::FinishDestroy(GameObject* go) {
    // Children first, so a parent's OnDestroy still sees a consistent (empty) tree. Each
    // finished child leaves the list; children added by a hook meanwhile go too.
    auto& kids = go->transform_->children_;
    while (!kids.empty()) FinishDestroy(kids.front()->gameObject());
    // Index loops: hooks may add components to the object while it goes.
    auto& comps = go->components_;
    if (go->activeInHierarchy_) {
        go->activeInHierarchy_ = false;
        // All components are disabled before the first is destroyed, so each OnDisable on this
        // object comes before any OnDestroy of the loop below.
        for (size_t i = 0; i < comps.size(); ++i)
            if (Component* c = comps[i].get(); c != go->transform_) {
                DeactivateComponent(c);
                RoutineScheduler::Current().StopAll(c);
            }
    }
    for (size_t i = 0; i < comps.size(); ++i)
        if (Component* c = comps[i].get(); c != go->transform_) FinishDestroy(c);
    // Leaving the parent's list is also what lets the parent's loop over its children come to an
    // end.
    if (Transform* p = go->transform_->parent_) std::erase(p->children_, go->transform_);
    go->transform_->parent_ = nullptr;
    go->transform_->Touch();
    go->transform_->children_.clear();
    go->finished_ = true;
}

void World::ProcessDestroys() {
    // Hooks may destroy more while this runs. Each round takes the queues into locals, so new
    // entries land in the emptied members and get a round of their own.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : comps) {
            if (c->gameObject_->destroyPending_) continue;  // goes with its object
            FinishDestroy(c);
            auto& list = c->gameObject_->components_;
            // The plain pointer goes first; erasing the component from its object's list frees it.
            std::erase(components_, c);
            ++c->gameObject_->componentsVersion_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        bool any = false;
        for (GameObject* go : objs) {
            // Only the top of each destroyed tree; its children go with it.
            Transform* p = go->transform_->parent_;
            // After Destroy(child) and then Destroy(parent) both are in objs: the child is skipped
            // here and finished inside its parent.
            if (p && p->gameObject()->destroyPending_ &&
                std::find(objs.begin(), objs.end(), p->gameObject()) != objs.end())
                continue;
            FinishDestroy(go);
            any = true;
        }
        if (any) {
            // Every component of a finished object is destroyed, also one that joined the
            // object (or a child of it) after the Destroy call.
            std::erase_if(components_, [](Component* c) { return c->destroyed_; });
            // Objects are freed only after the erase above, which still reads destroyed_ from
            // their components.
            std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->finished_; });
        }
    }
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (size_t i = 0; i < objects_.size(); ++i) fn(*objects_[i]);
}

// A plain name matches only objects active in the hierarchy, the first created winning. A path
// such as "Menu/Play" starts at a root named "Menu", which may be inactive, and searches "Play"
// below it; if that fails, the next root of the same name is tried.
GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->name() == nameOrPath) return o.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform_->parent_ || o->destroyPending_ || o->name() != rootName) continue;
        if (Transform* t = o->transform_->Find(nameOrPath.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void World::RunStarts() {
    ++iterating_;
    // The size is read again each turn, so a component attached during a Start can start in this
    // same pass. One that is inactive now is picked up by a later pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->activeAndEnabled_ && !c->destroyPending_) {
            c->started_ = true;
            c->Start();
        }
    }
    --iterating_;
}

void World::RunFixedUpdate() {
    // The count is fixed up front: with 10 components at the start, an eleventh attached by a hook
    // waits for a later pass. The other phases below do the same.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->activeAndEnabled_ && c->started_ && !c->destroyPending_) c->FixedUpdate();
    }
}

void World::RunUpdate() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->activeAndEnabled_ && c->started_ && !c->destroyPending_) c->Update();
    }
}

void World::RunLateUpdate() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->activeAndEnabled_ && c->started_ && !c->destroyPending_) c->LateUpdate();
    }
}

void World::RunOnGUI() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Unlike the update phases, this does not ask for started_, so OnGUI can come before
        // Start.
        if (c->activeAndEnabled_ && !c->destroyPending_) c->OnGUI();
    }
}

void World::BroadcastApplicationPause(bool paused) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->activeAndEnabled_ && !c->destroyPending_) c->OnApplicationPause(paused);
    }
}

}  // namespace eng
