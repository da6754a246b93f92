/*
 * Drives an Animator on a headless engine through small JSON controllers and checks which state it
 * is in, which clip events it reports and what its curves do to the scene. Most cases build the
 * shared controller with MakeAnimator, set a parameter or call Play, advance frames, then read the
 * result. Parameters only ask for a transition, which is taken at the next update, while Play
 * switches at once. Later cases reach a child object through a path, load controllers from content
 * files and restart the Animator by toggling its object.
 */
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// A runner-like controller: "running" bool, "die"/"dance1" triggers, a fade clip with an
// event at 0.5 s that moves the object along x.
const char* kController = R"({
  "parameters": {"running": "bool", "die": "trigger", "dance1": "trigger", "isOpen": false},
  "clips": {
    "fade": {"length": 1.0, "curves": {"localPosition.x": [[0, 0], [1, 10]]},
             "events": [{"time": 0.5, "name": "Half"}, {"time": 1.0, "name": "Done"}]},
    "spin": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Tick"}]}
  },
  "default": "Idle",
  "states": [
    {"name": "Idle", "transitions": [{"to": "Run", "when": ["running"]}]},
    {"name": "Run", "clip": "spin", "transitions": [{"to": "Idle", "when": ["!running"]}]},
    {"name": "Die", "clip": "fade"},
    {"name": "Dance", "clip": "fade", "transitions": [{"to": "Idle", "exitTime": 1}]}
  ],
  "anyState": [{"to": "Die", "when": ["die"]}, {"to": "Dance", "when": ["dance1"]}]
})";

// Returns the Animator and hands its object back through go. The controller is assigned after
// AddComponent, so Rebind is what puts the Animator into the default state; callers may read
// "Idle" without stepping first.
eng::Animator* MakeAnimator(GameObject*& go) {
    go = GameObject::Create("model");
    auto* a = go->AddComponent<eng::Animator>();
    a->controller = eng::AnimatorController::Parse(eng::ViewOf(nlohmann::json::parse(kController)), "test");
    a->Rebind();
    return a;
}

}  // namespace

using AnimatorTest = EngineTest;

