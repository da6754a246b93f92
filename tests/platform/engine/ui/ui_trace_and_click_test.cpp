// UI built from a scene file: the "ui" trace line when screens are shown or hidden, and the
// `click PATH` script step.
#include <fstream>

#include "support/json_lines.h"
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

// Canvas holds one shown screen, UILobby, and one inactive, UIStore. The two twins each hold a
// btnSame, so that bare name matches two shown objects, while Scenery has no RectTransform and
// lies outside the canvas. btnPlay sets no anchors, so its position counts from the canvas centre,
// and txt stretches over it.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "UILobby", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]}, {"type": "CanvasGroup"}],
      "children": [
        {"name": "btnPlay", "components": [
           {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 150]},
           {"type": "Image", "color": "#20A0FF", "sprite": "button"}, {"type": "Button"}],
         "children": [{"name": "txt", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "text": "PLAY", "alignment": "MiddleCenter", "fontSize": 60, "bold": true}]}]},
        {"name": "txtTitle", "components": [{"type": "RectTransform"}, {"type": "RichText", "text": "<b>T</b>"}]}]},
     {"name": "UIStore", "active": false, "components": [{"type": "RectTransform"}],
      "children": [{"name": "btnClose", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                        {"type": "Button"}]}]},
     {"name": "twinA", "components": [{"type": "RectTransform"}], "children": [{"name": "btnSame", "components": [{"type": "RectTransform"}]}]},
     {"name": "twinB", "components": [{"type": "RectTransform"}], "children": [{"name": "btnSame", "components": [{"type": "RectTransform"}]}]}]},
  {"name": "Scenery"}]})";

// The tests call this after Finish, so that the trace is complete when it is read.
std::vector<nlohmann::json> ReadTrace(const std::string& path, const std::string& kind) {
    return testing_support::ReadJsonLines(path, kind);
}

class UITraceAndClickTest : public UITest {
  protected:
    testing_support::TempDir out;
    std::string tracePath;
    // Replaces the fixture's harness with one that reads the scene above and writes a trace. The
    // content files must be written before LoadScene(0), which loads the first scene listed in
    // build.json. The tests look their objects up after this call, since the scene exists only
    // from then on.
    void StartWithTrace() {
        content.Write("scenes/build.json", R"({"scenes": ["ui.json"]})");
        content.Write("scenes/ui.json", kScene);
        tracePath = out.str() + "/trace.jsonl";
        eng::HarnessOptions o;
        o.contentDir = content.str();
        o.tracePath = tracePath;
        // Destroys the old harness before the new one is built; the assignment alone would
        // construct the new one while the old was still alive.
        harness.reset();
        harness = std::make_unique<eng::Harness>(o);
        harness->LoadScene(0);
    }
};

}  // namespace

TEST_F(UITraceAndClickTest, ShowingAndHidingAScreenWritesOneUiLineForItsTop) {
    StartWithTrace();
    eng::GameObject* lobby = eng::GameObject::Find("Canvas/UILobby");
    eng::GameObject* store = eng::GameObject::Find("Canvas/UIStore");
    ASSERT_TRUE(lobby && store);
    lobby->SetActive(false);
    store->SetActive(true);
    eng::GameObject::Find("Canvas/UILobby/btnPlay")->SetActive(false);  // under a hidden screen: not shown or hidden
    eng::GameObject::Find("Scenery")->SetActive(false);                 // not a UI object
    store->SetActive(true);                                             // no change
    harness->Finish();
    const auto lines = ReadTrace(tracePath, "ui");
    // Five SetActive calls leave two lines, for the two that hide or show a screen. The inner
    // button, the scenery object and the repeated call on the store add none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["path"], "Canvas/UILobby");
    EXPECT_EQ(lines[0]["active"], false);
    EXPECT_EQ(lines[1]["path"], "Canvas/UIStore");
    EXPECT_EQ(lines[1]["active"], true);
}

