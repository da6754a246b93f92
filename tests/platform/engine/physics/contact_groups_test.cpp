// Contacts inside a group of colliders that moves as one piece are kept without a test: a
// contact starts only where the pair really comes to touch, whatever moves and however.
#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/engine/physics/physics_system.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

using ContactGroupsTest = EngineTest;

namespace {

// Counts the contacts its object enters.
class EnterCounter : public eng::Component {
  public:
    int enters = 0;
    void OnTriggerEnter(eng::Collider& /*other*/) override { ++enters; }
};

// Logs every contact its object enters as (own collider, other collider).
class PairLog : public eng::Component {
  public:
    std::set<std::pair<const eng::Collider*, const eng::Collider*>>* log = nullptr;
    void OnTriggerEnter(eng::Collider& other) override {
        log->insert({gameObject()->GetComponent<eng::Collider>(), &other});
    }
};

eng::SphereCollider* Ball(const char* name, eng::Transform* parent, glm::vec3 local, float radius) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    auto* s = go->AddComponent<eng::SphereCollider>();
    s->radius = radius;
    s->isTrigger = true;
    return s;
}

// Two balls of radius 0.5 under one ring, 1.2 apart along the ring's x (apart) or 0.8
// apart (touching); a is the one whose contacts are counted.
struct Pair {
    GameObject* outer = nullptr;  // the ring's parent
    GameObject* ring = nullptr;
    GameObject* spare = nullptr;  // a second ring at the same place, for b to move to
    eng::SphereCollider* a = nullptr;
    eng::SphereCollider* b = nullptr;
    EnterCounter* counter = nullptr;
};

Pair MakePair(float gap) {
    Pair p;
    p.outer = GameObject::Create("outer");
    p.ring = GameObject::Create("ring");
    p.ring->transform()->SetParent(p.outer->transform(), false);
    p.spare = GameObject::Create("spare");
    p.a = Ball("a", p.ring->transform(), {1.0f, 0.0f, 0.0f}, 0.5f);
    p.b = Ball("b", p.ring->transform(), {1.0f + gap, 0.0f, 0.0f}, 0.5f);
    p.counter = p.a->gameObject()->AddComponent<EnterCounter>();
    return p;
}

void TurnRing(const Pair& p, int step) {
    p.ring->transform()->SetEulerAngles({0.0f, 0.0f, 7.0f * static_cast<float>(step)});
}

}  // namespace

TEST_F(ContactGroupsTest, PairsInsideAGroupStartTouchingOnlyWhenTheyReallyDo) {
    struct Case {
        const char* what;
        float gap;                                        // centre distance at the start, local units
        std::function<void(const Pair&, int step)> move;  // before each of 20 steps (0..19)
        int enters;                                       // contacts a entered in all
    };
    const Case cases[] = {
        {"still and touching: entered once", 0.8f, [](const Pair&, int) {}, 1},
        {"still and apart: never", 1.2f, [](const Pair&, int) {}, 0},
        {"turning with the ring and touching: entered once", 0.8f, TurnRing, 1},
        {"turning with the ring and apart: never", 1.2f, TurnRing, 0},
        {"ring turning and moving, its parent moving too", 0.8f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             p.ring->transform()->SetLocalPosition({0.1f * static_cast<float>(s), 0.0f, 0.0f});
             p.outer->transform()->SetEulerAngles({0.0f, 0.0f, -3.0f * static_cast<float>(s)});
         },
         1},
        {"ring turning, then standing still, then turning again", 0.8f,
         [](const Pair& p, int s) {
             if (s < 5 || s > 12) TurnRing(p, s);
         },
         1},
        {"uniformly scaled ring turning: a similar figure, still apart", 1.2f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             const float k = 1.0f + 0.1f * static_cast<float>(s);
             p.ring->transform()->SetLocalScale({k, k, k});
         },
         0},
        {"b slides to a and away and back inside the turning ring", 1.2f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             const bool near = (s >= 4 && s < 8) || s >= 14;
             p.b->transform()->SetLocalPosition({near ? 1.8f : 2.2f, 0.0f, 0.0f});
         },
         2},
        {"b's ball grows while the ring turns", 1.2f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             if (s == 6) p.b->radius = 0.8f;
         },
         1},
        {"b's own node grows while the ring turns", 1.2f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             if (s == 6) p.b->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
         },
         1},
        // The ring turns inside a parent squashed along y, with a on its centre and b 1.2 out:
        // b comes within reach of a each time it swings near the y axis (0.6 from a), so the
        // pair touches, parts and touches again although nothing inside the ring moves.
        {"ring turning inside a parent squashed along one axis", 1.2f,
         [](const Pair& p, int s) {
             if (s == 0) {
                 p.outer->transform()->SetLocalScale({1.0f, 0.5f, 1.0f});
                 p.a->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
                 p.b->transform()->SetLocalPosition({1.2f, 0.0f, 0.0f});
             }
             p.ring->transform()->SetEulerAngles({0.0f, 0.0f, 20.0f * static_cast<float>(s) + 5.0f});
         },
         2},
        {"b switched off and on while touching inside the turning ring", 0.8f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             if (s == 6) p.b->SetEnabled(false);
             if (s == 9) p.b->SetEnabled(true);
         },
         2},
        {"b moved to a second ring turning the same way", 0.8f,
         [](const Pair& p, int s) {
             TurnRing(p, s);
             p.spare->transform()->SetEulerAngles({0.0f, 0.0f, 7.0f * static_cast<float>(s)});
             if (s == 5) p.b->transform()->SetParent(p.spare->transform(), true);
             if (s == 10) p.b->transform()->SetLocalPosition({5.0f, 0.0f, 0.0f});
             if (s == 15) {
                 p.b->transform()->SetParent(p.ring->transform(), false);
                 p.b->transform()->SetLocalPosition({1.8f, 0.0f, 0.0f});
             }
         },
         2},
    };
    for (const Case& c : cases) {
        Make();
        const Pair p = MakePair(c.gap);
        eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
        for (int s = 0; s < 20; ++s) {
            c.move(p, s);
            physics->Step();
        }
        EXPECT_EQ(p.counter->enters, c.enters) << c.what;
    }
}

