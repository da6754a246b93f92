/*
 * Checks collisions and ray casts on real game objects: when trigger contacts start, which shapes
 * touch, what a ray hits and which collider fields content may set. SphereAt and BoxAt build the
 * colliders, and a ContactProbe beside one counts the contacts reported to it. The contact tests
 * change a transform, a flag or the time scale, advance time and compare counts; these never go
 * down, so a contact that lasts shows as an unchanged number. Some advance through the fixture's
 * Step, others call the physics system's own Step where the count after one physics step matters.
 * Bounds and ray casts are read without a step.
 */
#include <numeric>
#include <random>
#include <set>

#include "platform/engine/physics/physics_system.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Counts trigger contacts and remembers the other side's tag.
class ContactProbe : public eng::Component {
  public:
    int enters = 0;
    // Overwritten by each contact, so it tells about the latest one.
    std::string lastTag;
    void OnTriggerEnter(eng::Collider& other) override {
        ++enters;
        lastTag = other.gameObject()->tag();
    }
};

// With trigger false the collider is solid; a pair needs at least one trigger before a probe hears
// of it.
GameObject* SphereAt(const char* name, glm::vec3 pos, float radius, bool trigger, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    auto* c = go->AddComponent<eng::SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return go;
}

// The size is the full edge length, not half of it: a box of 1 centred at y = 5 starts at 4.5. The
// collider stays solid unless the test makes it a trigger.
GameObject* BoxAt(const char* name, glm::vec3 pos, glm::vec3 size, float zDegrees = 0.0f, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles({0.0f, 0.0f, zDegrees});
    go->AddComponent<eng::BoxCollider>()->size = size;
    return go;
}

}  // namespace

using PhysicsTest = EngineTest;

TEST_F(PhysicsTest, TriggerEntersOncePerContactOnBothSidesAndAgainAfterLeaving) {
    GameObject* runner = SphereAt("runner", {0, 0, 0}, 0.5f, true, "Player");
    // 0.8 apart with a reach of 1.0, so they touch from the start. The key is solid: one trigger
    // in the pair is enough for both sides to be told.
    GameObject* key = SphereAt("key", {0.8f, 0, 0}, 0.5f, false, "Key");
    auto* a = runner->AddComponent<ContactProbe>();
    auto* b = key->AddComponent<ContactProbe>();
    Step(10);  // several physics steps while touching
    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(a->lastTag, "Key");
    EXPECT_EQ(b->lastTag, "Player");

    key->transform()->SetPosition({3, 0, 0});
    Step(3);
    EXPECT_EQ(a->enters, 1);
    // The contact ended while the key was at 3, so coming back within reach is a new one, and both
    // counts rise to 2.
    key->transform()->SetPosition({0.9f, 0, 0});
    Step(3);
    EXPECT_EQ(a->enters, 2);
    EXPECT_EQ(b->enters, 2);
}

TEST_F(PhysicsTest, NoContactWithoutATriggerOrWithAnInactiveOrDisabledCollider) {
    GameObject* a = SphereAt("a", {0, 0, 0}, 0.5f, false);
    GameObject* b = SphereAt("b", {0.5f, 0, 0}, 0.5f, false);
    auto* pa = a->AddComponent<ContactProbe>();
    Step(3);
    EXPECT_EQ(pa->enters, 0) << "two solid colliders never report trigger contacts";

    b->GetComponent<eng::SphereCollider>()->isTrigger = true;
    // From here b is a trigger within reach, but in each run of steps something else is off: first
    // its object, then its collider. The contact may start only when both are on.
    b->SetActive(false);
    Step(3);
    EXPECT_EQ(pa->enters, 0);
    b->SetActive(true);
    // Switched off before any step sees the object active, so no contact can slip in between.
    b->GetComponent<eng::SphereCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_EQ(pa->enters, 0);
    b->GetComponent<eng::SphereCollider>()->SetEnabled(true);
    Step(3);
    EXPECT_EQ(pa->enters, 1);
}

