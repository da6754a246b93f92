// The window's anti-aliasing: a multisample scene buffer where the display offers one (Xvfb's
// Mesa does), the post-process edge filter, or none when none is asked for; edges show
// blended pixels only with one of the two.
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;
using eng::Color;
using eng::GameObject;

namespace {

class AntialiasingTest : public WindowTest {
  protected:
    void SetUp() override {}  // each test opens its own window

    // A white box turned 30 degrees on black, lit by ambient only: its edges are slanted.
    // Returns how many pixels of the middle row are neither black nor white.
    int BlendedPixelsAcrossAnEdge() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(Color::Black());
        auto* light = GameObject::Create("Sun")->AddComponent<eng::Light>();
        light->intensity = 0.0f;
        light->ambient = Color::White();
        GameObject* go = GameObject::Create("box");
        go->transform()->SetEulerAngles({0, 0, 30});
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->mesh = std::make_shared<eng::Mesh>(eng::Mesh::MakeBox(glm::vec3(4.0f)));
        r->SetSharedMaterial(std::make_shared<eng::Material>(eng::Material{"white", Color::White()}));
        const auto px = FramePixels();
        int blended = 0, white = 0;
        for (int y = 300; y < 660; ++y)
            for (int x = 0; x < 540; ++x) {
                const int v = At(px, {540, 960}, x, y).x;
                blended += v > 8 && v < 247;
                white += v >= 247;
            }
        EXPECT_GT(white, 100000) << "the box is drawn";
        return blended;
    }
};

}  // namespace

TEST_F(AntialiasingTest, AMultisampleWindowSmoothsEdgesAndAPlainOneDoesNot) {
    eng::SdlOptions multisample;
    multisample.antialiasing = eng::Antialiasing::Multisample;
    Open(multisample);
    if (sdl().multisamples() == 0) GTEST_SKIP() << "this display offers no multisample window";
    EXPECT_EQ(sdl().antialiasing(), eng::Antialiasing::Multisample);
    EXPECT_GE(sdl().multisamples(), 2);
    EXPECT_EQ(LogCount("x anti-aliasing"), 1);
    // Two slanted edges crossing 360 rows: most rows have a blended pixel on each.
    EXPECT_GT(BlendedPixelsAcrossAnEdge(), 360);

    log_.clear();
    eng::SdlOptions plain;
    plain.multisamples = 0;
    Open(plain);
    EXPECT_EQ(sdl().multisamples(), 0);
    EXPECT_EQ(sdl().antialiasing(), eng::Antialiasing::None);
    EXPECT_EQ(LogCount("WINDOW: no anti-aliasing"), 1);
    EXPECT_EQ(BlendedPixelsAcrossAnEdge(), 0) << "hard edges without anti-aliasing";
}

TEST_F(AntialiasingTest, ThePostProcessSmoothsEdgesWithoutAMultisampleBuffer) {
    eng::SdlOptions o;
    o.antialiasing = eng::Antialiasing::PostProcess;
    Open(o);
    EXPECT_EQ(sdl().antialiasing(), eng::Antialiasing::PostProcess);
    EXPECT_EQ(sdl().multisamples(), 0);
    EXPECT_EQ(LogCount("WINDOW: post-process anti-aliasing"), 1);
    EXPECT_GT(BlendedPixelsAcrossAnEdge(), 360);
}

TEST_F(AntialiasingTest, TheWindowPicksThePostProcessOnASoftwareRasteriserOnly) {
    Open({});
    const std::string driver = sdl().renderer().glRenderer();
    ASSERT_FALSE(driver.empty());
    const bool software = eng::IsSoftwareRasteriser(driver);
    EXPECT_EQ(sdl().antialiasing(), software ? eng::Antialiasing::PostProcess : eng::Antialiasing::Multisample)
        << driver;
    EXPECT_EQ(LogCount("anti-aliasing"), 1);
    if (software) {
        EXPECT_EQ(LogCount(driver), 1) << "the log says why";
    }
    EXPECT_GT(BlendedPixelsAcrossAnEdge(), 360);
}

TEST(SoftwareRasteriser, IsKnownByTheDriversName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::IsSoftwareRasteriser(c.name), c.software) << c.name;
}
