// The result framing: the view's centre eases to where the scene puts the runner, with the
// result zoom and over its 0.5 s, and the zoom's completion keeps its time.
#include "core/camera_manager.h"
#include "platform/engine/render/camera.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

using CameraFramingTest = EngineTest;

TEST_F(CameraFramingTest, TheResultZoomEasesTheLensShiftInAndCompletesOnTime) {
    GameObject* camObject = GameObject::Create("Main Camera");
    auto* cam = camObject->AddComponent<eng::Camera>();
    auto* director = GameObject::Create("CameraManager")->AddComponent<tarvex::CameraManager>();
    director->cam = cam;
    director->lensShiftEndgame = {0.0f, -0.32f};
    bool done = false;
    director->ZoomToPlayerEndGame([&done] { done = true; });
    Step();
    const float early = cam->lensShift().y;
    EXPECT_LT(early, 0.0f) << "moving from the first frame";
    harness->RunSeconds(0.2);
    const float mid = cam->lensShift().y;
    EXPECT_LT(mid, early);
    EXPECT_GT(mid, -0.32f) << "not there before the zoom ends";
    EXPECT_FALSE(done);
    harness->RunSeconds(0.32);
    EXPECT_TRUE(done) << "the zoom completes at 0.5 s";
    EXPECT_NEAR(cam->lensShift().y, -0.32f, 1e-5f);
    EXPECT_NEAR(cam->orthographicSize(), director->orthoSizeEndgame, 1e-5f);
}
