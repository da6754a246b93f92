#include "platform/engine/physics/physics_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace eng {

PhysicsSystem::PhysicsSystem() {
    // Room for a ring's colliders and their contacts up front: a level that has a few more
    // than the last one takes nothing from the heap in play.
    constexpr size_t kColliders = 256;
    slots_.reserve(kColliders);
    colliders_.reserve(kColliders);
    shapes_.reserve(kColliders);
    order_.reserve(kColliders);
    touching_.reserve(kColliders);
    current_.reserve(kColliders);
    kept_.reserve(kColliders);
    retest_.reserve(kColliders);
    newKept_.reserve(kColliders);
    merged_.reserve(kColliders);
    entering_.reserve(64);
    targets_.reserve(64);
    left_.reserve(kColliders);
    frames_.reserve(64);
    buckets_.reserve(64);
    groupBuckets_.reserve(64);
    listed_.reserve(64);
    lists_.resize(64);
    for (auto& list : lists_) list.reserve(32);
    for (auto& active : activeByLayer_) active.reserve(64);
    MeetAllLayers();
}

void PhysicsSystem::SetLayersMeet(int a, int b, bool meet) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers || LayersMeet(a, b) == meet) return;
    if (meet) {
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
    layersChanged_ = true;
}

bool PhysicsSystem::LayersMeet(int a, int b) const {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
    return (meets_[a] >> b) & 1u;
}

void PhysicsSystem::MeetAllLayers() {
    for (uint32_t m : meets_)
        if (m != 0xFFFFFFFFu) layersChanged_ = true;
    meets_.fill(0xFFFFFFFFu);
}

PhysicsSystem* PhysicsSystem::Current() { return Engine::Exists() ? &Engine::Get().physics() : nullptr; }

void PhysicsSystem::Add(Collider* c) {
    if (!slots_.emplace(c, colliders_.size()).second) return;
    colliders_.push_back(c);
    ReserveFor(colliders_.size());
    // Seen anew: its contacts, if any were left, are dropped with the others of its id.
    c->step_ = {};
}

void PhysicsSystem::ReserveFor(size_t colliders) {
    // Room for four times as many in the step's buffers, made while the scene loads.
    const size_t table = std::bit_ceil(2 * colliders + 2);
    if (tableKeys_.capacity() < table) {
        tableKeys_.reserve(4 * table);
        tableGroups_.reserve(4 * table);
    }
    if (shapes_.capacity() < colliders) shapes_.reserve(4 * colliders);
    if (colliders_.capacity() < colliders) colliders_.reserve(2 * colliders);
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
    // A collider that left may be gone for good: only the one that stays is looked at.
    std::erase_if(kept_, [&gone](const KeptPair& k) {
        const bool loGone = gone(k.key.first), hiGone = gone(k.key.second);
        if (!loGone && !hiGone) return false;
        if (!loGone) --k.lo->step_.keptPairs;
        if (!hiGone) --k.hi->step_.keptPairs;
        return true;
    });
    left_.clear();
}

void PhysicsSystem::Step() {
    Compact();
    ++steps_;
    const uint64_t clock = Transform::versionClock();
    const size_t n = colliders_.size();
    shapes_.resize(n);
    frames_.clear();
    frames_.push_back(nullptr);
    lastGroup_ = 0;
    const size_t tableSize = std::bit_ceil(2 * n + 2);
    tableKeys_.assign(tableSize, nullptr);
    tableGroups_.resize(tableSize);
    bool finite = true;
    bool released = false;  // a collider that moved within its group has kept contacts
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders_[i];
        Entry& e = shapes_[i];
        Place(c, e);
        released = released || (!e.settled && c->step_.keptPairs > 0);
        finite = finite && std::isfinite(e.lo) && std::isfinite(e.hi);
    }
    clock_ = clock;
    layersChanged_ = false;

    current_.clear();
    entering_.clear();
    retest_.clear();
    newKept_.clear();
    if (released) ReleaseKeptPairs();
    if (finite)
        SweepPairs();
    else
        TestAllPairs();
    std::sort(current_.begin(), current_.end());
    touching_.swap(current_);
    KeepNewPairs();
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

