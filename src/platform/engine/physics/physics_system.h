// Physics system: the set of active colliders, trigger contacts after every physics step
// (OnTriggerEnter once per pair that starts touching, to every component of both objects;
// at least one of the two must be a trigger) and ray casts.
//
// Contacts inside a group of colliders that moved as one piece since the previous step are
// kept as they were, without a test: a group is the colliders whose lowest moved node (the
// first node, walking up from the collider, whose local pose changed since the previous step;
// none for a collider that did not move at all) is the same node. Below that node nothing
// changed, and above it only rotation and translation did (every node from it up scales
// uniformly, by the same factor as before), so no pair inside the group can start or stop
// touching. The obstacles on a turning ring are one such group, however densely they touch.
//
// Pairs of colliders whose layers do not meet (the layer collision matrix) are never tested:
// the sweep keeps its active colliders in lists of one layer each and looks only at the lists
// of the layers the placed collider's layer meets. Every pair of layers meets until told otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/block_pool.h"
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
    // Makes the step's buffers ready for `colliders` at once (a scene's colliders, switched on
    // or not, as it loads), so that obstacles switched on in play do not grow them.
    void ReserveFor(size_t colliders);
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

    static constexpr int kLayers = 32;
    // Whether contacts between colliders of layers a and b (0 to 31, either order) are tested;
    // a change takes effect at the next step, and a contact between layers that stop meeting
    // ends there.
    void SetLayersMeet(int a, int b, bool meet);
    bool LayersMeet(int a, int b) const;
    // Every pair of layers meets again.
    void MeetAllLayers();
    // Pairs given to the pair test (boxes, then shapes) since the system was made.
    uint64_t pairTests() const { return pairTests_; }

  private:
    using PairKey = std::pair<uint64_t, uint64_t>;  // instance ids, lower first
    struct Contact {
        PairKey key;
        Collider* a;
        Collider* b;
        uint64_t order;  // a's index, then b's (a before b in colliders_)
    };
    // A touching pair inside one group, with its colliders (lo has the lower instance id).
    struct KeptPair {
        PairKey key;
        Collider* lo;
        Collider* hi;
    };
    // One collider's world shape for the pair loop, with what the loop checks first.
    struct Entry {
        const ColliderShape* shape = nullptr;  // kept by the collider, valid through the step
        glm::vec3 center{0.0f};                // of the world AABB, world units
        glm::vec3 extents{0.0f};               // half sizes of the world AABB, world units
        float lo = 0.0f;                       // least x of the world AABB, world units
        float hi = 0.0f;                       // greatest x of the world AABB, world units
        const GameObject* object = nullptr;
        uint32_t group = 0;
        uint32_t meets = 0;   // bit b: the collider's layer meets layer b
        uint32_t bucket = 0;  // its sweep list (index into lists_)
        uint8_t layer = 0;
        bool settled = false;
        bool isTrigger = false;
    };
    // A sweep list: the active colliders of one layer, either settled in one group or not
    // settled (group kUnsettled).
    static constexpr uint32_t kUnsettled = 0xFFFFFFFFu;
    struct Bucket {
        uint32_t group = 0;
        uint32_t next = 0;  // the next bucket of the same group, or kNone
        uint32_t size = 0;  // colliders in it this step
        uint8_t layer = 0;
    };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // Closes the gaps colliders that left have made and forgets their contacts.
    void Compact();
    // Finds the collider's group for this step and whether it is placed in it as at the
    // previous step; updates its record.
    void Place(Collider* c, Entry& e);
    uint32_t GroupOf(const Transform* frame);
    // Hands the kept contacts of colliders that moved within their group over to the tests.
    void ReleaseKeptPairs();
    // Tests every pair whose x ranges may overlap, whose layers meet and that is not kept (a
    // sweep over the colliders sorted by least x, the active colliders in lists of one layer
    // and one group each, the colliders not settled in lists of their own).
    void SweepPairs();
    // SweepPairs' steps: order_ by least x; how far below a collider's least x another's
    // greatest may lie and still be tested; the active lists emptied and sized for the step;
    // collider i tested against the still active colliders of `list`, dropping those that
    // ended before `from`.
    void SortByLeastX();
    float SweepSlack() const;
    void PrepareActiveLists();
    uint32_t BucketOf(uint32_t group, uint8_t layer);
    void TestAgainst(uint32_t i, std::vector<uint32_t>& list, float from);
    void TestAllPairs();
    bool NeedsTest(size_t i, size_t j) const {
        return ((shapes_[i].meets >> shapes_[j].layer) & 1u) &&
               !(shapes_[i].settled && shapes_[j].settled && shapes_[i].group == shapes_[j].group);
    }
    // Tests colliders i < j and records the pair when touching.
    void TestPair(size_t i, size_t j);
    bool WasTouching(const PairKey& key) const;
    void KeepNewPairs();
    void Deliver(Collider* self, Collider* other);

    std::vector<Collider*> colliders_;  // in joining order; null where one left since Compact
    // Index of each member in colliders_; the nodes come from the block pool, so a collider
    // shown again in play (a key, an obstacle) takes nothing from the heap.
    std::unordered_map<const Collider*, size_t, std::hash<const Collider*>, std::equal_to<const Collider*>,
                       PoolAllocator<std::pair<const Collider* const, size_t>>>
        slots_;
    std::vector<uint64_t> left_;  // instance ids of the colliders that left since Compact
    uint64_t steps_ = 0;          // steps taken
    uint64_t clock_ = 0;          // transform version clock at the previous step
    std::vector<Entry> shapes_;
    std::vector<uint32_t> order_;  // indices into shapes_ by least x
    // Frames of this step's groups (group 0: no moved node), and an open-addressing table
    // from frame to group, cleared every step.
    std::vector<const Transform*> frames_;
    std::vector<const Transform*> tableKeys_;
    std::vector<uint32_t> tableGroups_;
    uint32_t lastGroup_ = 0;               // the group GroupOf last found
    std::array<uint32_t, kLayers> meets_;  // bit b of meets_[a]: layers a and b meet
    bool layersChanged_ = false;           // since the previous step
    uint64_t pairTests_ = 0;
    // Sweep state: this step's buckets and their lists (lists_ only grows, keeping its room),
    // each group's first bucket (groupBuckets_, the unsettled ones' in unsettledBucket_), and
    // per layer the buckets whose lists may hold colliders (activeLayers_: those not empty).
    std::vector<Bucket> buckets_;
    std::vector<std::vector<uint32_t>> lists_;
    std::vector<uint32_t> groupBuckets_;
    uint32_t unsettledBucket_ = kNone;
    std::vector<uint8_t> listed_;  // per bucket: in its layer's active list
    std::array<std::vector<uint32_t>, kLayers> activeByLayer_;
    uint32_t activeLayers_ = 0;
    // Touching pairs: between groups (found by this step's tests; sorted), inside one group
    // (kept across steps; sorted by key), and those handed back to the tests this step.
    std::vector<PairKey> touching_;
    std::vector<KeptPair> kept_;
    std::vector<KeptPair> retest_;
    std::vector<PairKey> current_;
    std::vector<KeptPair> newKept_;
    std::vector<KeptPair> merged_;
    std::vector<Contact> entering_;
    std::vector<Component*> targets_;
};

}  // namespace eng