TEST_F(ContactGroupsTest, SolidPairInsideATurningRingEntersOnceOneOfThemBecomesATrigger) {
    const Pair p = MakePair(0.8f);
    p.a->isTrigger = false;
    p.b->isTrigger = false;
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    for (int s = 0; s < 12; ++s) {
        TurnRing(p, s);
        if (s == 6) p.b->isTrigger = true;
        physics->Step();
        EXPECT_EQ(p.counter->enters, s < 6 ? 0 : 1) << "step " << s;
    }
}

// Rings of colliders on a grid, turning at their own pace (and now and then standing still or
// scaling), with members moving, growing, changing rings, switching off and on, and free balls
// crossing them: every step's new contacts are those a test of every pair finds.
TEST_F(ContactGroupsTest, NewContactsMatchATestOfEveryPairWhateverMoves) {
    std::mt19937 rng(20);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::set<std::pair<const eng::Collider*, const eng::Collider*>> log;

    std::vector<GameObject*> rings;
    for (int r = 0; r < 3; ++r) {
        rings.push_back(GameObject::Create("ring"));
        rings.back()->transform()->SetPosition({2.5f * static_cast<float>(r), 0.0f, 0.0f});
    }
    std::vector<eng::Collider*> colliders;
    // Grid places 0.25 apart: a pair is either clearly touching or clearly apart, so turning a
    // whole ring cannot tip one either way by rounding.
    auto gridPlace = [&] {
        return glm::vec3(0.25f * static_cast<float>(pick(9)) - 1.0f, 0.25f * static_cast<float>(pick(9)) - 1.0f, 0.0f);
    };
    for (int i = 0; i < 45; ++i) {
        GameObject* go = GameObject::Create("member");
        go->transform()->SetParent(rings[static_cast<size_t>(i) % rings.size()]->transform(), false);
        go->transform()->SetLocalPosition(gridPlace());
        eng::Collider* c = nullptr;
        if (i % 2) {
            auto* s = go->AddComponent<eng::SphereCollider>();
            s->radius = 0.15f;
            c = s;
        } else {
            auto* b = go->AddComponent<eng::BoxCollider>();
            b->size = {0.3f, 0.3f, 0.3f};
            c = b;
        }
        c->isTrigger = i % 3 != 0;
        go->AddComponent<PairLog>()->log = &log;
        colliders.push_back(c);
    }
    std::vector<GameObject*> free;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("free");
        go->transform()->SetPosition({uniform(-1.0f, 6.0f), uniform(-1.5f, 1.5f), 0.0f});
        auto* s = go->AddComponent<eng::SphereCollider>();
        s->radius = 0.2f;
        s->isTrigger = true;
        go->AddComponent<PairLog>()->log = &log;
        colliders.push_back(s);
        free.push_back(go);
    }

    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    std::set<std::pair<const eng::Collider*, const eng::Collider*>> before;  // touching, lower address first
    std::vector<float> angle(rings.size(), 0.0f);
    for (int step = 0; step < 300; ++step) {
        for (size_t r = 0; r < rings.size(); ++r) {
            if (step % 40 >= 30 && r == 1) continue;  // ring 1 stands still now and then
            angle[r] += 3.0f + 2.0f * static_cast<float>(r);
            rings[r]->transform()->SetEulerAngles({0.0f, 0.0f, angle[r]});
        }
        if (step % 50 == 25) {
            const float k = uniform(0.8f, 1.25f);
            rings[2]->transform()->SetLocalScale({k, k, k});
        }
        for (GameObject* go : free) go->transform()->Translate({uniform(-0.15f, 0.15f), uniform(-0.15f, 0.15f), 0.0f});
        std::set<const eng::Collider*> restarted;  // switched off and on since the last step
        for (int e = 0; e < 3; ++e) {
            eng::Collider* c = colliders[pick(45)];
            switch (pick(5)) {
                case 0:
                    c->transform()->SetLocalPosition(gridPlace());
                    break;
                case 1:
                    c->transform()->SetParent(rings[pick(rings.size())]->transform(), false);
                    break;
                case 2:
                    c->isTrigger = !c->isTrigger;
                    break;
                case 3:
                    c->SetEnabled(!c->enabled());
                    if (c->enabled()) restarted.insert(c);
                    break;
                default:
                    if (auto* s = dynamic_cast<eng::SphereCollider*>(c)) s->radius = s->radius > 0.2f ? 0.15f : 0.3f;
                    break;
            }
        }
        for (auto it = before.begin(); it != before.end();)
            it = restarted.count(it->first) || restarted.count(it->second) ? before.erase(it) : std::next(it);

        log.clear();
        physics->Step();

        std::set<std::pair<const eng::Collider*, const eng::Collider*>> now, expected;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const eng::Collider* a = colliders[i];
                const eng::Collider* b = colliders[j];
                if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
                if (!a->isTrigger && !b->isTrigger) continue;
                if (!a->Shape().aabb.Intersects(b->Shape().aabb) || !eng::ShapesOverlap(a->Shape(), b->Shape()))
                    continue;
                const auto key = std::minmax(a, b);
                now.insert(key);
                if (!before.count(key)) {
                    expected.insert({a, b});
                    expected.insert({b, a});
                }
            }
        ASSERT_EQ(log, expected) << "step " << step;
        before = now;
    }
}
