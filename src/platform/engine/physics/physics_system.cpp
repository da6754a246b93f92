#include "platform/engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace eng {

PhysicsSystem::PhysicsSystem() {
    colliders_.reserve(64);
    shapes_.reserve(64);
    touching_.reserve(64);
    current_.reserve(64);
    entering_.reserve(16);
    targets_.reserve(32);
    left_.reserve(64);
}

PhysicsSystem* PhysicsSystem::Current() { return Engine::Exists() ? &Engine::Get().physics() : nullptr; }

void PhysicsSystem::Add(Collider* c) {
    if (!slots_.emplace(c, colliders_.size()).second) return;
    colliders_.push_back(c);
}

void PhysicsSystem::Remove(Collider* c) {
    auto it = slots_.find(c);
    if (it == slots_.end()) return;
    colliders_[it->second] = nullptr;
    slots_.erase(it);
    // A collider switched off and on again between two steps enters its contacts again.
    left_.push_back(c->InstanceId());
}

void PhysicsSystem::Compact() {
    if (left_.empty()) return;
    size_t kept = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        slots_[c] = kept;
        colliders_[kept++] = c;
    }
    colliders_.resize(kept);
    std::sort(left_.begin(), left_.end());
    auto gone = [this](uint64_t id) { return std::binary_search(left_.begin(), left_.end(), id); };
    std::erase_if(touching_, [&gone](const PairKey& k) { return gone(k.first) || gone(k.second); });
    left_.clear();
}

void PhysicsSystem::Step() {
    Compact();
    const size_t n = colliders_.size();
    shapes_.resize(n);
    bool finite = true;
    for (size_t i = 0; i < n; ++i) {
        const Collider* c = colliders_[i];
        const ColliderShape& s = c->Shape();
        // The box test in TestPair is Bounds::Intersects on values laid out for the pair loop.
        shapes_[i] = {&s, s.aabb.center, s.aabb.extents(), c->gameObject(), c->isTrigger};
        finite = finite && std::isfinite(shapes_[i].center.x) && std::isfinite(shapes_[i].extents.x);
    }

    current_.clear();
    entering_.clear();
    if (finite) {
        SweepPairs();
    } else {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) TestPair(i, j);
    }
    std::sort(current_.begin(), current_.end());
    touching_.swap(current_);
    // Deliver in collider order, the order a loop over all pairs (i < j) finds them in.
    std::sort(entering_.begin(), entering_.end(), [](const Contact& x, const Contact& y) { return x.order < y.order; });

    for (size_t k = 0; k < entering_.size(); ++k) {
        const Contact c = entering_[k];
        // An earlier contact's handler may have switched one of the two off.
        if (!c.a->IsActiveAndEnabled() || !c.b->IsActiveAndEnabled()) continue;
        Deliver(c.a, c.b);
        if (!c.a->IsActiveAndEnabled() || !c.b->IsActiveAndEnabled()) continue;
        Deliver(c.b, c.a);
    }
}

void PhysicsSystem::SweepPairs() {
    // Colliders by the x of their world box centre; the order is kept from the previous step,
    // so the insertion sort mostly only confirms it. A changed collider count keeps the
    // indices still in range and adds the new ones.
    const size_t n = shapes_.size();
    if (order_.size() != n) {
        std::erase_if(order_, [n](uint32_t k) { return k >= n; });
        for (size_t k = order_.size(); k < n; ++k) order_.push_back(static_cast<uint32_t>(k));
    }
    // When the colliders moved so much that the insertion sort would grow quadratic, a full
    // sort takes over (the pairs found do not depend on how ties are ordered).
    size_t moves = 0;
    const size_t budget = 8 * n + 64;
    for (size_t a = 1; a < n && moves <= budget; ++a) {
        const uint32_t k = order_[a];
        const float x = shapes_[k].center.x;
        size_t b = a;
        for (; b > 0 && x < shapes_[order_[b - 1]].center.x; --b) order_[b] = order_[b - 1];
        order_[b] = k;
        moves += a - b;
    }
    if (moves > budget)
        std::sort(order_.begin(), order_.end(),
                  [this](uint32_t p, uint32_t q) { return shapes_[p].center.x < shapes_[q].center.x; });
    float widest = 0.0f;
    for (const Entry& e : shapes_) widest = std::max(widest, e.extents.x);
    // A pair passes the x test of TestPair only if |xb - xa| <= ea + eb <= ea + widest, all
    // rounded the same way: the scan from a may stop at the first b beyond that reach.
    for (size_t a = 0; a < n; ++a) {
        const uint32_t i = order_[a];
        const float x = shapes_[i].center.x;
        const float reach = shapes_[i].extents.x + widest;
        for (size_t b = a + 1; b < n; ++b) {
            const uint32_t j = order_[b];
            if (shapes_[j].center.x - x > reach) break;
            if (i < j)
                TestPair(i, j);
            else
                TestPair(j, i);
        }
    }
}

void PhysicsSystem::TestPair(size_t i, size_t j) {
    const Entry& ea = shapes_[i];
    const Entry& eb = shapes_[j];
    // World boxes first, one axis at a time: most pairs are far apart.
    if (!(std::fabs(eb.center.x - ea.center.x) <= ea.extents.x + eb.extents.x)) return;
    if (!(std::fabs(eb.center.y - ea.center.y) <= ea.extents.y + eb.extents.y)) return;
    if (!(std::fabs(eb.center.z - ea.center.z) <= ea.extents.z + eb.extents.z)) return;
    if (!ea.isTrigger && !eb.isTrigger) return;
    if (ea.object == eb.object) return;
    if (!ShapesOverlap(*ea.shape, *eb.shape)) return;
    Collider* a = colliders_[i];
    Collider* b = colliders_[j];
    uint64_t ia = a->InstanceId(), ib = b->InstanceId();
    PairKey key = ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
    current_.push_back(key);
    if (!std::binary_search(touching_.begin(), touching_.end(), key))
        entering_.push_back({key, a, b, (static_cast<uint64_t>(i) << 32) | static_cast<uint64_t>(j)});
}

void PhysicsSystem::Deliver(Collider* self, Collider* other) {
    // Handlers may add components: walk a copy of the list.
    targets_.clear();
    for (auto& comp : self->gameObject()->components()) targets_.push_back(comp.get());
    for (size_t i = 0; i < targets_.size(); ++i)
        if (!targets_[i]->IsDestroyPending()) targets_[i]->OnTriggerEnter(*other);
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                            int layerMask) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (!c) continue;  // left since the last step
        const int layer = c->gameObject()->layer();
        if (!((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        float d = 0.0f;
        glm::vec3 normal(0.0f);
        if (!RayShape(origin, dir, c->Shape(), best, d, normal)) continue;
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