TEST_F(AnimatorTest, BoolsAndTriggersMoveBetweenStatesAndTriggersAreConsumed) {
    GameObject* go = nullptr;
    eng::Animator* a = MakeAnimator(go);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetBool("running", true);
    EXPECT_EQ(a->currentStateName(), "Idle") << "transitions are taken when the animator updates";
    Step();
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_TRUE(a->GetBool("running"));
    a->SetBool("running", false);
    Step();
    EXPECT_EQ(a->currentStateName(), "Idle");

    a->SetTrigger("die");
    Step();
    EXPECT_EQ(a->currentStateName(), "Die");
    EXPECT_FALSE(a->GetBool("die")) << "the transition consumed its trigger";
    // 120 steps are two seconds, past the end of the one-second clip. Die has no transitions of
    // its own, so only an anyState entry could lead out of it.
    Step(120);
    EXPECT_EQ(a->currentStateName(), "Die") << "the trigger does not fire again";

    a->SetTrigger("dance1");
    // Withdrawn before any update has seen it, so the anyState entry to Dance finds nothing to
    // take.
    a->ResetTrigger("dance1");
    Step();
    EXPECT_EQ(a->currentStateName(), "Die");
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesAfterTheClipHasPlayed) {
    GameObject* go = nullptr;
    eng::Animator* a = MakeAnimator(go);
    a->SetTrigger("dance1");
    Step();
    ASSERT_EQ(a->currentStateName(), "Dance");
    // Dance leaves at exitTime 1, the end of its one-second clip. 0.9 s stops short of that, and
    // the further 0.2 s passes it.
    harness->RunSeconds(0.9);
    EXPECT_EQ(a->currentStateName(), "Dance");
    harness->RunSeconds(0.2);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventsFireOnceAtTheirTimeAndCurvesDriveTheNode) {
    GameObject* go = nullptr;
    eng::Animator* a = MakeAnimator(go);
    std::vector<std::pair<std::string, double>> events;
    // The game time is stored with each name, so that the moment of firing can be compared with
    // the key in the clip.
    a->AddEventListener([&](const std::string& n) { events.push_back({n, eng::Time::TimeAsDouble()}); });
    a->Play("Die");
    const double start = eng::Time::TimeAsDouble();
    harness->RunSeconds(0.25);
    // The curve runs from 0 to 10 over one second, so 0.25 s gives 2.5. One frame moves x by about
    // 0.17, which the tolerance of 0.2 covers.
    EXPECT_NEAR(go->transform()->localPosition().x, 2.5f, 0.2f);
    EXPECT_TRUE(events.empty());
    // Runs well past the end of the clip, so an event fired a second time would show in the count.
    harness->RunSeconds(2.0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "Half");
    // An event can only be seen on a frame, so it may come up to one frame after its key.
    EXPECT_NEAR(events[0].second - start, 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(events[1].first, "Done");
    EXPECT_NEAR(go->transform()->localPosition().x, 10.0f, 1e-4f) << "holds the last key";
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryLoop) {
    GameObject* go = nullptr;
    eng::Animator* a = MakeAnimator(go);
    int ticks = 0;
    a->AddEventListener([&](const std::string& n) { ticks += n == "Tick"; });
    a->SetBool("running", true);
    // The ticks fall at 0.25, 0.75, 1.25 and 1.75 s. The last is a quarter second before the end,
    // so a frame's delay in entering Run does not change the count.
    harness->RunSeconds(2.0);  // four loops of 0.5 s
    EXPECT_EQ(ticks, 4);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheTimeScaleIsZero) {
    GameObject* go = nullptr;
    eng::Animator* a = MakeAnimator(go);
    eng::Time::SetTimeScale(0.0f);
    a->Play("Die");
    harness->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
    // Switched on in the middle of the state, without another Play: the clip goes on from 0 and
    // reaches about 5 in half a second. The bound of 4 leaves room for frame steps.
    a->unscaledTime = true;
    harness->RunSeconds(0.5);
    EXPECT_GT(go->transform()->localPosition().x, 4.0f);
}

TEST_F(AnimatorTest, RegisteredPropertiesAnimateOtherModulesThroughAPath) {
    struct Fader : eng::Component {
        float alpha = 1.0f;
    };
    // The setter receives the object the curve's path leads to and does nothing if that object has
    // no Fader. It is registered before the controller that names the property is parsed.
    eng::AnimationProperties::Register({"TestFader.alpha", 1, false, [](GameObject& g, const float* v) {
                                            if (auto* f = g.GetComponent<Fader>()) f->alpha = v[0];
                                        }});
    GameObject* root = GameObject::Create("Overlay");
    GameObject* panel = GameObject::Create("Panel");
    // The curves name "Panel" relative to the Animator's object, so the panel must be its child.
    panel->transform()->SetParent(root->transform(), false);
    auto* fader = panel->AddComponent<Fader>();
    auto* a = root->AddComponent<eng::Animator>();
    a->controller = eng::AnimatorController::Parse(eng::ViewOf(nlohmann::json::parse(R"({
        "parameters": {"Show": "trigger", "Hide": "trigger"},
        "default": "Hidden",
        "states": [
          {"name": "Hidden", "clip": {"curves": {"Panel:TestFader.alpha": [[0, 0]], "Panel:active": [[0, 0]]}},
           "transitions": [{"to": "Shown", "when": ["Show"]}]},
          {"name": "Shown", "clip": {"curves": {"Panel:TestFader.alpha": [[0, 0], [0.5, 1]], "Panel:active": [[0, 1]]}},
           "transitions": [{"to": "Hidden", "when": ["Hide"]}]}
        ]})")),
                                                   "overlay");
    a->Rebind();
    EXPECT_FLOAT_EQ(fader->alpha, 0.0f) << "the default state applies on enable";
    EXPECT_FALSE(panel->activeSelf());
    // The Animator sits on the root, not on the panel, so it still updates while the panel is
    // inactive and can switch it on again.
    a->SetTrigger("Show");
    harness->RunSeconds(0.25);
    EXPECT_TRUE(panel->activeSelf());
    // Half of the 0.5 s ramp from 0 to 1. One frame changes alpha by about 0.033, within the
    // tolerance.
    EXPECT_NEAR(fader->alpha, 0.5f, 0.05f);
    harness->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(fader->alpha, 1.0f);
    a->SetTrigger("Hide");
    // One step is enough, since Hidden's curves hold 0 from their first key.
    Step();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AnimatorTest, ControllerFromAContentFileAndClearErrorsForBadOnes) {
    content.Write("animators/popup.json", R"({"default": "Open", "states": [{"name": "Open"}, {"name": "Close"}]})");
    // The only transition leads to B, which is not among the states.
    content.Write("animators/broken.json", R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})");
    const auto tree =
        nlohmann::json::parse(R"({"name": "Dialog", "components": [{"type": "Animator", "controller": "popup"}]})");
    GameObject* go = engine().scenes().BuildTree(tree, "dialog.json", nullptr, 0);
    auto* a = go->GetComponent<eng::Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsInState("Open"));
    a->Play("Close");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Close"));

    const auto bad =
        nlohmann::json::parse(R"({"name": "X", "components": [{"type": "Animator", "controller": "broken"}]})");
    try {
        engine().scenes().BuildTree(bad, "bad.json", nullptr, 0);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below sees only the loader's error.
        FAIL() << "a transition to a missing state must be refused";
    } catch (const eng::ContentError& e) {
        const std::string m = e.what();
        // The message must name the controller's own file, not bad.json, which merely refers to
        // it.
        EXPECT_NE(m.find("broken.json"), std::string::npos) << m;
        EXPECT_NE(m.find("no state 'B'"), std::string::npos) << m;
    }
}

TEST_F(AnimatorTest, AControllerFileWithANumberBeyondADoubleIsMalformedJson) {
    // 1e999 is well-formed as JSON text, but a double ends near 1.8e308.
    content.Write("animators/huge.json", R"({"default": "A", "states": [{"name": "A", "speed": 1e999}]})");
    const auto tree =
        nlohmann::json::parse(R"({"name": "X", "components": [{"type": "Animator", "controller": "huge"}]})");
    try {
        engine().scenes().BuildTree(tree, "x.json", nullptr, 0);
        FAIL() << "the controller file must be refused";
    } catch (const eng::ContentError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("huge.json: malformed JSON"), std::string::npos) << m;
    }
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaultState) {
    GameObject* go = nullptr;
    eng::Animator* a = MakeAnimator(go);
    // Moves both the parameter and the state away from their starting values, as otherwise the
    // checks at the end would pass without a restart.
    a->SetBool("isOpen", true);
    a->Play("Die");
    // No frame runs between the two calls or after them, so enabling alone must do the reset.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("isOpen"));
}
