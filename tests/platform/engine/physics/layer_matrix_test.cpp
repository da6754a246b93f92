// The layer collision matrix: pairs of layers that do not meet are never tested, while the
// contacts of layers that meet come at the same step as when every layer meets.
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "platform/engine/physics/physics_system.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Ring and the tests share these layers. The runner has one of its own, so the ring's pairs can be
// ignored while the runner's still meet.
constexpr int kObstacles = 6;
constexpr int kKeys = 7;
constexpr int kRunner = 8;

// Logs every contact its object enters: (step, own object, other object).
class EnterLog : public eng::Component {
  public:
    // Not owned, and used without a null check: it must be set before the first physics step.
    std::vector<std::tuple<int, const GameObject*, const GameObject*>>* log = nullptr;
    // Points at the test's counter instead of holding a copy, so an entry carries the step being
    // run when the contact came.
    const int* step = nullptr;
    void OnTriggerEnter(eng::Collider& other) override { log->emplace_back(*step, gameObject(), other.gameObject()); }
};

// A ring of radius 2 densely packed with swaying obstacles and a few keys (every ring object
// touches many others, and none moves with another as one piece), and a runner circling it
// against the ring's turn.
struct Ring {
    GameObject* ring = nullptr;
    GameObject* pivot = nullptr;
    GameObject* runner = nullptr;
    std::vector<GameObject*> bodies;
    // The EnterLog components write here through a pointer, so a Ring must not be copied or moved
    // once Make has run.
    std::vector<std::tuple<int, const GameObject*, const GameObject*>> log;
    // Turn raises it before the physics step runs, so the first logged step is 1.
    int step = 0;

    void Watch(GameObject* go) {
        auto* l = go->AddComponent<EnterLog>();
        l->log = &log;
        l->step = &step;
    }
    // Gives each body a node turned to its share of the circle, so the ring carries it round while
    // the body keeps a local transform to sway with. Odd bodies lie at radius 2.1 and even ones at
    // 1.9: the rows are 0.2 apart and two bodies reach 0.16, so contacts arise within a row. With
    // n = 400, neighbours in the outer row are 1.8 degrees, or about 0.07, apart and touch.
    void Make(int n) {
        ring = GameObject::Create("ring");
        for (int i = 0; i < n; ++i) {
            GameObject* node = GameObject::Create("object");
            node->transform()->SetParent(ring->transform(), false);
            node->transform()->SetEulerAngles({0.0f, 0.0f, 360.0f * static_cast<float>(i) / static_cast<float>(n)});
            // Remainder 1 is odd, so the keys sit in the outer row: of its five bodies in every
            // ten, one is a key.
            GameObject* body = GameObject::Create(i % 10 == 1 ? "key" : "obstacle");
            body->SetLayer(i % 10 == 1 ? kKeys : kObstacles);
            body->transform()->SetParent(node->transform(), false);
            body->transform()->SetLocalPosition({2.0f + (i % 2 ? 0.1f : -0.1f), 0.0f, 0.0f});
            auto* s = body->AddComponent<eng::SphereCollider>();
            s->radius = 0.08f;
            s->isTrigger = true;
            Watch(body);
            bodies.push_back(body);
        }
        pivot = GameObject::Create("pivot");
        runner = GameObject::Create("runner");
        runner->SetLayer(kRunner);
        runner->transform()->SetParent(pivot->transform(), false);
        // On the outer row's radius. Runner and body reach 0.05 + 0.08 = 0.13, less than the 0.2
        // to the inner row, so the runner touches outer bodies alone.
        runner->transform()->SetLocalPosition({0.0f, 2.1f, 0.0f});
        auto* r = runner->AddComponent<eng::SphereCollider>();
        r->radius = 0.05f;
        r->isTrigger = true;
        Watch(runner);
    }
    // Sets the pose for the next step; the caller then runs the physics step. Angles are worked
    // out from the step count, so two rings turned equally often take the same poses, which
    // comparing two runs relies on.
    void Turn() {
        ++step;
        const float a = 1.3f * static_cast<float>(step);
        ring->transform()->SetEulerAngles({0.0f, 0.0f, a});
        // The opposite turns add up: the runner passes 2.6 degrees of ring per step. It touches a
        // body across about 7 degrees, so it cannot jump over one.
        pivot->transform()->SetEulerAngles({0.0f, 0.0f, -a});
        // Each body turns about its own centre by up to 4 degrees, at a phase set by its index.
        // The centres stay in place on the ring, but the local transforms keep changing, so the
        // bodies do not count as one rigid piece.
        for (size_t k = 0; k < bodies.size(); ++k)
            bodies[k]->transform()->SetLocalEulerAngles(
                {0.0f, 0.0f, 4.0f * std::sin(0.5f * static_cast<float>(step) + static_cast<float>(k))});
    }
    // Contacts entered by the runner, or by ring objects with each other.
    std::vector<std::tuple<int, const GameObject*, const GameObject*>> RunnerContacts() const {
        std::vector<std::tuple<int, const GameObject*, const GameObject*>> v;
        // Both sides of a contact log it; keeping the entries whose own object is the runner takes
        // each contact once.
        for (const auto& c : log)
            if (std::get<1>(c) == runner) v.push_back(c);
        return v;
    }
    // Counts log entries, so a contact between two ring bodies adds two. The tests ask just
    // whether there are none or some.
    size_t RingContacts() const {
        size_t k = 0;
        for (const auto& c : log)
            if (std::get<1>(c) != runner && std::get<2>(c) != runner) ++k;
        return k;
    }
};

