// Anchors, pivots and canvas scaling give the rectangles a designer expects, on two screens.
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

void ExpectRect(const eng::Rect& r, const eng::Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

struct Layout {
    eng::GameObject* centre;     // 200 x 100 in the middle
    eng::GameObject* topBar;     // full width, 150 high, along the top edge
    eng::GameObject* barCorner;  // 50 x 50 at (10, 20) from the bar's bottom-left corner
    eng::GameObject* corner;     // 300 x 100, 20 in from the right and 40 up from the bottom
};

class RectLayoutTest : public UITest {
  protected:
    Layout Build() {
        eng::GameObject* canvas = MakeCanvas();
        Layout l{};
        l.centre = MakeBox("centre", canvas, {0, 0}, {200, 100});
        l.topBar = MakeBox("topBar", canvas, {0, 0}, {0, 150});
        auto* bar = l.topBar->GetComponent<eng::RectTransform>();
        bar->SetAnchors({0, 1}, {1, 1});
        bar->SetPivot({0.5f, 1.0f});
        l.barCorner = MakeBox("barCorner", l.topBar, {10, 20}, {50, 50});
        auto* bc = l.barCorner->GetComponent<eng::RectTransform>();
        bc->SetAnchors({0, 0}, {0, 0});
        bc->SetPivot({0, 0});
        l.corner = MakeBox("corner", canvas, {-20, 40}, {300, 100});
        auto* c = l.corner->GetComponent<eng::RectTransform>();
        c->SetAnchors({1, 0}, {1, 0});
        c->SetPivot({1, 0});
        return l;
    }
};

}  // namespace

TEST_F(RectLayoutTest, AnchorsAndPivotsPlaceRectanglesOnTwoScreenSizes) {
    struct Case {
        glm::ivec2 screen;
        eng::Rect centre, topBar, barCorner, corner;
    };
    // 540 x 1200 is narrower than the reference shape: the width decides (scale 0.5) and the
    // canvas grows to 1080 x 2400 units, so the top bar moves up with the top edge.
    const Case cases[] = {
        {{1080, 1920}, {440, 910, 200, 100}, {0, 1770, 1080, 150}, {10, 1790, 50, 50}, {760, 40, 300, 100}},
        {{540, 1200}, {220, 575, 100, 50}, {0, 1125, 540, 75}, {5, 1135, 25, 25}, {380, 20, 150, 50}},
    };
    for (const Case& c : cases) {
        SetScreen(c.screen);
        Layout l = Build();
        const std::string at = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        ExpectRect(l.centre->GetComponent<eng::RectTransform>()->screenRect(), c.centre, "centre " + at);
        ExpectRect(l.topBar->GetComponent<eng::RectTransform>()->screenRect(), c.topBar, "topBar " + at);
        ExpectRect(l.barCorner->GetComponent<eng::RectTransform>()->screenRect(), c.barCorner, "barCorner " + at);
        ExpectRect(l.corner->GetComponent<eng::RectTransform>()->screenRect(), c.corner, "corner " + at);
        for (auto* go : {l.centre, l.topBar, l.corner}) eng::Destroy(go->transform()->root()->gameObject());
        Step();
    }
}

TEST_F(RectLayoutTest, CanvasRectIsInCanvasUnitsAndSurvivesAScreenChange) {
    SetScreen({540, 1200});
    Layout l = Build();
    ExpectRect(l.topBar->GetComponent<eng::RectTransform>()->canvasRect(), {0, 2250, 1080, 150}, "540x1200");
    auto* canvas = eng::GameObject::Find("Canvas")->GetComponent<eng::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->ScreenToCanvasPoint({270, 600}), glm::vec2(540, 1200));
    EXPECT_EQ(canvas->CanvasToScreenPoint({540, 1200}), glm::vec2(270, 600));
    // A landscape window: the height decides, the whole portrait reference stays visible.
    harness->backend().SetScreen({1280, 720});
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.375f);
    ExpectRect(l.topBar->GetComponent<eng::RectTransform>()->screenRect(), {0, 720 - 56.25f, 1280, 56.25f}, "1280x720");
}

TEST_F(RectLayoutTest, NodeScaleShrinksAroundThePivot) {
    Layout l = Build();
    l.corner->transform()->SetLocalScale(glm::vec3(0.5f));
    // The pivot (bottom right) stays; the box shrinks towards it.
    ExpectRect(l.corner->GetComponent<eng::RectTransform>()->screenRect(), {910, 40, 150, 50}, "scaled corner");
    l.centre->transform()->SetLocalScale(glm::vec3(2.0f));
    ExpectRect(l.centre->GetComponent<eng::RectTransform>()->screenRect(), {340, 860, 400, 200}, "scaled centre");
}

TEST_F(RectLayoutTest, MovingTheNodeInScreenPixelsMovesTheAnchoredPosition) {
    SetScreen({540, 1200});
    Layout l = Build();
    auto* rt = l.centre->GetComponent<eng::RectTransform>();
    // Node positions under a canvas are screen pixels, as a position tween writes them.
    l.centre->transform()->SetPosition({100, 200, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, -340.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, -800.0f, 1e-3f);
    ExpectRect(rt->screenRect(), {50, 175, 100, 50}, "moved");
    rt->SetScreenPosition({270, 600});
    EXPECT_NEAR(glm::length(rt->anchoredPosition()), 0.0f, 1e-3f);
    rt->SetAnchoredPositionY(100);
    EXPECT_NEAR(rt->screenPosition().y, 650.0f, 1e-3f);
}

// Rectangles read once stay right after whatever they depend on changes: the parent's size, a
// new parent, the screen size, the node moved by a tween.
TEST_F(RectLayoutTest, ARectangleReadOnceFollowsEveryChangeItDependsOn) {
    SetScreen({1080, 1920});
    Layout l = Build();
    auto* bar = l.topBar->GetComponent<eng::RectTransform>();
    auto* bc = l.barCorner->GetComponent<eng::RectTransform>();
    ExpectRect(bc->screenRect(), {10, 1790, 50, 50}, "first read");
    bar->SetSizeDelta({0, 300});
    ExpectRect(bc->screenRect(), {10, 1640, 50, 50}, "taller bar: its bottom edge moved down");
    bc->SetAnchors({0, 0}, {1, 0});
    ExpectRect(bc->screenRect(), {10, 1640, 1130, 50}, "stretched along the bar");
    l.barCorner->transform()->SetParent(l.centre->transform(), false);
    ExpectRect(bc->rect(), {0, 0, 250, 50}, "under the centre box, 200 wide");
    SetScreen({540, 1200});
    ExpectRect(l.centre->GetComponent<eng::RectTransform>()->screenRect(), {220, 575, 100, 50}, "smaller screen");
    l.centre->transform()->SetPosition({100, 200, 0});
    ExpectRect(l.centre->GetComponent<eng::RectTransform>()->screenRect(), {50, 175, 100, 50}, "moved node");
}