void PhysicsSystem::Place(Collider* c, Entry& e) {
    const ColliderShape& s = c->Shape();
    // The box test in TestPair is Bounds::Intersects on values laid out for the pair loop.
    e.shape = &s;
    e.center = s.aabb.center;
    e.extents = s.aabb.extents();
    e.lo = e.center.x - e.extents.x;
    e.hi = e.center.x + e.extents.x;
    e.object = c->gameObject();
    e.isTrigger = c->isTrigger;
    const int layer = e.object->layer();
    e.layer = static_cast<uint8_t>(layer >= 0 && layer < kLayers ? layer : 0);
    e.meets = meets_[e.layer];

    const Transform* frame = nullptr;
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->localVersion() > clock_) {
            frame = t;
            break;
        }
    bool uniform = true;
    float scale = 1.0f;
    for (const Transform* t = frame; t; t = t->parent()) {
        const glm::vec3 ls = t->localScale();
        uniform = uniform && ls.x == ls.y && ls.y == ls.z;
        scale *= ls.x;
    }
    const Collider::ShapeFields fields = c->LocalShapeFields();
    Collider::StepRecord& r = c->step_;
    // Fields compare by bits, as in Collider::Shape. A changed layer, or a changed matrix, hands
    // the kept contacts back to the tests, which drop those whose layers no longer meet.
    e.settled = r.step != 0 && r.step + 1 == steps_ && uniform && frame == r.frame && scale == r.frameScale &&
                std::memcmp(fields.data(), r.fields.data(), sizeof fields) == 0 && c->isTrigger == r.isTrigger &&
                e.layer == r.layer && !layersChanged_;
    e.group = GroupOf(frame);
    r.step = steps_;
    r.frame = frame;
    r.frameScale = scale;
    r.fields = fields;
    r.isTrigger = c->isTrigger;
    r.layer = e.layer;
    r.settled = e.settled;
    r.group = e.group;
}

uint32_t PhysicsSystem::GroupOf(const Transform* frame) {
    if (!frame) return 0;
    // Colliders that joined together mostly share a frame.
    if (frame == frames_[lastGroup_]) return lastGroup_;
    const size_t mask = tableKeys_.size() - 1;
    size_t h = (reinterpret_cast<uintptr_t>(frame) >> 4) * 0x9E3779B97F4A7C15ull & mask;
    while (tableKeys_[h] && tableKeys_[h] != frame) h = (h + 1) & mask;
    if (!tableKeys_[h]) {
        tableKeys_[h] = frame;
        tableGroups_[h] = static_cast<uint32_t>(frames_.size());
        frames_.push_back(frame);
    }
    lastGroup_ = tableGroups_[h];
    return lastGroup_;
}

void PhysicsSystem::ReleaseKeptPairs() {
    // Both colliders settled: still in one group, the contact holds. Otherwise it goes to the
    // tests, which look it up to tell a contact that lasts from one that starts.
    std::erase_if(kept_, [this](const KeptPair& k) {
        if (k.lo->step_.settled && k.hi->step_.settled) return false;
        --k.lo->step_.keptPairs;
        --k.hi->step_.keptPairs;
        retest_.push_back(k);
        return true;
    });
}

void PhysicsSystem::SweepPairs() {
    SortByLeastX();
    const float slack = SweepSlack();
    PrepareActiveLists();
    const size_t n = shapes_.size();
    for (size_t a = 0; a < n; ++a) {
        const uint32_t i = order_[a];
        const Entry& e = shapes_[i];
        const float from = e.lo - slack;
        // Only the lists of layers that meet this one's; a settled collider skips its own
        // group: those pairs are kept.
        for (uint32_t layers = e.meets & activeLayers_; layers != 0; layers &= layers - 1) {
            const int l = std::countr_zero(layers);
            std::vector<uint32_t>& active = activeByLayer_[l];
            for (size_t k = 0; k < active.size();) {
                const uint32_t b = active[k];
                if (e.settled && buckets_[b].group == e.group) {
                    ++k;
                    continue;
                }
                TestAgainst(i, lists_[b], from);
                if (lists_[b].empty()) {
                    listed_[b] = 0;
                    active[k] = active.back();
                    active.pop_back();
                    continue;
                }
                ++k;
            }
            if (active.empty()) activeLayers_ &= ~(1u << l);
        }
        const uint32_t b = e.bucket;
        lists_[b].push_back(i);
        if (!listed_[b]) {
            listed_[b] = 1;
            activeByLayer_[e.layer].push_back(b);
            activeLayers_ |= 1u << e.layer;
        }
    }
}

void PhysicsSystem::SortByLeastX() {
    // Colliders by the least x of their world box; the order is kept from the previous step,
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
        const float x = shapes_[k].lo;
        size_t b = a;
        for (; b > 0 && x < shapes_[order_[b - 1]].lo; --b) order_[b] = order_[b - 1];
        order_[b] = k;
        moves += a - b;
    }
    if (moves > budget)
        std::sort(order_.begin(), order_.end(),
                  [this](uint32_t p, uint32_t q) { return shapes_[p].lo < shapes_[q].lo; });
}