TEST_F(UITraceAndClickTest, TheClickStepPressesTheNamedUiObjectAndWarnsAboutOnesItCannotClick) {
    StartWithTrace();
    int clicks = 0;
    auto* play = eng::GameObject::Find("btnPlay")->GetComponent<eng::Button>();
    ASSERT_NE(play, nullptr);
    play->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> warnings;
    // Collects warnings alone, so the count of three below is not upset by other log levels.
    engine().log().Subscribe([&](eng::LogLevel l, const std::string& t) {
        if (l == eng::LogLevel::Warning) warnings.push_back(t);
    });
    harness->backend().SetScript(
        eng::ParseScript("at 0.1 click btnPlay\nat 0.2 click btnClose\nat 0.3 click btnNope\nat "
                         "0.4 click Canvas/UILobby/btnPlay\n"
                         "at 0.5 click btnSame\n",
                         "clicks.txt"));
    // Runs past the last step at 0.5 s. btnPlay is pressed twice, at 0.1 by its bare name and at
    // 0.4 by its full path; the other three steps each give one warning, in script order.
    harness->RunSeconds(1.0);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("line 2: click btnClose: 'btnClose' is hidden"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("line 3: click btnNope: no object named 'btnNope'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("'btnSame' names 2 shown objects"), std::string::npos) << warnings[2];
    // The press lands on the button's centre: 300 below the middle of a 1080 x 1920 screen.
    harness->Finish();
    const auto inputs = ReadTrace(tracePath, "input");
    ASSERT_GE(inputs.size(), 2u);
    // x is 1080 / 2 = 540 and y is 1920 / 2 - 300 = 660, so y counts upward from the bottom edge.
    EXPECT_FLOAT_EQ(inputs[0]["x"].get<float>(), 540.0f);
    EXPECT_FLOAT_EQ(inputs[0]["y"].get<float>(), 660.0f);
}

TEST_F(UITraceAndClickTest, SceneContentConfiguresTheWidgetsThatAreDrawn) {
    StartWithTrace();
    Step();
    const eng::UIDrawList& list = ui().drawList();
    const eng::UIDrawCommand* button = nullptr;
    for (const auto& c : list.commands)
        if (c.path() == "Canvas/UILobby/btnPlay") button = &c;
    ASSERT_TRUE(button && button->quad());
    EXPECT_EQ(button->quad()->sprite, "button");
    // The rect starts at the lower left corner: 540 - 400 / 2 = 340 and 660 - 150 / 2 = 585.
    EXPECT_EQ(button->quad()->rect, eng::Rect(340, 585, 400, 150));
    const eng::UITextRun* label = list.FindText("PLAY");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, eng::TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->bold);
    // The label is anchored to all four corners of the button with no size of its own, so it gets
    // the button's rect.
    EXPECT_EQ(label->rect, eng::Rect(340, 585, 400, 150));
    ASSERT_NE(list.FindText("T"), nullptr);
    EXPECT_TRUE(list.FindText("T")->spans.at(0).bold);  // rich text read its tag
    // The text is drawn after (above) its button.
    EXPECT_GT(static_cast<const void*>(label), static_cast<const void*>(button));
}

TEST_F(UITraceAndClickTest, BadWidgetFieldsInContentNameTheField) {
    content.Write("scenes/build.json", R"({"scenes": ["bad.json"]})");
    content.Write("scenes/bad.json", R"({"objects": [{"name": "txtLevel", "components": [
        {"type": "RectTransform"}, {"type": "Text", "alignment": "Middle"}]}]})");
    Make();
    try {
        harness->LoadScene(0);
        // Reached only when the load throws nothing; without it such a load would pass the test
        // unnoticed.
        ADD_FAILURE() << "accepted a bad alignment";
    } catch (const eng::ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("Text.alignment"), std::string::npos) << msg;
        // The message must also offer a valid value, not just name the bad field.
        EXPECT_NE(msg.find("MiddleCenter"), std::string::npos) << msg;
    }
}
