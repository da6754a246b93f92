// One engine context: each engine reaches only its own world, routines, tweens and systems,
// whether engines come one after the other or live side by side; programming errors stop
// loudly in every build type.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"
#include "platform/tween.h"
#include "support/engine_fixture.h"

namespace {

using eng::GameObject;

// Counts its updates and runs one routine that waits a second of game time.
class Ticker : public eng::Component {
  public:
    int updates = 0;
    bool routineDone = false;
    void Start() override { StartCoroutine(Wait()); }
    void Update() override { ++updates; }

  private:
    eng::Routine Wait() {
        co_await eng::WaitForSeconds(1.0);
        routineDone = true;
    }
};

std::unique_ptr<eng::Harness> MakeHarness() { return std::make_unique<eng::Harness>(); }

TEST(EngineContext, TwoEnginesOneAfterTheOtherEachStartFromNothing) {
    for (int round = 0; round < 2; ++round) {
        auto h = MakeHarness();
        EXPECT_EQ(h->engine().world().ObjectCount(), 0u) << "round " << round;
        EXPECT_EQ(h->engine().routines().Count(), 0u);
        EXPECT_EQ(h->engine().tweens().LiveCount(), 0);
        GameObject* go = GameObject::Create("ticker");
        auto* t = go->AddComponent<Ticker>();
        eng::DOMoveX(go->transform(), 5.0f, 0.5f);
        EXPECT_EQ(h->engine().tweens().LiveCount(), 1);
        h->RunSeconds(1.1);
        EXPECT_TRUE(t->routineDone);
        EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-4f);
        EXPECT_EQ(GameObject::Find("ticker"), go);
    }
    EXPECT_FALSE(eng::Engine::Exists()) << "no engine stays current after the last one goes";
}

// An engine whose making fails (here its content's build list is damaged) leaves no engine
// behind: the one current before it is current again, or none is.
TEST(EngineContext, AnEngineThatCouldNotBeMadeIsNeverCurrent) {
    testing_support::TempDir content;
    content.Write("scenes/build.json", "not a list");
    auto before = MakeHarness();
    eng::HarnessOptions o;
    o.contentDir = content.str();
    EXPECT_ANY_THROW(eng::Harness broken(o));
    EXPECT_EQ(eng::Engine::Current(), &before->engine());
    before.reset();
    EXPECT_ANY_THROW(eng::Harness broken(o));
    EXPECT_FALSE(eng::Engine::Exists());
}

TEST(EngineContext, TwoEnginesSideBySideSeeOnlyTheirOwnSystems) {
    auto a = MakeHarness();
    auto b = MakeHarness();  // the newest engine is current
    GameObject* inB = GameObject::Create("only-in-b");
    auto* tickB = inB->AddComponent<Ticker>();
    eng::DOMoveY(inB->transform(), 2.0f, 1.0f);

    a->engine().MakeCurrent();
    EXPECT_EQ(GameObject::Find("only-in-b"), nullptr);
    GameObject* inA = GameObject::Create("only-in-a");
    auto* tickA = inA->AddComponent<Ticker>();

    EXPECT_EQ(a->engine().world().ObjectCount(), 1u);
    EXPECT_EQ(b->engine().world().ObjectCount(), 1u);
    EXPECT_EQ(a->engine().tweens().LiveCount(), 0);
    EXPECT_EQ(b->engine().tweens().LiveCount(), 1);

    // Each frame runs on its own engine, whichever is current around it.
    a->Step(3);
    b->Step(5);
    EXPECT_EQ(tickA->updates, 3);
    EXPECT_EQ(tickB->updates, 5);
    EXPECT_EQ(eng::Engine::Current(), &a->engine()) << "a frame restores the engine current before it";
    b->RunSeconds(1.1);
    EXPECT_TRUE(tickB->routineDone);
    EXPECT_FALSE(tickA->routineDone);
    EXPECT_NEAR(inB->transform()->position().y, 2.0f, 1e-4f);

    // Going away, an engine leaves the other one current and whole.
    b.reset();
    EXPECT_EQ(eng::Engine::Current(), &a->engine());
    a->RunSeconds(1.1);
    EXPECT_TRUE(tickA->routineDone);
    EXPECT_EQ(GameObject::Find("only-in-a"), inA);
}

// Checks stay on in every build type, so these run in the release build that CI tests.
using EngineCheckDeathTest = ::testing::Test;

TEST_F(EngineCheckDeathTest, UsingTheSceneWithNoEngineStopsWithItsMessage) {
    ASSERT_FALSE(eng::Engine::Exists());
    EXPECT_DEATH(GameObject::Create("orphan"), "CHECK failed: no engine is running: create an eng::Engine");
}

TEST_F(EngineCheckDeathTest, MakingANodeItsOwnAncestorStopsWithItsMessage) {
    auto h = MakeHarness();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    EXPECT_DEATH(parent->transform()->SetParent(child->transform()),
                 "CHECK failed: SetParent would make a node its own ancestor");
}

TEST_F(EngineCheckDeathTest, StartingARoutineOnADestroyedComponentStopsWithItsMessage) {
    auto h = MakeHarness();
    GameObject* go = GameObject::Create("doomed");
    auto* t = go->AddComponent<Ticker>();
    eng::Destroy(go);
    EXPECT_DEATH(t->StartCoroutine(eng::Routine()), "CHECK failed: StartCoroutine on a destroyed component");
}

}  // namespace