TEST_F(PhysicsTest, NoContactsWhileTheTimeScaleIsZero) {
    GameObject* a = SphereAt("a", {0, 0, 0}, 0.5f, true);
    auto* pa = a->AddComponent<ContactProbe>();
    eng::Time::SetTimeScale(0.0f);
    // Placed in reach while time stands still; the contact has to wait for the first steps after
    // the scale returns to 1.
    SphereAt("b", {0.5f, 0, 0}, 0.5f, false);
    Step(5);
    EXPECT_EQ(pa->enters, 0);
    eng::Time::SetTimeScale(1.0f);
    Step(2);
    EXPECT_EQ(pa->enters, 1);
}

TEST_F(PhysicsTest, OrientedBoxTouchesOnlyWhenItsRotationReachesTheSphere) {
    // A long thin bar along x at the origin; a sphere above it at y = 1.2.
    struct Case {
        float zDegrees;
        bool touching;
    };
    // The sphere's centre is 1.2 * |cos z| from the bar's long axis, and they touch within 0.1 +
    // 0.1 = 0.2. At 80 degrees that is 0.208, just apart; at 85 it is 0.105, touching. At 45 and
    // 80 the axis-aligned bounds overlap although the shapes do not, so a test of bounds alone
    // would fail here.
    const Case cases[] = {{0.0f, false}, {90.0f, true}, {45.0f, false}, {85.0f, true}, {80.0f, false}, {270.0f, true}};
    for (const Case& c : cases) {
        Make();
        GameObject* bar = BoxAt("bar", {0, 0, 0}, {3.0f, 0.2f, 0.2f}, c.zDegrees);
        bar->GetComponent<eng::BoxCollider>()->isTrigger = true;
        auto* probe = bar->AddComponent<ContactProbe>();
        SphereAt("ball", {0, 1.2f, 0}, 0.1f, false);
        Step(2);
        EXPECT_EQ(probe->enters, c.touching ? 1 : 0) << "rotation " << c.zDegrees;
    }
}

TEST_F(PhysicsTest, TwoOrientedBoxesUseTheirRotations) {
    // Two unit squares 1.15 apart: apart when axis aligned, touching when one turns 45 degrees.
    GameObject* a = BoxAt("a", {0, 0, 0}, {1, 1, 1});
    a->GetComponent<eng::BoxCollider>()->isTrigger = true;
    auto* probe = a->AddComponent<ContactProbe>();
    GameObject* b = BoxAt("b", {1.15f, 0, 0}, {1, 1, 1});
    Step(2);
    EXPECT_EQ(probe->enters, 0);
    // Unturned, the halves reach 0.5 + 0.5 = 1.0, short of 1.15. Turned by 45 degrees, b points a
    // corner at a and reaches 0.707, so 1.207 covers the gap.
    b->transform()->SetEulerAngles({0, 0, 45});
    Step(2);
    EXPECT_EQ(probe->enters, 1);
}

TEST_F(PhysicsTest, CollidersFollowTheParentsLossyScaleAndReportWorldBounds) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetPosition({1, 0, 0});
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* s = child->AddComponent<eng::SphereCollider>();
    s->radius = 0.5f;
    const eng::Bounds b = s->bounds();
    // The parent's scale stretches the child's offset too: 1 + 2 * 1 = 3. The width is the scaled
    // diameter, 2 * 0.5 * 2 = 2.
    EXPECT_NEAR(b.center.x, 3.0f, 1e-5f);
    EXPECT_NEAR(b.size.x, 2.0f, 1e-5f);

    auto* box = child->AddComponent<eng::BoxCollider>();
    box->size = {1, 2, 1};
    child->transform()->SetLocalEulerAngles({0, 0, 90});
    const eng::Bounds bb = box->bounds();
    // Scaled by 2 the box is 2 by 4, and the quarter turn swaps its sides, so the world bounds are
    // 4 wide and 2 high.
    EXPECT_NEAR(bb.size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(bb.size.y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderOfTheMaskedLayersOnly) {
    BoxAt("near", {0, 2, 0}, {1, 1, 1}, 0.0f, 0);
    BoxAt("far", {0, 5, 0}, {1, 1, 1}, 0.0f, 6);
    eng::RaycastHit hit;
    // The near box stands in the way on layer 0, but the mask leaves it out. The direction has
    // length 3, yet the distance is in world units: the far box's face is at 5 - 0.5 = 4.5.
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 3, 0}, hit, 10.0f, 1 << 6));
    EXPECT_EQ(hit.collider->gameObject()->name(), "far");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-4f);

    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 10.0f, eng::Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

    // The far box's face is at 4.5, just beyond the 4.4 allowed.
    EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 4.4f, 1 << 6)) << "too short";
    EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 10.0f, eng::Physics::AllLayers)) << "wrong way";
    EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 10.0f, 1 << 3)) << "no collider on layer 3";
}

