/*
 * Draws small UI scenes in a real window and judges them by the pixels that come back. The fixture
 * sets up a camera with a black background, a canvas and one sprite file; each test adds its
 * objects, renders with FramePixels, and samples the result inside the screen rectangle the layout
 * gave the object. Black matters, because the brightness and colour counts take every pixel that
 * passes as part of what was drawn. A change to a component shows only in the next FramePixels, so
 * tests that compare states render again after each change.
 */
#include <stb_image_write.h>

#include "platform/engine/render/camera.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;
using eng::Color;
using eng::GameObject;

namespace {

class UIRenderWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<eng::Camera>()->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        // A solid sprite: the PNG's colour must reach the screen.
        const unsigned char red[4 * 4 * 4] = {
#define P 200, 30, 30, 255
            P, P, P, P, P, P, P, P, P,
            P, P, P, P, P, P, P
#undef P
        };
        // The last argument is the row stride: 4 pixels of 4 bytes make 16. The file is written
        // here, before a test body can ask for the sprite "red" by name.
        stbi_write_png((sprites_.path() / "red.png").string().c_str(), 4, 4, 4, red, 16);
    }
    // A centred UI object at `pos` (canvas units, 1080 x 1920 reference) of `size`.
    GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
        // Without a parent the object hangs directly on the canvas, so `pos` is then an offset
        // from the canvas's centre.
        GameObject* go = eng::CreateUIObject(name, (parent ? parent : canvas)->transform());
        auto* rt = go->GetComponent<eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    eng::Rect ScreenRect(GameObject* go) { return go->GetComponent<eng::RectTransform>()->screenRect(); }
    // `f` picks a point as fractions of the rectangle, counted from its lower left corner because
    // y runs up. In a rectangle at x = 70 that is 400 wide, f.x = 0.25 reads column 70 + 100 =
    // 170.
    static glm::ivec3 Centre(const std::vector<unsigned char>& px, const eng::Rect& r, glm::vec2 f = {0.5f, 0.5f}) {
        return At(px, {540, 960}, static_cast<int>(r.x + r.width * f.x), static_cast<int>(r.y + r.height * f.y));
    }
    // Bright pixels in a screen rectangle: count and mean x.
    static std::pair<int, float> Bright(const std::vector<unsigned char>& px, const eng::Rect& r) {
        // Only the red channel is compared, which is enough for white type on black. The far edges
        // are left out, so rectangles that touch do not count a pixel twice.
        int n = 0;
        float sx = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (At(px, {540, 960}, x, y).x > 128) {
                    ++n;
                    sx += static_cast<float>(x);
                }
        // With no bright pixel the mean is given as 0 instead of dividing by zero, so a mean means
        // something only when the count is above 0.
        return {n, n ? sx / static_cast<float>(n) : 0.0f};
    }
    GameObject* canvas = nullptr;
};

// Draws one fixed label through the immediate mode GUI. The style is public so that a test can set
// the font size before the first frame calls OnGUI.
class GuiLabel : public eng::Component {
  public:
    void OnGUI() override { eng::GUI::Label(eng::Rect(20, 20, 300, 60), "fps 60", style); }
    eng::GUIStyle style;
};

}  // namespace

TEST_F(UIRenderWindowTest, AnImageShowsItsSpriteTintedByItsColour) {
    GameObject* img = Box("imgRed", {-200, 400}, {300, 300});
    auto* image = img->AddComponent<eng::Image>();
    image->SetSprite("red");
    auto px = FramePixels();
    EXPECT_NEAR(Centre(px, ScreenRect(img)).x, 200, 2);
    EXPECT_NEAR(Centre(px, ScreenRect(img)).y, 30, 2);
    image->SetColor(Color(0.5f, 1.0f, 1.0f));
    px = FramePixels();
    // The tint multiplies each channel: 200 * 0.5 = 100 for red.
    EXPECT_NEAR(Centre(px, ScreenRect(img)).x, 100, 2);
    // The point (0.05 * 540, 0.05 * 960) = (27, 48) lies outside the image and must still show the
    // background.
    EXPECT_EQ(Centre(px, {0, 0, 540, 960}, {0.05f, 0.05f}), glm::ivec3(0, 0, 0));
}

TEST_F(UIRenderWindowTest, AMissingSpriteDrawsAPlainQuadAndWarnsOnce) {
    GameObject* img = Box("imgMissing", {0, 0}, {200, 200});
    img->AddComponent<eng::Image>()->SetSprite("not_there");
    img->GetComponent<eng::Image>()->SetColor(Color(0.0f, 1.0f, 0.0f));
    // Together with the frame below, four frames ask for the missing sprite, yet the log may hold
    // one warning only.
    for (int i = 0; i < 3; ++i) FramePixels();
    const auto px = FramePixels();
    EXPECT_EQ(Centre(px, ScreenRect(img)), glm::ivec3(0, 255, 0));
    EXPECT_EQ(LogCount("'not_there'"), 1);
}

