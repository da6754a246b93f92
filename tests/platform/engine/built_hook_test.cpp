// OnBuilt: once per component made from a scene or a template, with its fields set, whether or
// not its object starts active; never for a component added from code.
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Logs its hooks to the shared Calls() list, each entry prefixed with the label, so one list shows
// the order across several objects. The default label "p" marks a probe that no content has filled
// in.
class BuiltProbe : public eng::Component {
  public:
    std::string label = "p";
    int builds = 0;
    std::string labelAtBuild;  // the field as OnBuilt saw it
    void OnBuilt() override {
        ++builds;
        labelAtBuild = label;
        Calls().push_back(label + ":OnBuilt");
    }
    void Awake() override { Calls().push_back(label + ":Awake"); }
};

// Only the label can be set from content; the build count and the label snapshot are written by
// OnBuilt alone.
void Register(eng::ComponentRegistry& r) { r.Register<BuiltProbe>("BuiltProbe").Field("label", &BuiltProbe::label); }

class BuiltHookTest : public EngineTest {
  protected:
    void SetUp() override {
        // The call list outlives a single fixture, so entries of an earlier test are removed
        // first. The build list must be written before Make, which reads it.
        Calls().clear();
        content.Write("scenes/build.json", R"({"scenes": ["one.json"]})");
        content.Write("scenes/one.json", R"({"objects": [
            {"name": "On", "components": [{"type": "BuiltProbe", "label": "on"}]},
            {"name": "Root", "children": [
                {"name": "Off", "active": false, "children": [
                    {"name": "Inner", "components": [{"type": "BuiltProbe", "label": "inner"}]}]},
                {"name": "Fx", "active": false, "components": [{"type": "ParticleSystem", "maxParticles": 40}]}]}]})");
        content.Write("templates/Probe.json",
                      R"({"name": "Probe", "components": [{"type": "BuiltProbe", "label": "copy"}]})");
        Make(Register);
    }
    // A child of the active root (objects switched off are not found by name from the top).
    static eng::Transform* Child(const std::string& name) {
        // Goes through the active root and then down its transform, which also reaches children
        // that are switched off. Gives null when the root or the child is missing.
        GameObject* root = GameObject::Find("Root");
        return root ? root->transform()->Find(name) : nullptr;
    }
};

}  // namespace

TEST_F(BuiltHookTest, RunsOnceForEveryBuiltComponentActiveOrNotWithItsFieldsSet) {
    harness->LoadScene(0);
    // The order matters too: "on" has already woken before "inner" is built, so waking does not
    // wait for the whole scene.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"on:OnBuilt", "on:Awake", "inner:OnBuilt"}))
        << "the inactive object is built but does not wake";
    eng::Transform* off = Child("Off");
    ASSERT_NE(off, nullptr);
    auto* probe = off->Find("Inner")->gameObject()->GetComponent<BuiltProbe>();
    EXPECT_EQ(probe->labelAtBuild, "inner");
    // Inner is active itself and was held back only by its parent, so switching the parent on is
    // what wakes it.
    off->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(probe->builds, 1) << "activation wakes it without building it again";
    EXPECT_EQ(Calls().back(), "inner:Awake");
}

TEST_F(BuiltHookTest, TemplateCopiesAreBuiltAndComponentsAddedFromCodeAreNot) {
    harness->LoadScene(0);
    // Drops the entries from loading the scene, so the list below covers just the copy and the
    // component added from code.
    Calls().clear();
    GameObject* copy = eng::Instantiate(eng::Template::Load("Probe"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<BuiltProbe>()->builds, 1);
    auto* added = GameObject::Create("coded")->AddComponent<BuiltProbe>();
    EXPECT_EQ(added->builds, 0);
    // The component added from code wakes under its default label and has no OnBuilt entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy:OnBuilt", "copy:Awake", "p:Awake"}));
}

TEST_F(BuiltHookTest, AParticleSystemThatLoadsSwitchedOffHasItsStorageBeforeItFirstPlays) {
    harness->LoadScene(0);
    ASSERT_NE(Child("Fx"), nullptr);
    GameObject* go = Child("Fx")->gameObject();
    auto* fx = go->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    // Kept to compare after playing: the same address at the end means the storage was not made
    // anew. About 10 particles in one second stay well under the maximum of 40.
    const auto* atLoad = fx->particles();
    EXPECT_NE(atLoad, nullptr) << "made as the scene loads, not at first activation";
    go->SetActive(true);
    fx->Play();
    harness->RunSeconds(1.0);  // 10 a second by default
    EXPECT_GT(fx->particleCount(), 0);
    EXPECT_EQ(fx->particles(), atLoad) << "playing used the storage made at load";
}