// Leaves the runner's layer alone, so it still meets both kinds. One call covers obstacle with key
// in either order, as the matrix is symmetric.
void IgnoreRingPairs(eng::PhysicsSystem& physics) {
    physics.SetLayersMeet(kObstacles, kObstacles, false);
    physics.SetLayersMeet(kObstacles, kKeys, false);
    physics.SetLayersMeet(kKeys, kKeys, false);
}

}  // namespace

using LayerMatrixTest = EngineTest;

TEST_F(LayerMatrixTest, PairsOfLayersThatDoNotMeetAreNeverTested) {
    constexpr int n = 400;
    Ring r;
    r.Make(n);
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    IgnoreRingPairs(*physics);
    for (int s = 0; s < 60; ++s) {
        r.Turn();
        // The counter runs on from step to step, so one step's tests are a difference.
        const uint64_t before = physics->pairTests();
        physics->Step();
        // Every pair tested has the runner in it: one pair per ring object at most.
        ASSERT_LE(physics->pairTests() - before, static_cast<uint64_t>(n)) << "step " << s;
    }
    EXPECT_EQ(r.RingContacts(), 0u) << "ring objects never meet each other";
    EXPECT_FALSE(r.RunnerContacts().empty()) << "the runner passes through the ring's objects";

    // The same ring with every layer meeting: the ring's own pairs are tested and touch.
    physics->MeetAllLayers();
    // Bodies that overlapped while ignored now start their contacts, about 800 pairs: each reaches
    // two neighbours on either side in its row.
    r.Turn();
    const uint64_t before = physics->pairTests();
    physics->Step();
    // If every tested pair still had the runner in it, 400 would be the ceiling, so passing 1600
    // shows that ring pairs are tested again.
    EXPECT_GT(physics->pairTests() - before, static_cast<uint64_t>(4 * n));
    EXPECT_GT(r.RingContacts(), 0u);
}

TEST_F(LayerMatrixTest, ContactsOfLayersThatMeetComeAtTheSameStepAsWithEveryLayerMeeting) {
    // Two runs of the same ring, every layer meeting and the ring's pairs ignored: the runner
    // enters the same contacts at the same steps, with obstacles and keys alike.
    std::vector<std::vector<std::tuple<int, std::string, int>>> runs;
    for (bool ignore : {false, true}) {
        Make();
        Ring r;
        r.Make(120);
        eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
        if (ignore) IgnoreRingPairs(*physics);
        for (int s = 0; s < 300; ++s) {
            r.Turn();
            physics->Step();
        }
        std::vector<std::tuple<int, std::string, int>> contacts;
        for (const auto& [step, self, other] : r.RunnerContacts()) {
            // Addresses cannot be compared between runs, so a contact is known by its body's place
            // in the ring; -1 would mean the other object is no body of it.
            int index = -1;
            for (size_t k = 0; k < r.bodies.size(); ++k)
                if (r.bodies[k] == other) index = static_cast<int>(k);
            contacts.emplace_back(step, other->name(), index);
        }
        runs.push_back(contacts);
    }
    // Whole lists are compared, so the order of contacts within a step has to agree too.
    ASSERT_EQ(runs[0], runs[1]);
    std::set<std::string> kinds;
    for (const auto& c : runs[1]) kinds.insert(std::get<1>(c));
    EXPECT_EQ(kinds, (std::set<std::string>{"key", "obstacle"}));
    // Keeps two nearly empty runs from passing as equal. 300 steps of 2.6 degrees make 780, and
    // the 60 outer bodies are 6 degrees apart, so about 130 contacts are due.
    EXPECT_GT(runs[1].size(), 100u);
}