TEST_F(PhysicsTest, RaycastSeesRotatedBoxesSpheresAndIgnoresSwitchedOffColliders) {
    // A bar along x, 0.2 thick, centred at x = 1: a ray up at x = 1.4 misses it until it turns.
    GameObject* bar = BoxAt("bar", {1, 2, 0}, {0.2f, 0.2f, 0.2f}, 0.0f, 6);
    bar->GetComponent<eng::BoxCollider>()->size = {0.2f, 2.0f, 0.2f};
    EXPECT_FALSE(eng::Physics::Raycast({1.4f, 0, 0}, {0, 1, 0}, 10.0f, 1 << 6));
    // Upright, the bar covers x from 0.9 to 1.1; turned, it covers 0 to 2 and so the ray at 1.4.
    // Its underside is then at 2 - 0.1 = 1.9.
    bar->transform()->SetEulerAngles({0, 0, 90});
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({1.4f, 0, 0}, {0, 1, 0}, hit, 10.0f, 1 << 6));
    EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);

    // A trigger is hit by rays as well; its near side is at 3 - 0.5 = 2.5 below the origin.
    GameObject* ball = SphereAt("ball", {0, -3, 0}, 0.5f, true);
    ball->SetLayer(6);
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 10.0f, 1 << 6));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // The next ray must miss at once, with no physics step in between.
    ball->SetActive(false);
    EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 10.0f, 1 << 6));
}

TEST_F(PhysicsTest, CollidersComeFromContentWithTheirFields) {
    const auto tree = nlohmann::json::parse(R"({"name": "Obstacle", "tag": "Obstacle", "layer": 6, "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 1, 1]},
        {"type": "SphereCollider", "radius": 0.25}]})");
    GameObject* go = engine().scenes().BuildTree(tree, "obstacle.json", nullptr, 0);
    auto* box = go->GetComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // The object sits at the origin, so the bounds' centre shows the center field alone.
    EXPECT_NEAR(box->bounds().center.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(go->GetComponent<eng::SphereCollider>()->radius, 0.25f);

    const auto bad =
        nlohmann::json::parse(R"({"name": "X", "components": [{"type": "SphereCollider", "radius": "big"}]})");
    try {
        engine().scenes().BuildTree(bad, "bad.json", nullptr, 0);
        FAIL() << "a text radius must be refused";
    } catch (const eng::ContentError& e) {
        // The message has to name component and field, so that whoever wrote the content can find
        // the bad value.
        EXPECT_NE(std::string(e.what()).find("SphereCollider.radius"), std::string::npos) << e.what();
    }
}

