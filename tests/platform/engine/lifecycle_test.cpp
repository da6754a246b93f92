/*
 * Drives objects and components through their lives and checks which hooks run, in what order and
 * at what moment. Recorder components append entries such as "r:Awake" to the one list that
 * Calls() returns, so a test often clears it after its setup. Creating, activating and enabling
 * act at once, whereas Start, the updates and the removal of destroyed objects need a Step, which
 * runs whole frames. Ref handles watch from outside whether an object still exists, also for a
 * plain tracked type that belongs to no engine.
 */
#include <memory>

#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;
using eng::Ref;

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, HooksRunAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->logUpdates = true;
    // No frame has run yet: Awake and OnEnable come from within AddComponent, while Start waits
    // for the first Step.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
    Step();
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(r->lateUpdates, 2);
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActivated) {
    GameObject* parent = GameObject::Create("parent");
    // The parent goes inactive, and the child is put under it, before the Recorder is added. On an
    // active object AddComponent would have run Awake at once.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(r->updates, 0);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch and stays on; activeInHierarchy also needs the
    // ancestors to be active.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // No Step lies between the activation and this check, so both hooks run inside SetActive.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Step();
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThemWithoutAwake) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>()->label = "c";
    Step();
    // Drops the entries from setup, so that a second Awake on reactivation would stand out in the
    // list below.
    Calls().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Step();
    // Start is the last entry although an Update followed it, as logUpdates is left off here and
    // the update shows only in the counter.
    EXPECT_EQ(Calls().back(), "r:Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadAbsent) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    Ref<GameObject> hGo(go), hChild(child);
    Ref<Recorder> hR(r);
    Step();
    // Called between frames, Destroy only marks the object; the end of the next Step removes it
    // together with its child and component.
    eng::Destroy(go);
    EXPECT_TRUE(hGo);  // still there until the frame ends
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "r:OnDestroy"), 0);
    Step();
    EXPECT_FALSE(hGo);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hR);
    EXPECT_EQ(hR.Get(), nullptr);
    EXPECT_EQ(Calls().back(), "r:OnDestroy");
    // The entry before the last one: a live component is disabled first and destroyed right after.
    EXPECT_EQ(*(Calls().end() - 2), "r:OnDisable");
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> h(r);
    eng::Destroy(r);
    Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("a"), go);
}

TEST_F(LifecycleTest, FindByTypeAndByPath) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* lobby = GameObject::Create("UILobby");
    lobby->transform()->SetParent(root->transform());
    GameObject* btn = GameObject::Create("btnPlay");
    btn->transform()->SetParent(lobby->transform());
    auto* r = btn->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), r);
    EXPECT_EQ(GameObject::Find("Canvas/UILobby/btnPlay"), btn);
    EXPECT_EQ(GameObject::Find("btnPlay"), btn);
    // A path given to a transform starts below that node, so "Canvas" is left out here, unlike in
    // GameObject::Find.
    EXPECT_EQ(root->transform()->Find("UILobby/btnPlay"), btn->transform());
    EXPECT_EQ(root->transform()->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(btn->transform()->GetComponentInParent<Recorder>(), r);
    lobby->SetActive(false);
    // The Recorder's own object is still switched on, but its parent is not, which is enough to
    // hide it from the plain search. Passing true includes inactive objects.
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    GameObject::Create("a")->AddComponent<Recorder>();
    Calls().clear();
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    // The hooks run inside the two calls, with no frame in between.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r:Pause", "r:Resume"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Step(60);  // 1 s of frames at 1/60 s
    // One second of game time gives 50 fixed steps, so a step is 0.02 s.
    EXPECT_EQ(r->fixedUpdates, 50);
    eng::Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_EQ(r->fixedUpdates, 50);
    // Frames go on at time scale zero, so Update has run 60 + 60 times while the fixed steps stood
    // still.
    EXPECT_EQ(r->updates, 120);
    eng::Time::SetTimeScale(2.0f);
    Step(30);
    // 30 frames last 0.5 s, doubled to 1 s of game time: 50 steps on top of the first 50.
    EXPECT_EQ(r->fixedUpdates, 100);
}

