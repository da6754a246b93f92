/*
 * Loads small JSON scenes and a template through the engine and checks the objects, fields and
 * references that come out. The fixture writes the content files, then makes an engine that knows
 * the component types those files name. Tests load a first scene directly through the harness,
 * then ask SceneManager for changes and step frames to let them happen. The remaining tests feed
 * in broken files: a direct load throws to the caller, while a load asked for during play is
 * logged and ends the game.
 */
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Has one field for each kind of value these scenes set: numbers, a flag, text, a colour, a
// vector, references to an object or a component, a list of references, and a template.
class Linker : public eng::Component {
  public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    eng::Color tint;
    glm::vec3 offset{0.0f};
    eng::Ref<GameObject> goTarget;
    eng::Ref<eng::Transform> trfTarget;
    eng::Ref<Recorder> recorder;
    std::vector<eng::Ref<GameObject>> listTargets;
    eng::Template templ;
    // The names given here are the keys the JSON must use. A key that is not listed is refused, as
    // the 'typo' case below checks.
    static void Describe(eng::TypeBuilder<Linker>& t) {
        t.Field("count", &Linker::count)
            .Field("speed", &Linker::speed)
            .Field("flag", &Linker::flag)
            .Field("label", &Linker::label)
            .Field("tint", &Linker::tint)
            .Field("offset", &Linker::offset)
            .Field("goTarget", &Linker::goTarget)
            .Field("trfTarget", &Linker::trfTarget)
            .Field("recorder", &Linker::recorder)
            .Field("listTargets", &Linker::listTargets)
            .Field("templ", &Linker::templ);
    }
    // References are linked before Awake runs.
    bool linkedAtAwake = false;
    // Takes the state of goTarget at the moment Awake runs. Checking goTarget after the load could
    // not show whether it was linked before or after.
    void Awake() override { linkedAtAwake = static_cast<bool>(goTarget); }
};

// Makes its object outlive a scene change. Only Boot in zero.json carries it.
class Survivor : public eng::Component {
  public:
    void Awake() override { eng::DontDestroyOnLoad(gameObject()); }
};

// The strings are the "type" values in the JSON. Linker lists its fields in Describe, while
// Recorder's label is added here.
void Register(eng::ComponentRegistry& r) {
    r.Register<Linker>("Linker");
    r.Register<Recorder>("Recorder").Field("label", &Recorder::label);
    r.Register<Survivor>("Survivor");
}

class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        // One test compares the whole list of calls, so it has to start empty.
        Calls().clear();
        // The position in this list is the scene index: 0 is zero.json and 1 is one.json.
        content.Write("scenes/build.json", R"({"scenes": ["zero.json", "one.json"]})");
        // Only0 has no Survivor, so a scene change should remove it and keep Boot.
        content.Write("scenes/zero.json",
                      R"({"objects": [{"name": "Boot", "components": [{"type": "Survivor"}]},
                                                           {"name": "Only0"}]})");
        // References are written as a path ("Canvas/UILobby"), as a bare name of a nested object
        // ("btnPlay"), or as null. KeyA comes from the Coin template and overrides one of its
        // fields through "set".
        content.Write("scenes/one.json", R"({"objects": [
            {"name": "Canvas", "children": [{"name": "UILobby", "active": false,
                "children": [{"name": "btnPlay", "components": [{"type": "Recorder", "label": "btn"}]}]}]},
            {"name": "Manager", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": 2,
             "components": [{"type": "Linker", "count": 7, "speed": 1.5, "flag": true, "label": "hi",
                             "tint": "#FF8000", "offset": [1, 2, 3], "goTarget": "Canvas/UILobby",
                             "trfTarget": "Canvas", "recorder": "btnPlay", "listTargets": ["Canvas", null],
                             "templ": "Coin"}]},
            {"name": "KeyA", "template": "Coin", "position": [5, 0, 0],
             "set": {"Linker": {"goTarget": "Manager"}}}]})");
        // Inside a template "." means the instance's own root, and "Shine" its own child.
        content.Write("templates/Coin.json", R"({"name": "Coin", "tag": "Key", "layer": 6,
            "components": [{"type": "Linker", "trfTarget": "Shine", "goTarget": "."}],
            "children": [{"name": "Shine"}]})");
        Make(Register);
    }
};

}  // namespace

