// Content that cannot be used as written: every case is one ContentError naming the file
// (and the object and field where there is one); no crash, no hang, no raw library error,
// no objects left behind.
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

enum class Mood : int { Calm = 0, Busy = 1 };

class Probe : public eng::Component {
  public:
    int count = 0;
    float speed = 0.0f;
    unsigned seed = 0;
    Mood mood = Mood::Calm;
    glm::vec3 offset{0.0f};
    eng::Color tint;
    std::vector<float> weights;
    static void Describe(eng::TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("seed", &Probe::seed)
            .Field("mood", &Probe::mood)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("weights", &Probe::weights);
    }
};

// Copies the template of its field when it wakes up, under its own object.
class Copier : public eng::Component {
  public:
    eng::Template templ;
    static void Describe(eng::TypeBuilder<Copier>& t) { t.Field("templ", &Copier::templ); }
    void Awake() override {
        if (templ) eng::Instantiate(templ, transform());
    }
};

void Register(eng::ComponentRegistry& r) {
    r.Register<Probe>("Probe");
    r.Register<Copier>("Copier");
}

constexpr int kObjectDepthBound = 200;  // nested objects a build may have

// n objects named "n", each the only child of the one before, around `inner`.
std::string NestedAround(int n, const std::string& inner) {
    std::string s;
    for (int i = 0; i < n; ++i) s += R"({"name": "n", "children": [)";
    s += inner;
    for (int i = 0; i < n; ++i) s += "]}";
    return s;
}
std::string NestedObjects(int n) { return NestedAround(n, R"({"name": "leaf"})"); }

class BadContentTest : public EngineTest {
  protected:
    void SetUp() override {
        Calls().clear();
        content.Write("scenes/build.json", R"({"scenes": ["zero.json", "one.json"]})");
        content.Write("scenes/zero.json", R"({"objects": [{"name": "Boot"}]})");
        Make(Register);
        objectsBefore = engine().world().ObjectCount();
    }
    // The message of the ContentError that loading scene 1 from `text` throws; "" when it
    // loads. Any other exception fails the test.
    std::string LoadError(const std::string& text) {
        content.Write("scenes/one.json", text);
        try {
            harness->LoadScene(1);
        } catch (const eng::ContentError& e) {
            return e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a content error: " << e.what();
            return std::string("(not a content error) ") + e.what();
        }
        return "";
    }
    std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

    size_t objectsBefore = 0;  // a failed load leaves the world as it found it
};

struct BadCase {
    const char* what;
    std::string objects;      // the scene's object list
    const char* mustContain;  // besides the file name
};

}  // namespace