float PhysicsSystem::SweepSlack() const {
    // A collider leaves the active lists once its greatest x lies below the least x of the
    // one being placed by more than the rounding of the exact x test in TestPair could make up.
    float reach = 0.0f;
    for (const Entry& e : shapes_) reach = std::max({reach, std::fabs(e.lo), std::fabs(e.hi)});
    return 16.0f * std::numeric_limits<float>::epsilon() * reach;
}

void PhysicsSystem::PrepareActiveLists() {
    // Every list is sized for the most it can hold, so a steady set of colliders never grows them.
    buckets_.clear();
    groupBuckets_.assign(frames_.size(), kNone);
    unsettledBucket_ = kNone;
    for (Entry& e : shapes_) {
        e.bucket = BucketOf(e.settled ? e.group : kUnsettled, e.layer);
        ++buckets_[e.bucket].size;
    }
    const size_t count = buckets_.size();
    if (lists_.size() < count) {
        const size_t had = lists_.size();
        lists_.resize(count);
        for (size_t b = had; b < count; ++b) lists_[b].reserve(32);
    }
    for (size_t b = 0; b < count; ++b) {
        lists_[b].clear();
        lists_[b].reserve(buckets_[b].size);
    }
    listed_.assign(count, 0);
    for (auto& active : activeByLayer_) {
        active.clear();
        active.reserve(count);
    }
    activeLayers_ = 0;
}

uint32_t PhysicsSystem::BucketOf(uint32_t group, uint8_t layer) {
    uint32_t& head = group == kUnsettled ? unsettledBucket_ : groupBuckets_[group];
    // A group's colliders mostly share one layer: the chain is short.
    for (uint32_t b = head; b != kNone; b = buckets_[b].next)
        if (buckets_[b].layer == layer) return b;
    Bucket made;
    made.group = group;
    made.next = head;
    made.layer = layer;
    head = static_cast<uint32_t>(buckets_.size());
    buckets_.push_back(made);
    return head;
}

void PhysicsSystem::TestAgainst(uint32_t i, std::vector<uint32_t>& list, float from) {
    for (size_t k = 0; k < list.size();) {
        const uint32_t j = list[k];
        if (shapes_[j].hi < from) {
            list[k] = list.back();
            list.pop_back();
            continue;
        }
        if (i < j)
            TestPair(i, j);
        else
            TestPair(j, i);
        ++k;
    }
}

void PhysicsSystem::TestAllPairs() {
    const size_t n = shapes_.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (NeedsTest(i, j)) TestPair(i, j);
}

void PhysicsSystem::TestPair(size_t i, size_t j) {
    ++pairTests_;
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
    const bool aLow = ia < ib;
    PairKey key = aLow ? PairKey{ia, ib} : PairKey{ib, ia};
    if (ea.group == eb.group)
        newKept_.push_back({key, aLow ? a : b, aLow ? b : a});
    else
        current_.push_back(key);
    if (!WasTouching(key))
        entering_.push_back({key, a, b, (static_cast<uint64_t>(i) << 32) | static_cast<uint64_t>(j)});
}

bool PhysicsSystem::WasTouching(const PairKey& key) const {
    if (std::binary_search(touching_.begin(), touching_.end(), key)) return true;
    auto it = std::lower_bound(retest_.begin(), retest_.end(), key,
                               [](const KeptPair& k, const PairKey& x) { return k.key < x; });
    return it != retest_.end() && it->key == key;
}

void PhysicsSystem::KeepNewPairs() {
    if (newKept_.empty()) return;
    auto byKey = [](const KeptPair& x, const KeptPair& y) { return x.key < y.key; };
    std::sort(newKept_.begin(), newKept_.end(), byKey);
    for (const KeptPair& k : newKept_) {
        ++k.lo->step_.keptPairs;
        ++k.hi->step_.keptPairs;
    }
    merged_.clear();
    merged_.reserve(kept_.size() + newKept_.size());
    std::merge(kept_.begin(), kept_.end(), newKept_.begin(), newKept_.end(), std::back_inserter(merged_), byKey);
    kept_.swap(merged_);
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

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->SetLayersMeet(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* ps = PhysicsSystem::Current();
    return ps && !ps->LayersMeet(a, b);
}

}  // namespace eng
