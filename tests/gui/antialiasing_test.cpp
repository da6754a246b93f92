// The window's anti-aliasing: a multisample window where the display offers one (Xvfb's
// Mesa does), a plain one when none is asked for; edges show blended pixels only with it.
#include "gui/gui_fixture.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"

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
    Open({});
    if (sdl().multisamples() == 0) GTEST_SKIP() << "this display offers no multisample window";
    EXPECT_GE(sdl().multisamples(), 2);
    EXPECT_EQ(LogCount("x anti-aliasing"), 1);
    // Two slanted edges crossing 360 rows: most rows have a blended pixel on each.
    EXPECT_GT(BlendedPixelsAcrossAnEdge(), 360);

    log_.clear();
    eng::SdlOptions plain;
    plain.multisamples = 0;
    Open(plain);
    EXPECT_EQ(sdl().multisamples(), 0);
    EXPECT_EQ(LogCount("WINDOW: no anti-aliasing"), 1);
    EXPECT_EQ(BlendedPixelsAcrossAnEdge(), 0) << "hard edges without anti-aliasing";
}
