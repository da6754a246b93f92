#include "platform/engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace eng {

namespace {
PhysicsSystem* g_physics = nullptr;
}

PhysicsSystem::PhysicsSystem() {
    g_physics = this;
    colliders_.reserve(64);
    shapes_.reserve(64);
    touching_.reserve(64);
    current_.reserve(64);
    entering_.reserve(16);
}

PhysicsSystem::~PhysicsSystem() {
    if (g_physics == this) g_physics = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_physics; }

void PhysicsSystem::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void PhysicsSystem::Remove(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    // A collider switched off and on again between two steps enters its contacts again.
    const uint64_t id = c->InstanceId();
    std::erase_if(touching_, [id](const PairKey& k) { return k.first == id || k.second == id; });
}

void PhysicsSystem::Step() {
    const size_t n = colliders_.size();
    shapes_.resize(n);
    for (size_t i = 0; i < n; ++i) shapes_[i] = colliders_[i]->WorldShape();

    current_.clear();
    entering_.clear();
    for (size_t i = 0; i < n; ++i) {
        Collider* a = colliders_[i];
        for (size_t j = i + 1; j < n; ++j) {
            Collider* b = colliders_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (!shapes_[i].aabb.Intersects(shapes_[j].aabb)) continue;
            if (!ShapesOverlap(shapes_[i], shapes_[j])) continue;
            uint64_t ia = a->InstanceId(), ib = b->InstanceId();
            PairKey key = ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
            current_.push_back(key);
            if (!std::binary_search(touching_.begin(), touching_.end(), key)) entering_.push_back({key, a, b});
        }
    }
    std::sort(current_.begin(), current_.end());
    touching_.swap(current_);

    for (size_t k = 0; k < entering_.size(); ++k) {
        const Contact c = entering_[k];
        // An earlier contact's handler may have switched one of the two off.
        if (!c.a->IsActiveAndEnabled() || !c.b->IsActiveAndEnabled()) continue;
        Deliver(c.a, c.b);
        if (!c.a->IsActiveAndEnabled() || !c.b->IsActiveAndEnabled()) continue;
        Deliver(c.b, c.a);
    }
}

void PhysicsSystem::Deliver(Collider* self, Collider* other) {
    // Handlers may add components: walk a copy of the list.
    targets_.clear();
    for (auto& comp : self->gameObject()->components()) targets_.push_back(comp.get());
    for (size_t i = 0; i < targets_.size(); ++i)
        if (!targets_[i]->IsDestroyPending()) targets_[i]->OnTriggerEnter(*other);
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance, int layerMask) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        const int layer = c->gameObject()->layer();
        if (!((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        float d = 0.0f;
        glm::vec3 normal(0.0f);
        if (!RayShape(origin, dir, c->WorldShape(), best, d, normal)) continue;
        if (found && d >= best) continue;
        found = true;
        best = d;
        hit.collider = c;
        hit.distance = d;
        hit.point = origin + dir * d;
        hit.normal = normal;
    }
    return found;
}

// ---- facade -------------------------------------------------------------------------------

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsSystem* ps = PhysicsSystem::Current();
    return ps && ps->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

}  // namespace eng