TEST_F(UIRenderWindowTest, AFilledImageShowsOnlyItsFillAmountAndGroupAlphaFadesIt) {
    // The group is as large as the canvas and centred on it, so the bar inside it lands where it
    // would without the group.
    GameObject* group = Box("cgPanel", {0, 0}, {1080, 1920});
    auto* cg = group->AddComponent<eng::CanvasGroup>();
    GameObject* bar = Box("imgBar", {0, -300}, {800, 100}, group);
    auto* image = bar->AddComponent<eng::Image>();
    image->SetType(eng::ImageType::Filled);
    image->SetFillAmount(0.5f);
    const eng::Rect r = ScreenRect(bar);
    auto px = FramePixels();
    // With half the bar filled, a quarter of the way along is inside the fill and three quarters
    // is past it, where the black background shows.
    EXPECT_EQ(Centre(px, r, {0.25f, 0.5f}), glm::ivec3(255, 255, 255));
    EXPECT_EQ(Centre(px, r, {0.75f, 0.5f}), glm::ivec3(0, 0, 0));
    cg->SetAlpha(0.5f);
    px = FramePixels();
    // White at alpha 0.5 over black gives 255 * 0.5 = 127.5, hence 128 with a little room for
    // rounding.
    EXPECT_NEAR(Centre(px, r, {0.25f, 0.5f}).x, 128, 2);
}

TEST_F(UIRenderWindowTest, TextIsDrawnInsideItsRectangleWhereItsAlignmentPutsIt) {
    struct Case {
        eng::TextAnchor anchor;
        float minX, maxX;  // where the bright pixels' mean x must fall, as fractions of the width
    };
    const Case cases[] = {{eng::TextAnchor::UpperLeft, 0.0f, 0.3f},
                          {eng::TextAnchor::MiddleCenter, 0.4f, 0.6f},
                          {eng::TextAnchor::LowerRight, 0.7f, 1.0f}};
    GameObject* label = Box("txtLevel", {0, 0}, {1000, 300});
    auto* text = label->AddComponent<eng::Text>();
    text->SetText("LEVEL");
    text->SetFontSize(100);
    const eng::Rect r = ScreenRect(label);
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        const auto px = FramePixels();
        const auto [n, meanX] = Bright(px, r);
        // The mean becomes a fraction of the label's width, so the limits hold at any window size:
        // in a label at x = 20 that is 500 wide, a mean of 270 gives 0.5.
        const float f = (meanX - r.x) / r.width;
        // The count is checked as well because a frame without text has a mean of 0, which says
        // nothing about alignment.
        EXPECT_GT(n, 500) << static_cast<int>(c.anchor);
        EXPECT_GE(f, c.minX) << static_cast<int>(c.anchor);
        EXPECT_LE(f, c.maxX) << static_cast<int>(c.anchor);
        EXPECT_EQ(Bright(px, {0, 0, 540, r.y - 1}).first, 0) << "nothing below the label";
    }
}

TEST_F(UIRenderWindowTest, ImmediateModeLabelsAreDrawnOnTop) {
    GameObject::Create("hud")->AddComponent<GuiLabel>()->style.fontSize = 30;
    const auto px = FramePixels();
    // GUI rectangles count from the top left: (20, 20, 300, 60) is near the window's top.
    EXPECT_GT(Bright(px, {20, 960 - 80, 300, 60}).first, 50);
    // The same columns far lower down stay dark, so a label placed with y counted from the bottom
    // would fail here.
    EXPECT_EQ(Bright(px, {20, 100, 300, 300}).first, 0);
}

TEST_F(UIRenderWindowTest, AnOutlinedLabelWithAShadowFramesEachGlyphAndCastsItBelow) {
    // White type on black: the outline (blue) hugs the white glyphs, the shadow (green) lies
    // under them, shifted down; without either only white pixels appear.
    GameObject* label = Box("txtTitle", {0, 0}, {1000, 300});
    auto* text = label->AddComponent<eng::Text>();
    text->SetText("TARVEX");
    text->SetFontSize(160);
    text->SetBold(true);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    const eng::Rect r = ScreenRect(label);
    // Counts the pixels of the label's rectangle that `pred` accepts and gives their mean y, with
    // y running up; 0 stands in for the mean when there are none.
    auto count = [&](const std::vector<unsigned char>& px, auto pred) {
        int n = 0;
        float sy = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (pred(At(px, {540, 960}, x, y))) {
                    ++n;
                    sy += static_cast<float>(y);
                }
        return std::pair<int, float>{n, n ? sy / static_cast<float>(n) : 0.0f};
    };
    // The three tests leave a gap between them, so the blended pixels at glyph edges count for no
    // colour and no pixel counts for two.
    auto blue = [](glm::ivec3 c) { return c.z > 150 && c.x < 80 && c.y < 80; };
    auto green = [](glm::ivec3 c) { return c.y > 150 && c.x < 80 && c.z < 80; };
    auto white = [](glm::ivec3 c) { return c.x > 200 && c.y > 200 && c.z > 200; };

    // The unstyled frame comes first as a baseline: it shows that the blue counted later comes
    // from the outline and not from the type itself.
    const auto plain = FramePixels();
    EXPECT_GT(count(plain, white).first, 500);
    EXPECT_EQ(count(plain, blue).first, 0);

    text->SetOutline(Color(0.0f, 0.0f, 1.0f), 8.0f);
    text->SetShadow(Color(0.0f, 1.0f, 0.0f), {0.0f, -20.0f});
    const auto styled = FramePixels();
    const auto [rim, rimY] = count(styled, blue);
    const auto [fill, fillY] = count(styled, white);
    const auto [shadow, shadowY] = count(styled, green);
    EXPECT_GT(fill, 500) << "the fill stays on top";
    EXPECT_GT(rim, fill / 4) << "a rim around every glyph";
    EXPECT_GT(shadow, 100);
    // Only the part of the shadow that the rim and fill leave uncovered is counted, and with a
    // downward offset that part lies mostly along the lower edges, which lowers its mean y.
    EXPECT_LT(shadowY, fillY - 3.0f) << "the shadow lies below the type (y up)";
    EXPECT_NEAR(rimY, fillY, 3.0f) << "the rim is centred on the glyphs";
}
