#include "app/gl_driver_warm_up.h"

#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// When the helper is done with relative to the window's opening.
enum class FinishAt { BeforeTheWindow, AfterTheWindow };

class WarmedUpWindowTest : public WindowTest, public ::testing::WithParamInterface<FinishAt> {
  protected:
    void SetUp() override {
        warmUp_.Start();
        if (GetParam() == FinishAt::BeforeTheWindow) warmUp_.Finish();
        Open({});
        warmUp_.Finish();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        GameObject::Create("Sun")->AddComponent<eng::Light>();
        GameObject* box = GameObject::Create("box");
        auto* r = box->AddComponent<eng::MeshRenderer>();
        r->mesh = std::make_shared<eng::Mesh>(eng::Mesh::MakeBox(glm::vec3(2.0f)));
        r->SetSharedMaterial(std::make_shared<eng::Material>(eng::Material{"m", {1.0f, 0.0f, 0.0f, 1.0f}}));
    }
    GlDriverWarmUp warmUp_;
};

}  // namespace

// The driver the helper loaded (and its display connection closed) serves SDL's window: the
// background and a box (the mesh shader, built at its first draw) draw as they should.
TEST_P(WarmedUpWindowTest, TheWindowDrawsItsBackgroundAndA3DBox) {
    const std::vector<unsigned char> px = FramePixels();
    const glm::ivec3 corner = At(px, {540, 960}, 5, 5);
    EXPECT_NEAR(corner.x, 51, 2);
    EXPECT_NEAR(corner.y, 102, 2);
    EXPECT_NEAR(corner.z, 204, 2);
    const glm::ivec3 middle = At(px, {540, 960}, 270, 480);
    EXPECT_GT(middle.x, 40) << "the box is red";
    EXPECT_LT(middle.y, 10);
    EXPECT_LT(middle.z, 10);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, WarmedUpWindowTest,
                         ::testing::Values(FinishAt::BeforeTheWindow, FinishAt::AfterTheWindow));
