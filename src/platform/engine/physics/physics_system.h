// Physics system: the set of active colliders, trigger contacts after every physics step
// (OnTriggerEnter once per pair that starts touching, to every component of both objects;
// at least one of the two must be a trigger) and ray casts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/engine_context.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"

namespace eng {

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    static PhysicsSystem* Current();

    void Add(Collider* c);
    void Remove(Collider* c);
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void OnFixedStep() override { Step(); }
    // Detects the pairs that started touching since the previous step and delivers them.
    void Step();
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask) const;

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Contact {
        PairKey key;
        Collider* a;
        Collider* b;
    };
    void Deliver(Collider* self, Collider* other);

    std::vector<Collider*> colliders_;
    std::vector<ColliderShape> shapes_;
    std::vector<PairKey> touching_;  // sorted, from the previous step
    std::vector<PairKey> current_;
    std::vector<Contact> entering_;
    std::vector<Component*> targets_;
};

}  // namespace eng
