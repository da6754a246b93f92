// Colliders keep their world shape between a physics step and later ray casts; anything that
// moves or reshapes them in between is still seen, and contacts keep their collider order.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/physics/physics_system.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

using ColliderShapeCacheTest = EngineTest;

namespace {

// Logs "self<other" for every trigger contact delivered to its object.
class OrderProbe : public eng::Component {
  public:
    // Must be set before the first physics step that brings a contact, because the callback uses
    // it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(eng::Collider& other) override {
        log->push_back(gameObject()->name() + "<" + other.gameObject()->name());
    }
};

// With a parent, pos is local to it; without one it is the world position. The collider is a
// trigger, which ray casts in these tests still hit.
eng::SphereCollider* Sphere(const char* name, glm::vec3 pos, float radius, eng::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    auto* s = go->AddComponent<eng::SphereCollider>();
    s->radius = radius;
    s->isTrigger = true;
    return s;
}

// distance is written only on a hit. After a miss it keeps its earlier value, so callers look at
// the result first.
bool HitAt(glm::vec3 origin, glm::vec3 dir, float maxDistance, float& distance) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, dir, hit, maxDistance)) return false;
    distance = hit.distance;
    return true;
}

}  // namespace

TEST_F(ColliderShapeCacheTest, RaycastAfterAStepSeesMovesOfTheNodeAndItsParents) {
    GameObject* ring = GameObject::Create("ring");
    eng::SphereCollider* s = Sphere("key", {2, 0, 0}, 0.5f, ring->transform());
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    float d = 0.0f;

    physics->Step();
    ASSERT_TRUE(HitAt({0, 0, 0}, {1, 0, 0}, 10.0f, d));
    // The centre lies at 2 and the radius is 0.5, so the ray meets the surface at 1.5.
    EXPECT_NEAR(d, 1.5f, 1e-4f);

    // The cases build on each other, so their order matters. With the ring at 1 the sphere sits at
    // 3 and is hit at 2.5; turned by 90 degrees it lies at (1, 2, 0), off the ray. Moved one
    // further it is at 4, hit at 3.5. Halving the ring's scale puts it at 1 + 1.5 with radius
    // 0.25, hence 2.25. Re-parenting keeps the local position 3 and brings back the full radius:
    // 2.5.
    struct Case {
        const char* what;
        std::function<void()> move;
        float expected;  // distance along +x from the origin, or -1 for a miss
    } cases[] = {
        {"parent moved",
         [&] {
             ring->transform()->SetLocalPosition({1, 0, 0});
         },
         2.5f},
        {"parent turned away",
         [&] {
             ring->transform()->SetEulerAngles({0, 0, 90});
         },
         -1.0f},
        {"parent turned back",
         [&] {
             ring->transform()->SetEulerAngles({0, 0, 0});
         },
         2.5f},
        {"node moved",
         [&] {
             s->transform()->Translate({1, 0, 0});
         },
         3.5f},
        {"parent scaled",
         [&] {
             ring->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
         },
         2.25f},
        {"node re-parented", [&] { s->transform()->SetParent(nullptr, false); }, 2.5f},
        {"old parent moved",
         [&] {
             ring->transform()->SetLocalPosition({50, 0, 0});
         },
         2.5f},
    };
    for (const Case& c : cases) {
        physics->Step();
        // The step and this ray cast give the collider a fresh shape to keep, so each move has
        // something that could go stale.
        eng::RaycastHit warm;
        (void)eng::Physics::Raycast({0, 0, 0}, {1, 0, 0}, warm, 10.0f);
        c.move();
        const bool hit = HitAt({0, 0, 0}, {1, 0, 0}, 10.0f, d);
        // A miss leaves d as it was, so only the hit flag is checked for these cases.
        if (c.expected < 0.0f) {
            EXPECT_FALSE(hit) << c.what;
        } else {
            ASSERT_TRUE(hit) << c.what;
            EXPECT_NEAR(d, c.expected, 1e-4f) << c.what;
        }
    }
}

TEST_F(ColliderShapeCacheTest, ChangedColliderFieldsShowInRaycastsAndBoundsWithoutAMove) {
    eng::SphereCollider* s = Sphere("sphere", {3, 0, 0}, 0.5f);
    GameObject* boxObject = GameObject::Create("box");
    boxObject->transform()->SetPosition({0, 3, 0});
    auto* box = boxObject->AddComponent<eng::BoxCollider>();
    eng::PhysicsSystem::Current()->Step();
    float d = 0.0f;
    ASSERT_TRUE(HitAt({0, 0, 0}, {1, 0, 0}, 10.0f, d));
    EXPECT_NEAR(d, 2.5f, 1e-4f);
    EXPECT_NEAR(box->bounds().size.x, 1.0f, 1e-5f);

    // No physics step runs from here on, so the ray casts and bounds have to notice the changed
    // fields themselves. Radius 1 around x = 3 is hit at 2.
    s->radius = 1.0f;
    ASSERT_TRUE(HitAt({0, 0, 0}, {1, 0, 0}, 10.0f, d));
    EXPECT_NEAR(d, 2.0f, 1e-4f);
    // The centre shifts to 2.5, and with radius 1 the hit comes at 1.5.
    s->center = {-0.5f, 0, 0};
    ASSERT_TRUE(HitAt({0, 0, 0}, {1, 0, 0}, 10.0f, d));
    EXPECT_NEAR(d, 1.5f, 1e-4f);

    // Four high around y = 3, the box now reaches down to y = 1, where the upward ray meets it.
    box->size = {2, 4, 2};
    EXPECT_NEAR(box->bounds().size.y, 4.0f, 1e-5f);
    ASSERT_TRUE(HitAt({0, 0, 0}, {0, 1, 0}, 10.0f, d));
    EXPECT_NEAR(d, 1.0f, 1e-4f);
    // The offset lifts the middle to 3.5 and the lower face to 1.5.
    box->center = {0, 0.5f, 0};
    EXPECT_NEAR(box->bounds().center.y, 3.5f, 1e-5f);
    ASSERT_TRUE(HitAt({0, 0, 0}, {0, 1, 0}, 10.0f, d));
    EXPECT_NEAR(d, 1.5f, 1e-4f);
}

