// Physics system: the set of active colliders, trigger contacts after every physics step
// (OnTriggerEnter once per pair that starts touching, to every component of both objects;
// at least one of the two must be a trigger) and ray casts.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/engine_context.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"

namespace eng {

class PhysicsSystem final : public EngineSystem {
  public:
    PhysicsSystem();
    static PhysicsSystem* Current();

    // Joining and leaving take constant time, so that a level of thousands of colliders
    // loads and unloads in time linear in their number.
    void Add(Collider* c);
    void Remove(Collider* c);
    // The active colliders in the order they joined.
    const std::vector<Collider*>& colliders() {
        Compact();
        return colliders_;
    }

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
        uint64_t order;  // a's index, then b's (a before b in colliders_)
    };
    // One collider's world shape for the pair loop, with what the loop checks first.
    struct Entry {
        const ColliderShape* shape = nullptr;  // kept by the collider, valid through the step
        glm::vec3 center{0.0f};                // of the world AABB, world units
        glm::vec3 extents{0.0f};               // half sizes of the world AABB, world units
        const GameObject* object = nullptr;
        bool isTrigger = false;
    };
    // Closes the gaps colliders that left have made and forgets their contacts.
    void Compact();
    // Tests the pairs whose world boxes may overlap along x (sweep over the sorted centres).
    void SweepPairs();
    // Tests colliders i < j and records the pair when touching.
    void TestPair(size_t i, size_t j);
    void Deliver(Collider* self, Collider* other);

    std::vector<Collider*> colliders_;                   // in joining order; null where one left since Compact
    std::unordered_map<const Collider*, size_t> slots_;  // index of each member in colliders_
    std::vector<uint64_t> left_;                         // instance ids of the colliders that left since Compact
    std::vector<Entry> shapes_;
    std::vector<uint32_t> order_;    // indices into shapes_ by world box centre x
    std::vector<PairKey> touching_;  // sorted, from the previous step
    std::vector<PairKey> current_;
    std::vector<Contact> entering_;
    std::vector<Component*> targets_;
};

}  // namespace eng
