// Sprite names given in component fields (not only in images) are handed to the renderer
// with the scene or template that sets them, each once, so that a sprite which code shows
// later (a key's collected look) is loaded with its scene.
#include <algorithm>

#include "platform/engine/scene_loader.h"
#include "support/engine_fixture.h"

using namespace testing_support;

namespace {

class KeyLook : public eng::Component {
  public:
    std::string lockSprite;
    std::string claimedSprite;
    std::string label;  // a text that is no sprite
    static void Describe(eng::TypeBuilder<KeyLook>& t) {
        t.SpriteField("lockSprite", &KeyLook::lockSprite)
            .SpriteField("claimedSprite", &KeyLook::claimedSprite)
            .Field("label", &KeyLook::label);
    }
};

class SpriteFieldTest : public EngineTest {
  protected:
    void SetUp() override {
        content.Write("scenes/build.json", R"({"scenes": ["one.json"]})");
        content.Write("scenes/one.json", R"({"objects": [
            {"name": "Hud", "components": [{"type": "KeyLook", "lockSprite": "key_locked",
                                             "claimedSprite": "key_collected", "label": "not_a_sprite"}]},
            {"name": "End", "active": false,
             "components": [{"type": "KeyLook", "lockSprite": "key_locked", "claimedSprite": "key_collected"}]},
            {"name": "Blank", "components": [{"type": "KeyLook", "claimedSprite": ""}]}]})");
        content.Write("templates/Gem.json",
                      R"({"name": "Gem", "components": [{"type": "KeyLook", "claimedSprite": "gem_shine"}]})");
        Make([](eng::ComponentRegistry& r) { r.Register<KeyLook>("KeyLook"); });
    }
    // The names handed over so far, sorted (the order fields are read in is the loader's).
    std::vector<std::string> named() {
        std::vector<std::string> n = engine().scenes().namedSprites();
        std::sort(n.begin(), n.end());
        return n;
    }
};

}  // namespace

TEST_F(SpriteFieldTest, TheSceneNamesEachSpriteOfItsFieldsOnce) {
    harness->LoadScene(0);
    EXPECT_EQ(named(), (std::vector<std::string>{"key_collected", "key_locked"}))
        << "inactive objects count; repeats, empty names and other texts do not";
    EXPECT_EQ(eng::GameObject::Find("Hud")->GetComponent<KeyLook>()->claimedSprite, "key_collected")
        << "the field still holds its value";
}

TEST_F(SpriteFieldTest, ATemplateCopiedLaterAddsItsSprites) {
    harness->LoadScene(0);
    eng::Instantiate(eng::Template::Load("Gem"));
    eng::Instantiate(eng::Template::Load("Gem"));
    EXPECT_EQ(named(), (std::vector<std::string>{"gem_shine", "key_collected", "key_locked"}));
    harness->LoadScene(0);
    EXPECT_EQ(named().size(), 3u) << "a scene loaded again names nothing new";
}

TEST_F(SpriteFieldTest, ASpriteFieldThatIsNoTextIsAContentErrorNamingTheField) {
    content.Write("scenes/one.json",
                  R"({"objects": [{"name": "M", "components": [{"type": "KeyLook", "claimedSprite": 3}]}]})");
    try {
        harness->LoadScene(0);
        ADD_FAILURE() << "accepted a number as a sprite name";
    } catch (const eng::ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("one.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("field 'KeyLook.claimedSprite': expected a text"), std::string::npos) << msg;
    }
    EXPECT_TRUE(named().empty());
}