TEST_F(ColliderShapeCacheTest, NewContactsArriveInColliderOrderWhereverTheyLie) {
    // Created right to left: the order along x is the reverse of the collider order.
    std::vector<std::string> log;
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // The centres lie at x = 2, 1.5 and 1. The outer two are 1 apart, less than the two radii
        // of 0.6 together, so all three overlap one another.
        eng::SphereCollider* s = Sphere(names[i], {2.0f - 0.5f * static_cast<float>(i), 0, 0}, 0.6f);
        s->gameObject()->AddComponent<OrderProbe>()->log = &log;
    }
    eng::PhysicsSystem::Current()->Step();
    // Pairs come as a-b, a-c, b-c in order of creation, and within a pair the earlier collider
    // hears first. An order taken from the positions along x would begin with c.
    const std::vector<std::string> expected = {"a<b", "b<a", "a<c", "c<a", "b<c", "c<b"};
    EXPECT_EQ(log, expected);
}

TEST_F(ColliderShapeCacheTest, ContactsAreFoundAsCollidersPassEachOtherAndBesideOddOnes) {
    // Two small spheres sweep through a row of keys from opposite ends, along a long box and
    // beside a collider with no usable position; each touches every key and the box once.
    std::vector<std::string> log;
    std::vector<eng::SphereCollider*> keys;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "k" + std::to_string(i);
        keys.push_back(Sphere(name.c_str(), {static_cast<float>(i), 0, 0}, 0.2f));
        // The keys are solid and carry no probe, so the log holds only what the two moving trigger
        // spheres hear.
        keys.back()->isTrigger = false;
    }
    GameObject* wide = GameObject::Create("wide");
    wide->transform()->SetPosition({3.5f, 0.3f, 0});
    // The box spans x from -46.5 to 53.5 and y from -0.2 to 0.8, so it overlaps the whole path of
    // both spheres.
    wide->AddComponent<eng::BoxCollider>()->size = {100, 1, 1};
    eng::SphereCollider* left = Sphere("left", {-1, 0, 0}, 0.2f);
    eng::SphereCollider* right = Sphere("right", {8, 0, 0}, 0.2f);
    left->gameObject()->AddComponent<OrderProbe>()->log = &log;
    right->gameObject()->AddComponent<OrderProbe>()->log = &log;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();

    auto run = [&] {
        // Enter is reported only for new contacts. Without this step out of reach, a second run
        // would start with the box still touched and log no entry for it.
        wide->transform()->SetPosition({3.5f, 50, 0});  // out of reach, so it is entered anew
        physics->Step();
        wide->transform()->SetPosition({3.5f, 0.3f, 0});
        log.clear();
        for (int step = 0; step <= 90; ++step) {
            // x runs from -1 to 8 while the right sphere goes from 8 to -1. Spheres touch within
            // 0.4 of each other and move 0.1 a step, so no key is jumped over, nor do the two miss
            // each other when they meet.
            const float x = -1.0f + 0.1f * static_cast<float>(step);
            left->transform()->SetPosition({x, 0, 0});
            right->transform()->SetPosition({7.0f - x, 0, 0});
            physics->Step();
            // The box reaches far along x: both touch it from the first step on.
            if (step == 0) {
                // The nearest key is still 1 away from either sphere, so the box is the only
                // contact in the first step.
                EXPECT_EQ(log, (std::vector<std::string>{"left<wide", "right<wide"}));
            }
        }
        auto count = [&](const std::string& prefix) {
            return std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        };
        // The prefix matches k0 to k7. A contact lost and found again during the sweep would push
        // the count above 8.
        EXPECT_EQ(count("left<k"), 8);
        EXPECT_EQ(count("right<k"), 8);
        EXPECT_EQ(count("left<wide"), 1);
        EXPECT_EQ(count("right<wide"), 1);
        EXPECT_EQ(count("left<right"), 1);
    };
    run();
    SCOPED_TRACE("with a collider at a non-finite position");
    // NaN compares false with every number, which can upset any ordering by position. The second
    // run must still give the same counts with this collider present, and no contact with it in
    // the first step.
    Sphere("lost", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 0.2f);
    run();
}
