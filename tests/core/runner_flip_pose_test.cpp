// The runner's jump between lanes: tucked most at mid-way, not at all in a lane.
#include "core/runner_flip_pose.h"

#include "platform/engine/render/skinned_mesh_renderer.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::Bone;
using eng::GameObject;

using RunnerFlipPoseTest = EngineTest;

// Moves a model by hand between two lanes and checks the extra rotation that its flip pose lays
// over the figure. Each case sets the local y, runs one frame and reads poseOffset, while pose
// must keep the stride set beforehand. The model, figure and laneOffset are assigned before the
// first frame.
TEST_F(RunnerFlipPoseTest, TheTuckGrowsTowardsMidFlipAndVanishesInALane) {
    GameObject* model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(model->transform(), false);
    auto* figure = body->AddComponent<eng::SkinnedMeshRenderer>();
    auto* flip = model->AddComponent<tarvex::RunnerFlipPose>();
    flip->model = model->transform();
    flip->figure = figure;
    flip->laneOffset = 0.1f;
    figure->pose[static_cast<size_t>(Bone::legLeft)].x = 30.0f;  // the animator's stride
    struct Case {
        float y;     // the model's local y, world units
        float tuck;  // 0 none, 1 full
    };
    // The tucks fit cos(90 degrees * y / laneOffset): 0.05 / 0.1 gives cos 45 = 0.7071. The
    // closing 0.1 shows that the offset clears again after a tuck.
    const Case cases[] = {{0.1f, 0.0f}, {-0.1f, 0.0f}, {0.05f, 0.7071f}, {0.0f, 1.0f}, {-0.02f, 0.9511f}, {0.1f, 0.0f}};
    for (const Case& c : cases) {
        model->transform()->SetLocalPosition({0.0f, c.y, 0.0f});
        Step();
        const auto leg = static_cast<size_t>(Bone::legLeft), arm = static_cast<size_t>(Bone::armRight);
        EXPECT_NEAR(figure->poseOffset[leg].x, -75.0f * c.tuck, 0.01f) << "y " << c.y;
        EXPECT_NEAR(figure->poseOffset[arm].x, -130.0f * c.tuck, 0.01f) << "y " << c.y;
        EXPECT_FLOAT_EQ(figure->pose[leg].x, 30.0f) << "the animator's own pose is left alone";
    }
}