TEST_F(PhysicsTest, CollidersLeavingAndJoiningKeepTheOthersContacts) {
    // A row of triggers, each touching its neighbours.
    std::vector<ContactProbe*> p;
    // Neighbours are 0.8 apart and touch within 1.0; the next but one, at 1.6, do not. So the two
    // ends have one contact and the others two.
    for (int i = 0; i < 6; ++i)
        p.push_back(SphereAt("s", {0.8f * static_cast<float>(i), 0, 0}, 0.5f, true)->AddComponent<ContactProbe>());
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    auto enters = [&] {
        std::vector<int> v;
        // A destroyed probe shows as -1, which keeps the places of the others in the list.
        for (ContactProbe* c : p) v.push_back(c ? c->enters : -1);
        return v;
    };
    physics->Step();
    EXPECT_EQ(enters(), (std::vector<int>{1, 2, 2, 2, 2, 1}));
    p[2]->GetComponent<eng::SphereCollider>()->SetEnabled(false);
    eng::Destroy(p[4]->gameObject());
    Step();  // the destroy happens at the end of the frame
    // Cleared because the probe is gone with its object and enters() would otherwise read through
    // a dead pointer.
    p[4] = nullptr;
    physics->Step();
    physics->Step();
    EXPECT_EQ(enters(), (std::vector<int>{1, 2, 2, 2, -1, 1})) << "no contact that lasted is entered again";
    p[2]->GetComponent<eng::SphereCollider>()->SetEnabled(true);
    physics->Step();
    // Collider 2 enters both neighbours again, 2 + 2 = 4, and 1 and 3 gain one each. Collider 5
    // lost its only neighbour and stays at 1.
    EXPECT_EQ(enters(), (std::vector<int>{1, 3, 4, 3, -1, 1}));
    // Off and on again between two steps: its contacts start again.
    p[0]->GetComponent<eng::SphereCollider>()->SetEnabled(false);
    p[0]->GetComponent<eng::SphereCollider>()->SetEnabled(true);
    physics->Step();
    // Only the pair of 0 and 1 starts again, so each of them gains one.
    EXPECT_EQ(enters(), (std::vector<int>{2, 4, 4, 3, -1, 1}));
}

TEST_F(PhysicsTest, ContactsStayRightWhenEveryColliderMovesAtOnce) {
    // Triggers on a line are dealt new places every step: the contacts that start each step
    // are the pairs of neighbours that were not neighbours the step before.
    constexpr int n = 300;
    std::vector<GameObject*> go;
    std::vector<ContactProbe*> probe;
    for (int i = 0; i < n; ++i) {
        // All start on one spot, but no physics step runs before the first deal, so this heap
        // makes no contacts.
        go.push_back(SphereAt("s", {1000, 0, 0}, 0.2f, true));
        probe.push_back(go.back()->AddComponent<ContactProbe>());
    }
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    // A fixed seed, so a failure comes back with the same deals.
    std::mt19937 rng(7);
    std::vector<int> place(n), expected(n, 0);
    std::iota(place.begin(), place.end(), 0);
    std::set<std::pair<int, int>> before;
    for (int step = 0; step < 6; ++step) {
        std::shuffle(place.begin(), place.end(), rng);
        std::vector<int> at(n);  // collider at each place
        for (int i = 0; i < n; ++i) {
            // Places are 0.3 apart and two colliders reach 0.4, so those next to each other touch,
            // while the next but one, at 0.6, do not.
            go[i]->transform()->SetPosition({0.3f * static_cast<float>(place[i]), 0, 0});
            at[place[i]] = i;
        }
        std::set<std::pair<int, int>> now;
        // Lower index first, so a pair is the same whichever of the two lies on the left.
        for (int k = 0; k + 1 < n; ++k) now.insert(std::minmax(at[k], at[k + 1]));
        // A pair that stays neighbours over two deals keeps its contact even if both have moved
        // far, so nothing is added for it.
        for (const auto& pr : now)
            if (!before.count(pr)) ++expected[pr.first], ++expected[pr.second];
        before = now;
        physics->Step();
        // Counts add up over the steps, so one wrong contact would spoil the later ones too; the
        // test stops at the first.
        for (int i = 0; i < n; ++i) ASSERT_EQ(probe[i]->enters, expected[i]) << "collider " << i << ", step " << step;
    }
}
