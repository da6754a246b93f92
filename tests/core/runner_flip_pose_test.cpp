// The runner's jump between lanes: tucked most at mid-way, not at all in a lane.
#include "core/runner_flip_pose.h"

#include "platform/engine/render/skinned_mesh_renderer.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::Bone;
using eng::GameObject;

using RunnerFlipPoseTest = EngineTest;

TEST_F(RunnerFlipPoseTest, TheTuckGrowsTowardsMidFlipAndVanishesInALane) {
    GameObject* model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body");
    // The flip moves the model, while the figure is drawn on a child. The component reads the lane
    // position from the first and writes pose and scale to the second.
    body->transform()->SetParent(model->transform(), false);
    auto* figure = body->AddComponent<eng::SkinnedMeshRenderer>();
    auto* flip = model->AddComponent<tarvex::RunnerFlipPose>();
    flip->model = model->transform();
    flip->figure = figure;
    flip->laneOffset = 0.1f;
    // The tuck goes into poseOffset, apart from the pose the animator writes, so the two never
    // overwrite each other.
    figure->pose[static_cast<size_t>(Bone::legLeft)].x = 30.0f;  // the animator's stride
    struct Case {
        float y;     // the model's local y, world units
        float tuck;  // 0 none, 1 full
    };
    // The tuck follows a cosine that is one at mid-way and zero at the lane offset: y 0.05 is half
    // of 0.1, so cos 45 = 0.7071, and y -0.02 gives cos 18 = 0.9511. At 0.7071 the leg offset is
    // about -53 degrees. The last row returns to a lane to show that the offsets are cleared
    // again.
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

TEST_F(RunnerFlipPoseTest, TheFigureStretchesInTheAirSquashesOnLandingKeepsItsVolumeAndComesToRest) {
    GameObject* model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(model->transform(), false);
    // A rest scale other than one shows that stretch and squash multiply the figure's own scale
    // instead of replacing it.
    body->transform()->SetLocalScale(glm::vec3(0.2f));
    auto* figure = body->AddComponent<eng::SkinnedMeshRenderer>();
    auto* flip = model->AddComponent<tarvex::RunnerFlipPose>();
    flip->model = model->transform();
    flip->figure = figure;
    flip->laneOffset = 0.1f;
    // The first step is taken in a lane, so the component sees its rest state before the flip.
    // Standing there must not count as a landing: the counter below is one after the whole flip.
    model->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
    Step();
    EXPECT_EQ(body->transform()->localScale(), glm::vec3(0.2f)) << "at rest in a lane";
    // Across the lanes in nine frames, as a flip takes them.
    float tallest = 0.0f, lowest = 1.0f;
    for (int i = 1; i <= 9; ++i) {
        model->transform()->SetLocalPosition({0.0f, 0.1f - 0.2f * static_cast<float>(i) / 9.0f, 0.0f});
        Step();
        // Scale relative to rest, so 1 means unchanged. A taller figure must become thinner for
        // the product of the three to stay 1.
        const glm::vec3 k = body->transform()->localScale() / 0.2f;
        EXPECT_NEAR(k.x * k.y * k.z, 1.0f, 0.01f) << "volume kept, frame " << i;
        // The ninth frame already reaches the other lane at -0.1, so it is left out of the height
        // in the air.
        if (i < 9) tallest = std::max(tallest, k.y);
    }
    EXPECT_GT(tallest, 1.15f) << "stretched in the air";
    EXPECT_EQ(flip->landings(), 1);
    // A third of a second, enough for the squash to play out. The scale must then equal the rest
    // scale exactly, since a small remainder would build up over many flips.
    for (int i = 0; i < 20; ++i) {
        Step();
        const glm::vec3 k = body->transform()->localScale() / 0.2f;
        EXPECT_NEAR(k.x * k.y * k.z, 1.0f, 0.01f) << "volume kept on landing, frame " << i;
        lowest = std::min(lowest, k.y);
    }
    EXPECT_LT(lowest, 0.85f) << "squashed on landing";
    EXPECT_EQ(body->transform()->localScale(), glm::vec3(0.2f)) << "back at rest, exactly";
}

TEST_F(RunnerFlipPoseTest, AScaleTheAnimatorWritesIsTakenAsTheNewRestAndNeverCompounds) {
    GameObject* model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(model->transform(), false);
    auto* figure = body->AddComponent<eng::SkinnedMeshRenderer>();
    auto* flip = model->AddComponent<tarvex::RunnerFlipPose>();
    flip->model = model->transform();
    flip->figure = figure;
    // Zero is mid-way whatever the lane offset is, so the default offset can stay.
    model->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});  // mid-flip: stretched
    // Ten frames in one place would expose a stretch taken from its own result: a stretch of 0.2
    // would grow to 1.2 to the tenth power, about 6.2, instead of 1.2.
    for (int i = 0; i < 10; ++i) Step();
    const glm::vec3 held = body->transform()->localScale();
    EXPECT_NEAR(held.y, 1.0f + flip->stretch, 1e-4f) << "the stretch is applied once, not frame on frame";
    // The component has to tell this outside write from the scale it wrote itself. The new height
    // 2 becomes the rest, and the result is 2 times the stretch factor, with nothing left of the
    // earlier rest of 1.
    body->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});  // the animator writes this frame
    Step();
    EXPECT_NEAR(body->transform()->localScale().y, 2.0f * (1.0f + flip->stretch), 1e-4f);
}
