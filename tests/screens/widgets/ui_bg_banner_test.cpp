// The banner strip: 320 x 60 density-independent units in pixels on its first frame, each
// side taken to the nearest whole pixel with exact halves going to the even neighbour.
#include "screens/widgets/ui_bg_banner.h"

#include "support/ui_fixture.h"

using namespace ui_testing;
using tarvex::UIBgBanner;

namespace {

// Reports a chosen screen density, as a device would, every frame before any Start.
class FixedDpi final : public eng::EngineSystem {
  public:
    explicit FixedDpi(float* dpi) : dpi_(dpi) {}
    void OnFrameBegin() override { eng::GetInput().SetScreen(eng::GetInput().screenSize(), *dpi_); }

  private:
    float* dpi_;
};

class UIBgBannerTest : public UITest {};

}  // namespace

TEST_F(UIBgBannerTest, TheStripIsSizedFromTheScreenDensityOnItsFirstFrame) {
    struct Case {
        float dpi;
        glm::vec2 size;
    };
    const Case cases[] = {
        {160.0f, {320, 60}},  {320.0f, {640, 120}}, {480.0f, {960, 180}},
        {440.0f, {880, 165}}, {420.0f, {840, 158}},  // 157.5: the even neighbour is above
        {260.0f, {520, 98}},                         // 97.5
        {268.0f, {536, 100}},                        // 100.5: the even neighbour is below
        {12.0f, {24, 4}},                            // 4.5
        {4.0f, {8, 2}},                              // 1.5
        {160.25f, {320, 60}},                        // width 320.5
        {160.75f, {322, 60}},                        // width 321.5
        {401.0f, {802, 150}},                        // 150.375
        {403.0f, {806, 151}},                        // 151.125
        {213.33f, {427, 80}},                        // 426.66 and 79.999
        {0.25f, {0, 0}},                             // 0.5 and 0.094
    };
    float dpi = 160.0f;
    engine().AddSystem(std::make_unique<FixedDpi>(&dpi));
    eng::GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi);
        dpi = c.dpi;
        eng::GameObject* go = MakeBox("BgBanner", canvas, {0, -900}, {10, 10});
        auto* banner = go->AddComponent<UIBgBanner>();
        banner->rectBgBanner = go->GetComponent<eng::RectTransform>();
        EXPECT_EQ(banner->rectBgBanner->sizeDelta(), glm::vec2(10, 10)) << "nothing before the first frame";
        Step();
        EXPECT_FLOAT_EQ(eng::GetInput().dpi(), c.dpi);
        EXPECT_EQ(banner->rectBgBanner->sizeDelta(), c.size);
        banner->ShowBgBanner();
        banner->DisableBgBanner();
        EXPECT_EQ(banner->rectBgBanner->sizeDelta(), c.size) << "the banner hooks leave the strip alone";
        eng::Destroy(go);
        Step();
    }
}

TEST_F(UIBgBannerTest, TheStripCoversItsPixelsOnScreenWhateverTheCanvasScale) {
    // 320 x 60 units of dpi / 160 pixels on the screen itself, so that the strip stays as big as
    // the banner it is behind: on a half-size window the canvas units are two pixels apart.
    struct Case {
        glm::ivec2 screen;
        float dpi;
        glm::vec2 pixels;
    };
    const Case cases[] = {
        {{1080, 1920}, 160.0f, {320, 60}},
        {{540, 960}, 160.0f, {320, 60}},
        {{720, 1280}, 240.0f, {480, 90}},
        {{1280, 720}, 160.0f, {320, 60}},
    };
    float dpi = 160.0f;
    engine().AddSystem(std::make_unique<FixedDpi>(&dpi));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at dpi " << c.dpi);
        SetScreen(c.screen);
        dpi = c.dpi;
        eng::GameObject* canvas = MakeCanvas();
        eng::GameObject* go = MakeBox("BgBanner", canvas, {0, -900}, {10, 10});
        auto* banner = go->AddComponent<UIBgBanner>();
        banner->rectBgBanner = go->GetComponent<eng::RectTransform>();
        Step();
        const eng::Rect r = banner->rectBgBanner->screenRect();
        EXPECT_NEAR(r.width, c.pixels.x, 0.01f);
        EXPECT_NEAR(r.height, c.pixels.y, 0.01f);
        eng::Destroy(canvas);
        Step();
    }
}