TEST_F(LayerMatrixTest, AContactEndsWhenItsLayersStopMeetingAndStartsAgainWhenTheyMeet) {
    // Two touching balls that move as one piece (a contact kept without a test).
    GameObject* ring = GameObject::Create("ring");
    std::vector<std::tuple<int, const GameObject*, const GameObject*>> log;
    int step = 0;
    GameObject* balls[2];
    for (int k = 0; k < 2; ++k) {
        balls[k] = GameObject::Create("ball");
        balls[k]->SetLayer(kObstacles);
        balls[k]->transform()->SetParent(ring->transform(), false);
        // Centres 0.8 apart against a reach of 0.5 + 0.5, so the balls overlap at every angle of
        // the ring.
        balls[k]->transform()->SetLocalPosition({1.0f + 0.8f * static_cast<float>(k), 0.0f, 0.0f});
        auto* s = balls[k]->AddComponent<eng::SphereCollider>();
        s->radius = 0.5f;
        s->isTrigger = true;
    }
    // Just one ball logs, so one contact is one entry.
    auto* l = balls[0]->AddComponent<EnterLog>();
    l->log = &log;
    l->step = &step;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    // The step count runs on over the calls: they cover steps 1 to 3, 4 to 6, 7 to 9, 10 to 11 and
    // 12, which gives the steps expected in the log.
    auto run = [&](int steps) {
        for (int s = 0; s < steps; ++s) {
            ++step;
            ring->transform()->SetEulerAngles({0.0f, 0.0f, 5.0f * static_cast<float>(step)});
            physics->Step();
        }
    };
    run(3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(std::get<0>(log[0]), 1);
    physics->SetLayersMeet(kObstacles, kObstacles, false);
    EXPECT_FALSE(physics->LayersMeet(kObstacles, kObstacles));
    run(3);
    EXPECT_EQ(log.size(), 1u) << "no contact while the layers do not meet";
    physics->SetLayersMeet(kObstacles, kObstacles, true);
    run(3);
    ASSERT_EQ(log.size(), 2u) << "the contact starts again at the first step they meet";
    EXPECT_EQ(std::get<0>(log[1]), 7);

    // A ball moved to a layer that does not meet: its contact ends; back again: it starts.
    physics->SetLayersMeet(kObstacles, kKeys, false);
    balls[1]->SetLayer(kKeys);
    run(2);
    EXPECT_EQ(log.size(), 2u);
    balls[1]->SetLayer(kObstacles);
    run(1);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(std::get<0>(log[2]), 12);
}

TEST_F(LayerMatrixTest, TheMatrixIsSymmetricAndIgnoresNoRayCast) {
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    EXPECT_TRUE(physics->LayersMeet(3, 9));
    // Set as (9, 3) and read as (3, 9), since the order must not matter. Without a third argument
    // the pair is ignored.
    eng::Physics::IgnoreLayerCollision(9, 3);
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(3, 9));
    EXPECT_FALSE(physics->LayersMeet(3, 9));
    EXPECT_TRUE(physics->LayersMeet(3, 3));
    EXPECT_TRUE(physics->LayersMeet(9, 9));
    EXPECT_FALSE(physics->LayersMeet(-1, 3)) << "no layer outside 0 to 31";
    EXPECT_FALSE(physics->LayersMeet(3, 32));

    GameObject* box = GameObject::Create("box");
    box->SetLayer(9);
    box->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    box->AddComponent<eng::BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
    // Layers 3 and 9 are still ignoring each other here; the ray goes by its mask and meets the
    // box at 2.5.
    EXPECT_TRUE(eng::Physics::Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, 1 << 9));
    eng::Physics::IgnoreLayerCollision(3, 9, false);
    EXPECT_TRUE(physics->LayersMeet(9, 3));
}

TEST_F(LayerMatrixTest, AScenesDeclaredPairsAreIgnoredWhileItIsActive) {
    // Scenes are read once: every bad declaration has a scene of its own.
    content.Write("scenes/build.json",
                  R"({"scenes": ["zero.json", "one.json", "b2.json", "b3.json", "b4.json", "b5.json"]})");
    content.Write("scenes/zero.json", R"({"objects": [{"name": "Boot"}]})");
    // Declares a layer against itself, and a pair with the larger number first that is read below
    // the other way round.
    content.Write("scenes/one.json", R"({"ignoreLayerCollisions": [[6, 6], [7, 6]], "objects": [{"name": "Ring"}]})");
    Make();
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    harness->LoadScene(1);
    EXPECT_FALSE(physics->LayersMeet(6, 6));
    EXPECT_FALSE(physics->LayersMeet(6, 7));
    EXPECT_TRUE(physics->LayersMeet(7, 7));
    EXPECT_TRUE(physics->LayersMeet(6, 8));
    // Going back to a scene without the field must clear what the last one declared.
    harness->LoadScene(0);
    EXPECT_TRUE(physics->LayersMeet(6, 6)) << "a scene that declares nothing meets every layer";

    const char* bad[][2] = {
        {R"("ignoreLayerCollisions": 6)", "expected [[layer, layer], ...]"},
        {R"("ignoreLayerCollisions": [[6]])", "expected pairs of two layers, got [6]"},
        {R"("ignoreLayerCollisions": [[6, 32]])", "layers are 0 to 31, got [6,32]"},
        {R"("ignoreLayerCollisions": [[6, "7"]])", "expected pairs of two layers"},
    };
    // The bad scenes follow the two good ones in build.json, so b2.json is scene 2.
    int index = 2;
    for (const auto& [field, message] : bad) {
        const std::string file = "b" + std::to_string(index) + ".json";
        content.Write("scenes/" + file, std::string("{") + field + R"(, "objects": []})");
        try {
            // The index rises before the call is entered, so the loop moves on to the next scene
            // even though the load throws.
            harness->LoadScene(index++);
            ADD_FAILURE() << field << " must be refused";
        } catch (const eng::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file + ", field 'ignoreLayerCollisions'"), std::string::npos) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}