TEST_F(BadContentTest, ValuesThatDoNotFitTheirFieldNameFileObjectAndField) {
    const std::string probe = R"({"name": "M", "components": [{"type": "Probe", )";
    const BadCase cases[] = {
        {"name given as a number", R"({"name": 5})", "field 'name': expected a text"},
        {"float overflowing to infinity", probe + R"("speed": 1e300}]})", "object 'M', field 'Probe.speed'"},
        {"vector part overflowing", probe + R"("offset": [0, 1e300, 0]}]})", "field 'Probe.offset'"},
        {"colour part overflowing", probe + R"("tint": [1e300, 0, 0]}]})", "field 'Probe.tint'"},
        {"list item overflowing", probe + R"("weights": [1, -1e300]}]})", "field 'Probe.weights'"},
        {"int out of range", probe + R"("count": 10000000000}]})", "field 'Probe.count'"},
        {"int beyond 64 bits", probe + R"("count": 18446744073709551615}]})", "field 'Probe.count'"},
        {"negative unsigned", probe + R"("seed": -1}]})", "field 'Probe.seed'"},
        {"enum out of range", probe + R"("mood": 4294967296}]})", "field 'Probe.mood'"},
        {"angle overflowing", R"({"name": "M", "rotation": [0, 0, 1e300]})", "object 'M', field 'rotation'"},
        {"scale overflowing", R"({"name": "M", "scale": 1e39})", "object 'M', field 'scale'"},
        {"layer out of range", R"({"name": "M", "layer": 4294967302})", "object 'M', field 'layer'"},
        {"number too large for a double", R"({"name": "M", "position": [0, 1e999, 0]})", "JSON"},
        {"negative sphere radius", R"({"name": "M", "components": [{"type": "SphereCollider", "radius": -0.1}]})",
         "field 'SphereCollider.radius': expected a radius of 0 or more"},
        {"negative box size", R"({"name": "M", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]})",
         "field 'BoxCollider.size'"},
        {"particle size overflowing",
         R"({"name": "M", "components": [{"type": "ParticleSystem", "startSize": [0, 1e300]}]})",
         "field 'ParticleSystem.startSize'"},
        {"negative particle seed", R"({"name": "M", "components": [{"type": "ParticleSystem", "randomSeed": -5}]})",
         "field 'ParticleSystem.randomSeed'"},
        {"mesh with a billion segments",
         R"({"name": "M", "components": [{"type": "MeshRenderer", "mesh": "ring:1:2:1e9"}]})",
         "field 'MeshRenderer.mesh'"},
        {"mesh of infinite size", R"({"name": "M", "components": [{"type": "MeshRenderer", "mesh": "sphere:inf"}]})",
         "field 'MeshRenderer.mesh'"},
        {"text alignment wrapping to a valid value",
         R"({"name": "M", "components": [{"type": "Text", "alignment": 4294967296}]})", "field 'Text.alignment'"},
        {"animator key time overflowing",
         R"({"name": "M", "components": [{"type": "Animator", "controller": {"clips": {"c": {"curves":
            {"localPosition.x": [[0, 0], [1e300, 1]]}}}, "states": [{"name": "S", "clip": "c"}]}}]})",
         "animator clip 'c'"},
        {"animator flag of another kind",
         R"({"name": "M", "components": [{"type": "Animator", "controller": {"clips": {"c": {"loop": 1}},
            "states": [{"name": "S"}]}}]})",
         "clip 'c' loop"},
        {"animator state speed of another kind",
         R"({"name": "M", "components": [{"type": "Animator", "controller": {"states":
            [{"name": "S", "speed": "fast"}]}}]})",
         "state 'S' speed"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string msg = LoadError(Scene(c.objects));
        if (msg.empty()) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        EXPECT_NE(msg.find("one.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.mustContain), std::string::npos) << msg;
        EXPECT_EQ(engine().world().ObjectCount(), objectsBefore);
    }
}

TEST_F(BadContentTest, ValuesThatFitAreKept) {
    ASSERT_EQ(LoadError(Scene(
                  R"({"name": "M", "scale": 2, "components": [{"type": "Probe", "count": -2147483648,
        "speed": -3.4e38, "seed": 4294967295, "mood": 1, "offset": [0, 1e-40, 0]},
        {"type": "SphereCollider", "radius": 0}, {"type": "BoxCollider", "size": [0, 1, 2]}]})")),
              "");
    auto* p = GameObject::Find("M")->GetComponent<Probe>();
    EXPECT_EQ(p->count, -2147483647 - 1);
    EXPECT_FLOAT_EQ(p->speed, -3.4e38f);
    EXPECT_EQ(p->seed, 4294967295u);
    EXPECT_EQ(p->mood, Mood::Busy);
}

