// The UI draw list: order, group alpha, fill amounts, scaled text, and the OnGUI widgets.
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

// Returns the first command with this path, or null if nothing was drawn for it, which is how a
// test checks for absence. The pointer refers into the list, so look it up again after each Step.
const eng::UIDrawCommand* ByPath(const eng::UIDrawList& l, const std::string& path) {
    for (const auto& c : l.commands)
        if (c.path() == path) return &c;
    return nullptr;
}

// Draws a label and a button from OnGUI, counting the frames in which the button was clicked.
class GuiUser : public eng::Component {
  public:
    int clicks = 0;
    void OnGUI() override {
        eng::GUIStyle style;
        style.fontSize = 32;
        style.alignment = eng::TextAnchor::UpperRight;
        style.textColor = eng::Color(0, 0, 0.5f, 1);
        eng::GUI::Label(eng::Rect(0, 0, 1080, 32), "log line", style);
        // Button is called anew on each OnGUI pass and its result is the only report of a click,
        // so adding one per true result counts clicks.
        if (eng::GUI::Button(eng::Rect(330, 1841, 420, 79), "BANNER ADS")) ++clicks;
    }
};

class DrawListTest : public UITest {};

}  // namespace

// Each object comes before its children, and its children before its next sibling, so "inner" is
// listed ahead of "last".
TEST_F(DrawListTest, GraphicsAreDrawnInTreeOrderWithGroupAlphaMultipliedIn) {
    eng::GameObject* canvas = MakeCanvas();
    eng::GameObject* panel = MakeBox("panel", canvas, {0, 0}, {800, 800});
    panel->GetComponent<eng::Image>()->SetColor(eng::Color(1, 1, 1, 0.8f));
    panel->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    eng::GameObject* inner = MakeBox("inner", panel, {0, 0}, {100, 100});
    inner->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    MakeBox("last", canvas, {0, 0}, {10, 10});
    Step();
    const auto& cmds = ui().drawList().commands;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].path(), "Canvas/panel");
    EXPECT_EQ(cmds[1].path(), "Canvas/panel/inner");
    EXPECT_EQ(cmds[2].path(), "Canvas/last");
    // The panel's image alpha 0.8 times its group's 0.5 gives 0.4. The inner box gets the product
    // of both groups, 0.25; the panel's image colour is not handed down, or it would be 0.2.
    EXPECT_FLOAT_EQ(cmds[0].quad()->color.a, 0.4f);
    EXPECT_FLOAT_EQ(cmds[1].quad()->color.a, 0.25f);
    EXPECT_FLOAT_EQ(cmds[2].quad()->color.a, 1.0f);
    // A group at alpha 0 hides its whole subtree from the list.
    panel->GetComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
    Step();
    // The list is fetched again after the Step. The inner box is gone too, though its own group is
    // still at 0.5.
    ASSERT_EQ(ui().drawList().commands.size(), 1u);
    EXPECT_EQ(ui().drawList().commands[0].path(), "Canvas/last");
}

TEST_F(DrawListTest, AFilledImageShowsItsFillFromTheLeft) {
    eng::GameObject* canvas = MakeCanvas();
    auto* bar = MakeBox("barFill", canvas, {0, 0}, {1000, 40})->GetComponent<eng::Image>();
    bar->SetType(eng::ImageType::Filled);
    for (float f : {0.0f, 0.25f, 0.91f, 1.0f}) {
        bar->SetFillAmount(f);
        Step();
        const eng::UIDrawCommand* c = ByPath(ui().drawList(), "Canvas/barFill");
        if (f == 0.0f) {
            // An empty bar gives no command at all, rather than one of zero width.
            EXPECT_EQ(c, nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        // The 1000 wide bar is centred on a 1080 wide screen, so its left edge is at 40. That edge
        // stays put while the width follows the fill amount.
        EXPECT_NEAR(c->quad()->rect.x, 40.0f, 1e-3f) << f;
        EXPECT_NEAR(c->quad()->rect.width, 1000.0f * f, 1e-3f) << f;
        // The texture is cut off at the fill amount and not squeezed: at 0.25 the quad is 250 wide
        // and shows the first quarter of the image.
        EXPECT_NEAR(c->quad()->uv[2].x, f, 1e-6f) << f;
    }
    // Values above 1 are limited when set, so reading the property back needs no Step.
    bar->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(DrawListTest, TextSizeFollowsTheCanvasScaleAndWrapsToItsRectangle) {
    // This is half of 1080 by 1920 in each direction, so the canvas scale is 0.5 and font size 40
    // becomes 20.
    SetScreen({540, 960});
    eng::GameObject* canvas = MakeCanvas();
    eng::GameObject* go = eng::CreateUIObject("txtContent", canvas->transform());
    go->GetComponent<eng::RectTransform>()->SetSizeDelta({400, 300});
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(40);
    text->SetText("Not enough coin! Try watching a video instead");
    Step();
    const eng::UITextRun* run = ui().drawList().FindText("Not enough");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->fontSize, 20.0f);
    // The 400 by 300 rectangle becomes 200 by 150 and is centred: (540 - 200) / 2 = 170 and (960 -
    // 150) / 2 = 405.
    EXPECT_EQ(run->rect, eng::Rect(170, 405, 200, 150));
    EXPECT_GT(run->spans.back().line, 0);  // wrapped at the label's width
    // The source string has no line break, so one found here was put in by the wrapping.
    EXPECT_NE(run->text.find('\n'), std::string::npos);
    for (const auto& s : run->spans) EXPECT_FLOAT_EQ(s.fontSize, 20.0f);
}

TEST_F(DrawListTest, OnGuiLabelsAndButtonsJoinTheListAndAButtonReportsItsClick) {
    MakeCanvas();
    auto* user = eng::GameObject::Create("GUILog")->AddComponent<GuiUser>();
    Step();
    const eng::UITextRun* label = ui().drawList().FindText("log line");
    ASSERT_NE(label, nullptr);
    // GUI rectangles count from the top: the label is the top 32 pixels of the screen.
    EXPECT_EQ(label->rect, eng::Rect(0, 1888, 1080, 32));
    EXPECT_EQ(label->alignment, eng::TextAnchor::UpperRight);
    EXPECT_FLOAT_EQ(label->fontSize, 32.0f);
    const eng::UITextRun* banner = ui().drawList().FindText("BANNER ADS");
    ASSERT_NE(banner, nullptr);
    // The vertical flip is screen height minus top minus height: 1920 - 1841 - 79 = 0 here, and
    // 1920 - 0 - 32 = 1888 for the label.
    EXPECT_EQ(banner->rect, eng::Rect(330, 0, 420, 79));  // on the bottom edge

    EXPECT_EQ(user->clicks, 0);
    // Pointer positions count from the bottom, like the draw list: y 40 lies inside the button's 0
    // to 79, and x 540 inside 330 to 750.
    Down({540, 40});
    EXPECT_EQ(user->clicks, 0);  // pressed, not yet released
    Up({540, 40});
    EXPECT_EQ(user->clicks, 1);
    Step(3);
    EXPECT_EQ(user->clicks, 1);  // true only in the frame of the click
    // A click needs press and release on the button, both with the primary one. Neither of the
    // next two attempts meets this, so the count stays at 1.
    Down({540, 40});
    Up({540, 400});       // released outside
    Click({540, 40}, 1);  // not the primary button
    EXPECT_EQ(user->clicks, 1);
}
