/*
 * Forwards object creation, activation, lookup and destruction to the current World, which carries
 * them out; only the path is worked out here.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/world.h"

namespace eng {

GameObject* GameObject::Create(std::string name) {
    World& w = World::Current();
    return w.CreateObject(std::move(name), w.activeScene());
}

void GameObject::SetActive(bool a) { World::Current().SetActive(this, a); }

Component* GameObject::Attach(std::unique_ptr<Component> c, bool deferActivation) {
    return World::Current().Attach(this, std::move(c), deferActivation);
}

std::string GameObject::Path() const {
    std::string p = name();
    // Climbs from the object to its root, putting each parent in front: "btnPlay", then
    // "UILobby/btnPlay", then "Canvas/UILobby/btnPlay".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

void GameObject::ForEachObject(const std::function<void(GameObject&)>& fn) { World::Current().ForEachObject(fn); }

GameObject* GameObject::Find(std::string_view nameOrPath) { return World::Current().Find(nameOrPath); }

void Destroy(GameObject* go) { World::Current().Destroy(go); }
void Destroy(Component* c) { World::Current().Destroy(c); }
void DontDestroyOnLoad(GameObject* go) { World::Current().DontDestroyOnLoad(go); }

}  // namespace eng