TEST_F(SceneTest, SceneFromJsonCreatesObjectsConfiguresFieldsAndLinksReferences) {
    harness->LoadScene(1);
    GameObject* m = GameObject::Find("Manager");
    ASSERT_NE(m, nullptr);
    auto* l = m->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->count, 7);
    EXPECT_FLOAT_EQ(l->speed, 1.5f);
    EXPECT_TRUE(l->flag);
    EXPECT_EQ(l->label, "hi");
    // The green byte of #FF8000 is 0x80, which is 128, so the channel is 128/255, about 0.502.
    EXPECT_FLOAT_EQ(l->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(l->offset, glm::vec3(1, 2, 3));
    EXPECT_TRUE(l->linkedAtAwake);
    ASSERT_TRUE(l->goTarget);
    EXPECT_EQ(l->goTarget->name(), "UILobby");
    EXPECT_EQ(l->trfTarget->gameObject()->name(), "Canvas");
    // btnPlay sits under the inactive UILobby, so this also shows that references reach inactive
    // objects.
    ASSERT_TRUE(l->recorder);
    EXPECT_EQ(l->recorder->label, "btn");
    ASSERT_EQ(l->listTargets.size(), 2u);
    // A null entry keeps its place as an empty reference, which is why the size is 2 and not 1.
    EXPECT_FALSE(l->listTargets[1]);
    EXPECT_EQ(l->templ.name(), "Coin");
    // The scene gives the single number 2 for "scale", and it applies to all three axes.
    EXPECT_EQ(m->transform()->localScale(), glm::vec3(2.0f));
    // The inactive lobby's button has not woken up yet.
    EXPECT_TRUE(Calls().empty());
    // Activating the parent wakes the button below it, with Awake before OnEnable.
    l->goTarget->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"btn:Awake", "btn:OnEnable"}));
}

TEST_F(SceneTest, TemplateInstancesLinkInsideThemselvesAndTakeSceneOverrides) {
    harness->LoadScene(1);
    GameObject* key = GameObject::Find("KeyA");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->tag(), "Key");
    EXPECT_EQ(key->layer(), 6);
    EXPECT_EQ(key->transform()->localPosition(), glm::vec3(5, 0, 0));
    auto* l = key->GetComponent<Linker>();
    EXPECT_EQ(l->trfTarget->gameObject()->name(), "Shine");
    // The scene's "set" replaced the template's "." here, while trfTarget above kept the
    // template's value.
    EXPECT_EQ(l->goTarget->name(), "Manager");

    GameObject* parent = GameObject::Find("Canvas");
    // This copy is made in code with no overrides, so its "." must resolve to the copy itself.
    GameObject* copy = eng::Instantiate(eng::Template::Load("Coin"), parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->GetComponent<Linker>()->goTarget.Get(), copy);
    // KeyA has a Shine too. Checking the parent proves that the link goes to this copy's child and
    // not to the other one.
    EXPECT_EQ(copy->GetComponent<Linker>()->trfTarget->parent(), copy->transform());
}

TEST_F(SceneTest, SyncLoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    harness->LoadScene(0);
    // A Ref tests false once its object is destroyed, so it can be checked after the scene change,
    // when a raw pointer would dangle.
    eng::Ref<GameObject> boot(GameObject::Find("Boot"));
    eng::Ref<GameObject> only0(GameObject::Find("Only0"));
    // This only asks for the change. The active index and the old objects stay as they are until
    // Step finishes the frame.
    eng::SceneManager::LoadScene(1);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 0);
    EXPECT_TRUE(only0);
    Step();
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
    EXPECT_FALSE(only0);
    EXPECT_TRUE(boot);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
    // Reloading the same scene replaces its objects.
    eng::Ref<GameObject> m(GameObject::Find("Manager"));
    // Finding a Manager afterwards would also succeed with the old object, so the emptied Ref is
    // what proves the replacement.
    eng::SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(m);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
    EXPECT_TRUE(boot);
}