namespace {

// Destroys its own object in Update, then adds a Recorder labelled "late" and parents a
// fresh object (with a Recorder labelled "kid") under it, in the same frame. The handles
// live in the test, as the destroyer itself goes at the end of that frame.
class SelfDestroyer : public eng::Component {
  public:
    // Both pointers must be set before the first Step, since Update writes through them without a
    // check.
    Ref<Recorder>* late = nullptr;
    Ref<GameObject>* orphan = nullptr;
    void Update() override {
        // The object is only marked at this point, so adding a component and a child to it still
        // works for the rest of the frame.
        eng::Destroy(gameObject());
        auto* r = gameObject()->AddComponent<Recorder>();
        r->label = "late";
        *late = r;
        GameObject* o = GameObject::Create("orphan");
        o->AddComponent<Recorder>()->label = "kid";
        o->transform()->SetParent(transform());
        *orphan = o;
    }
};

}  // namespace

TEST_F(LifecycleTest, AComponentAddedAfterDestroyGoesWithItsObjectAndNeverStarts) {
    Ref<Recorder> late;
    Ref<GameObject> orphan;
    // Counted before "a" exists, so the final comparison shows that neither it nor the orphan
    // stays behind.
    const size_t before = engine().world().ObjectCount();
    auto* d = GameObject::Create("a")->AddComponent<SelfDestroyer>();
    d->late = &late;
    d->orphan = &orphan;
    Step();  // Update destroys and adds; the end of the frame takes it all away
    EXPECT_FALSE(late);
    Step(3);  // the next frames' Start pass must not reach the added component
    EXPECT_EQ(engine().world().ObjectCount(), before);
    // Looks for the prefix "late:", so a hook of any kind on the added component fails the test,
    // Awake included.
    for (const std::string& c : Calls()) EXPECT_NE(c.rfind("late:", 0), 0u) << c;
}

TEST_F(LifecycleTest, AnObjectParentedUnderADestroyedObjectGoesWithIt) {
    Ref<Recorder> late;
    Ref<GameObject> orphan;
    auto* d = GameObject::Create("a")->AddComponent<SelfDestroyer>();
    d->late = &late;
    d->orphan = &orphan;
    Step();
    EXPECT_FALSE(orphan);
    Step(3);
    const auto& c = Calls();
    EXPECT_EQ(std::count(c.begin(), c.end(), "kid:Start"), 0);
    // The orphan was a separate active object when its Recorder was added, so that Recorder had
    // woken and is owed exactly one OnDestroy, though it never reached Start.
    EXPECT_EQ(std::count(c.begin(), c.end(), "kid:OnDestroy"), 1);
}

namespace {
// Neither a component nor a game object: the base class alone makes it usable with Ref.
struct PlainOwner : eng::LifeTracked {
    int value = 7;
};
}  // namespace

TEST(LifeTrackedTest, AHandleToAPlainObjectReadsAbsentOnceItIsGoneAndACopyHasItsOwnLife) {
    eng::Ref<PlainOwner> handle;
    eng::Ref<PlainOwner> copyHandle;
    {
        auto owner = std::make_unique<PlainOwner>();
        handle = owner.get();
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->value, 7);
        // The copy is made while the original lives. Had it taken over the original's token,
        // copyHandle would read absent as soon as owner is reset.
        PlainOwner copy(*owner);
        copyHandle = &copy;
        EXPECT_NE(copy.LifeToken(), owner->LifeToken()) << "a copy is another owner";
        owner.reset();
        EXPECT_FALSE(handle) << "the handle never dangles";
        EXPECT_TRUE(copyHandle) << "the copy lives on";
    }
    EXPECT_FALSE(copyHandle);
}