TEST_F(BadContentTest, ATemplateThatIncludesItselfIsNamedWithItsChain) {
    content.Write("templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})");
    content.Write("templates/b.json", R"({"name": "B", "children": [{"name": "x", "children": [{"template": "a"}]}]})");
    content.Write("templates/self.json", R"({"name": "S", "children": [{"template": "self"}]})");
    content.Write("templates/leaf.json", R"({"name": "L"})");
    content.Write("templates/twice.json", R"({"name": "T", "children": [{"template": "leaf"}, {"template": "leaf"}]})");
    struct Case {
        std::string objects, mustContain;
    } cases[] = {
        {R"({"template": "a"})", "a.json: template 'a' includes itself through 'b' -> 'a'"},
        {R"({"name": "Holder", "children": [{"template": "b"}]})",
         "b.json: template 'b' includes itself through 'a' -> 'b'"},
        {R"({"template": "self"})", "self.json: template 'self' includes itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const std::string msg = LoadError(Scene(c.objects));
        EXPECT_NE(msg.find(c.mustContain), std::string::npos) << msg;
        EXPECT_EQ(engine().world().ObjectCount(), objectsBefore);
    }
    // The same template twice side by side, or copied again later, is no cycle.
    EXPECT_EQ(LoadError(Scene(R"({"template": "twice"}, {"template": "twice"})")), "");
    EXPECT_NE(GameObject::Find("T/L"), nullptr);
    // Instantiate refuses the same way, and leaves nothing behind.
    const size_t loaded = engine().world().ObjectCount();
    try {
        eng::Instantiate(eng::Template::Load("a"));
        ADD_FAILURE() << "instantiated";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("template 'a' includes itself through 'b' -> 'a'"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(engine().world().ObjectCount(), loaded);
}

TEST_F(BadContentTest, CopiesMadeOnWakingStopAtTheTemplateDepthBound) {
    // Each copy wakes up and copies its own template again: endless without a bound.
    content.Write("templates/echo.json", R"({"name": "E", "components": [{"type": "Copier", "templ": "echo"}]})");
    try {
        eng::Instantiate(eng::Template::Load("echo"));
        ADD_FAILURE() << "instantiated";
    } catch (const eng::ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("echo.json: template 'echo' nested more than 64 templates deep"), std::string::npos) << msg;
    }
    // A chain of 70 distinct templates, each including the next, is too deep as well.
    for (int i = 0; i < 70; ++i)
        content.Write("templates/t" + std::to_string(i) + ".json",
                      R"({"name": "T", "children": [{"template": "t)" + std::to_string(i + 1) + R"("}]})");
    content.Write("templates/t70.json", R"({"name": "End"})");
    const std::string msg = LoadError(Scene(R"({"template": "t0"})"));
    EXPECT_NE(msg.find("nested more than 64 templates deep (the outermost is 't0')"), std::string::npos) << msg;
    EXPECT_EQ(engine().world().ObjectCount(), objectsBefore);
}

TEST_F(BadContentTest, DeepNestingIsRefusedBeforeItCanExhaustTheStack) {
    // Arrays inside arrays: the library itself recurses on such a document.
    const std::string deepJson = std::string(100000, '[') + std::string(100000, ']');
    std::string msg = LoadError(R"({"objects": [], "extra": )" + deepJson + "}");
    EXPECT_NE(msg.find("one.json: JSON nested deeper than 512 levels"), std::string::npos) << msg;
    // Twenty thousand nested objects: the same bound stops them before the builder recurses.
    msg = LoadError(Scene(NestedObjects(20000)));
    EXPECT_NE(msg.find("one.json: JSON nested deeper than 512 levels"), std::string::npos) << msg;
    // Objects inside objects: the JSON is fine, the tree is too deep.
    msg = LoadError(Scene(NestedObjects(kObjectDepthBound)));
    EXPECT_NE(msg.find("objects nested more than 200 deep"), std::string::npos) << msg;
    EXPECT_NE(msg.find("one.json, object 'n/.../n/leaf'"), std::string::npos) << msg;
    EXPECT_EQ(engine().world().ObjectCount(), objectsBefore);
    // Through templates too: each file within the bound, the whole tree not.
    content.Write("templates/deep.json", NestedObjects(150));
    msg = LoadError(Scene(NestedAround(100, R"({"template": "deep"})")));
    EXPECT_NE(msg.find("deep.json, object 'n/.../n/n': objects nested more than 200 deep"), std::string::npos) << msg;
    EXPECT_EQ(engine().world().ObjectCount(), objectsBefore);
    // Depth is counted down each branch, not summed over siblings.
    EXPECT_EQ(LoadError(Scene(R"({"name": "Top", "children": [{"template": "deep"}, )" + NestedObjects(150) + "]}")),
              "");
    EXPECT_EQ(LoadError(Scene(NestedObjects(kObjectDepthBound - 1))), "");
}