// A scene that has been built once is rebuilt from memory: a reload reads no file, in the
// frame or in the background, and builds the same objects with the same fields.
TEST_F(SceneTest, AReloadBuildsFromTheSceneReadBeforeWithoutReadingItsFileAgain) {
    for (const bool background : {false, true}) {
        // Each pass makes its engine anew, so the background pass does not start from the scene
        // the first pass had read.
        Make(Register);
        content.Write("scenes/one.json", R"({"objects": [{"name": "Manager",
            "components": [{"type": "Linker", "count": 7, "goTarget": "Other"}]}, {"name": "Other"}]})");
        harness->LoadScene(1);
        // If the reload read this cut-off text, it would fail and ask to quit, which the check on
        // quitRequested would catch.
        content.Write("scenes/one.json", R"({"objects": [ {"name": )");  // a file no longer readable
        eng::Ref<GameObject> first(GameObject::Find("Manager"));
        if (background) {
            auto op = eng::SceneManager::LoadSceneAsync(1);
            // The limit of five frames keeps a load that never completes from hanging the test.
            for (int i = 0; i < 5 && !op->isDone(); ++i) Step();
            EXPECT_TRUE(op->isDone());
        } else {
            eng::SceneManager::LoadScene(1);
            Step();
        }
        EXPECT_FALSE(engine().quitRequested()) << (background ? "background" : "in the frame");
        EXPECT_FALSE(first);
        GameObject* m = GameObject::Find("Manager");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetComponent<Linker>()->count, 7);
        // Comparing addresses shows that the rebuilt reference points to the new Other and not to
        // the one from the first load.
        EXPECT_EQ(m->GetComponent<Linker>()->goTarget.Get(), GameObject::Find("Other"));
    }
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
    harness->LoadScene(0);
    auto op = eng::SceneManager::LoadSceneAsync(1);
    // Set before the first Step, so the load cannot activate the scene before the test holds it
    // back.
    op->allowSceneActivation = false;
    // Starts below any real progress, so the first comparison passes and later ones check that
    // progress never falls.
    float last = -1.0f;
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // A held load stops at 0.9. The last tenth comes only with activation, which takes one frame
    // once allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 0);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
}

TEST_F(SceneTest, BadSceneFilesStopWithOneMessageNamingFileObjectAndField) {
    // Pairs a broken scene with a part of the message it must give. 1e999 is too large for a
    // double, so the parser refuses it and it counts as malformed JSON. Nested objects are named
    // by path, as in 'A/B'.
    struct Case {
        std::string json, mustContain;
    } cases[] = {
        {R"({"objects": [{"name": "M", "components": [{"type": "Linker", "count": "x"}]}]})",
         "object 'M', field 'Linker.count': expected a number"},
        {R"({"objects": [{"name": "M", "components": [{"type": "Nope"}]}]})", "unknown type 'Nope'"},
        {R"({"objects": [{"name": "M", "components": [{"type": "Linker", "goTarget": "Missing"}]}]})",
         "no object at 'Missing'"},
        {R"({"objects": [{"name": "M", "components": [{"type": "Linker", "typo": 1}]}]})", "no field 'typo'"},
        {R"({"objects": [{"name": "M", "components": [{"type": "Linker", "tint": "#12"}]}]})", "a colour"},
        {R"({"objects": [{"name": "M", "colour": 1}]})", "field 'colour'"},
        {R"({"objects": [{"name": "M", "children": [{"name": [1]}]}]})", "field 'name': expected a text"},
        {R"({"objects": [ {"name": )", "malformed JSON"},
        {R"({"objects": [{"name": "M", "position": [1e999, 0, 0]}]})", "malformed JSON"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "templ": "Nope"}]}]}]})",
         "object 'A/B', field 'Linker.templ'"},
    };
    // The cases share one engine, so a refused scene must leave it able to try the next.
    for (const auto& c : cases) {
        content.Write("scenes/one.json", c.json);
        try {
            harness->LoadScene(1);
            // Reached only when the load did not throw, so a scene wrongly accepted fails the
            // test.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const eng::ContentError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("one.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mustContain), std::string::npos) << msg;
        }
    }
}

TEST_F(SceneTest, AnUnreadableNumberInABackgroundLoadIsLoggedAndStopsTheGame) {
    harness->LoadScene(0);
    content.Write("scenes/one.json", R"({"objects": [{"name": "M", "position": [1e999, 0, 0]}]})");
    std::vector<std::string> errors;
    // Keeps errors only, so other log output does not affect the count below.
    engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Error) errors.push_back(t);
    });
    eng::SceneManager::LoadSceneAsync(1);
    // The load runs in the background, so it gets several frames to fail and report.
    Step(3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("one.json: malformed JSON"), std::string::npos) << errors[0];
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 2);
}

TEST_F(SceneTest, ABadSceneDuringPlayIsLoggedAndStopsTheGame) {
    harness->LoadScene(0);
    content.Write("scenes/one.json", R"({"objects": [{"name": "M", "components": [{"type": "Nope"}]}]})");
    std::vector<std::string> errors;
    engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Error) errors.push_back(t);
    });
    eng::SceneManager::LoadScene(1);
    // Here the bad scene must not throw out of the frame, since an exception leaving Step would
    // fail the test. It shows up as one logged error and exit code 2.
    Step();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown type 'Nope'"), std::string::npos);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 2);
}
