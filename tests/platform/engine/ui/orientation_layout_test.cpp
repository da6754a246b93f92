// The UI follows the window's shorter side, and a landscape window puts the landscape
// placements of LandscapeLayout in place of the portrait ones, and back again.
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

struct ScaleCase {
    const char* name;
    glm::ivec2 screen;
    float maxScale;  // 0 = no limit
    float scale;     // screen pixels per canvas unit
    glm::vec2 size;  // canvas units
};

class ShorterSideScale : public UITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ShorterSideScale, TheReferenceTurnsWithTheWindowAndFitsOnIt) {
    const ScaleCase& c = GetParam();
    SetScreen(c.screen);
    auto* canvas = MakeCanvas()->GetComponent<eng::Canvas>();
    canvas->matchMode = eng::ScreenMatchMode::ShorterSide;
    canvas->maxScaleFactor = c.maxScale;
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
    EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShorterSideScale,
                         ::testing::Values(
                             // Phones from 9:16 to 9:21: the width decides, taller phones get a taller canvas.
                             ScaleCase{"Phone9x16", {540, 960}, 0.0f, 0.5f, {1080, 1920}},
                             ScaleCase{"Phone9x19_5", {540, 1170}, 0.0f, 0.5f, {1080, 2340}},
                             ScaleCase{"Phone720", {720, 1280}, 0.0f, 2.0f / 3.0f, {1080, 1920}},
                             // A tablet's 3:4 is too short for the portrait reference: the height decides.
                             ScaleCase{"Tablet3x4", {1536, 2048}, 0.0f, 2048.0f / 1920.0f, {1440, 1920}},
                             // Landscape desktops: the reference turns to 1920 x 1080, so 1280 x 720 gets the UI
                             // of a 720-wide phone rather than a third-size column in the middle.
                             ScaleCase{"Desktop16x9", {1280, 720}, 0.0f, 2.0f / 3.0f, {1920, 1080}},
                             ScaleCase{"UltraWide", {2560, 1080}, 0.0f, 1.0f, {2560, 1080}},
                             // A huge window stops at the maximum and shows more canvas instead.
                             ScaleCase{"Capped4K", {3840, 2160}, 1.5f, 1.5f, {2560, 1440}}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

class LandscapeLayoutTest : public UITest {
  protected:
    // A 300 x 100 box at the bottom centre, 200 up; in landscape at the right edge, 40 in.
    eng::GameObject* Build() {
        eng::GameObject* canvas = MakeCanvas();
        canvas->GetComponent<eng::Canvas>()->matchMode = eng::ScreenMatchMode::ShorterSide;
        eng::GameObject* box = MakeBox("box", canvas, {0, 200}, {300, 100});
        auto* rt = box->GetComponent<eng::RectTransform>();
        rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        auto* ll = box->AddComponent<eng::LandscapeLayout>();
        ll->anchorMin = ll->anchorMax = {1.0f, 0.5f};
        ll->pivot = {1.0f, 0.5f};
        ll->anchoredPosition = {-40.0f, 0.0f};
        return box;
    }
    static eng::Rect RectOf(eng::GameObject* go) { return go->GetComponent<eng::RectTransform>()->screenRect(); }
};

TEST_F(LandscapeLayoutTest, APortraitWindowKeepsTheAuthoredPlacement) {
    SetScreen({540, 960});
    eng::GameObject* box = Build();
    Step();
    const eng::Rect r = RectOf(box);
    EXPECT_NEAR(r.center().x, 270.0f, 1e-3f);
    EXPECT_NEAR(r.center().y, 100.0f, 1e-3f);  // the centre 200 units up, at half scale
    EXPECT_NEAR(r.width, 150.0f, 1e-3f);
    EXPECT_FALSE(box->GetComponent<eng::LandscapeLayout>()->landscapeApplied());
}

TEST_F(LandscapeLayoutTest, TurningTheWindowSwapsThePlacementAndTurningBackRestoresIt) {
    SetScreen({540, 960});
    eng::GameObject* box = Build();
    Step();
    const eng::Rect portrait = RectOf(box);
    SetScreen({1280, 720});
    Step();
    // Scale 2/3: the right edge 40 units (26.7 px) in, centred in height; the size left out
    // keeps the portrait one.
    const eng::Rect land = RectOf(box);
    EXPECT_NEAR(land.x + land.width, 1280.0f - 40.0f * 2.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(land.center().y, 360.0f, 1e-2f);
    EXPECT_NEAR(land.width, 200.0f, 1e-2f);
    SetScreen({540, 960});
    Step();
    const eng::Rect back = RectOf(box);
    EXPECT_NEAR(back.x, portrait.x, 1e-3f);
    EXPECT_NEAR(back.y, portrait.y, 1e-3f);
    EXPECT_NEAR(back.width, portrait.width, 1e-3f);
}

TEST_F(LandscapeLayoutTest, AMoveWhileInLandscapeIsNotUndoneByTheNextLayout) {
    SetScreen({1280, 720});
    eng::GameObject* box = Build();
    Step();
    // A slide tween writes the anchored position every frame; the placement is put in place
    // only when the orientation changes, so the slide wins.
    auto* rt = box->GetComponent<eng::RectTransform>();
    rt->SetAnchoredPositionY(300.0f);
    Step();
    Step();
    EXPECT_NEAR(rt->anchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().x, -40.0f, 1e-3f);
}

TEST_F(LandscapeLayoutTest, ALabelsOutlineAndShadowReachTheDrawListInPixels) {
    SetScreen({540, 960});
    eng::GameObject* canvas = MakeCanvas();
    eng::GameObject* go = eng::CreateUIObject("title", canvas->transform());
    go->GetComponent<eng::RectTransform>()->SetSizeDelta({800, 200});
    auto* text = go->AddComponent<eng::Text>();
    text->SetText("TARVEX");
    text->SetFontSize(120);
    text->SetOutline(eng::Color(0.2f, 0.1f, 0.4f, 1.0f), 12.0f);
    text->SetShadow(eng::Color(0, 0, 0, 0.5f), {0.0f, -10.0f});
    Step();
    const eng::UITextRun* run = ui().drawList().FindText("TARVEX");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->fontSize, 60.0f);
    EXPECT_FLOAT_EQ(run->outlineWidth, 6.0f);  // canvas units at half scale
    EXPECT_EQ(run->outlineColor, eng::Color(0.2f, 0.1f, 0.4f, 1.0f));
    EXPECT_FLOAT_EQ(run->shadowOffset.y, -5.0f);
    EXPECT_FLOAT_EQ(run->shadowColor.a, 0.5f);
    // A clear outline colour draws no rim at all.
    text->SetOutline(eng::Color::Clear(), 12.0f);
    Step();
    EXPECT_FLOAT_EQ(ui().drawList().FindText("TARVEX")->outlineWidth, 0.0f);
}

}  // namespace
