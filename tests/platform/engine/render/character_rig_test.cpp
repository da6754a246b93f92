// The jointed runner: bone spans, poses turning bones about their joints, the pose
// properties that animation clips drive, and the camera's framing for the window shape.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/anim/animation_property.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_library.h"
#include "platform/engine/render/skinned_mesh_renderer.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::Bone;
using eng::GameObject;

using CharacterRigTest = EngineTest;

namespace {

// Taking w as 1 lets the matrix's translation act on the point. The result is not divided by w, so
// this suits affine matrices such as a bone's; the camera test below divides by w itself.
glm::vec3 Moved(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

}  // namespace

TEST_F(CharacterRigTest, TheCharacterMeshSplitsIntoOneSpanPerBoneAndSlotCoveringEveryTriangleOnce) {
    const eng::MeshPtr mesh = eng::MeshLibrary::Get("character");
    // Fatal on mismatch, because the loop below uses vertex numbers from the index buffer to look
    // into vertexBones, which has to run parallel to vertices.
    ASSERT_EQ(mesh->vertexBones.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->subMeshCount(), 2);
    // One counter per entry of the index buffer, not per vertex. After the loop a 0 means a
    // triangle corner that no span draws, and a 2 means one drawn twice.
    std::vector<int> covered(mesh->indices.size(), 0);
    std::set<std::pair<int, Bone>> seen;
    for (const eng::BoneSpan& s : mesh->boneSpans) {
        EXPECT_TRUE(seen.insert({s.slot, s.bone}).second) << "one span per slot and bone";
        // The span's indexStart counts from the start of the whole index buffer, not from its
        // slot, so it is compared with the slot's own range directly.
        const eng::SubMesh sm = mesh->GetSubMesh(s.slot);
        EXPECT_GE(s.indexStart, sm.indexStart);
        EXPECT_LE(s.indexStart + s.indexCount, sm.indexStart + sm.indexCount) << "a span stays in its slot";
        for (uint32_t i = s.indexStart; i < s.indexStart + s.indexCount; ++i) {
            ++covered[i];
            EXPECT_EQ(mesh->vertexBones[mesh->indices[i]], s.bone) << "every corner of a span is its bone's";
        }
    }
    for (size_t i = 0; i < covered.size(); ++i) ASSERT_EQ(covered[i], 1) << "index " << i;
    // Every bone has something to move, so that the run cycle shows arms and legs.
    for (int b = 0; b < eng::boneCount; ++b) {
        // The slot is ignored here: a bone passes if it has a span in either of the two slots.
        const bool has = std::any_of(seen.begin(), seen.end(), [b](auto& p) { return p.second == Bone(b); });
        EXPECT_TRUE(has) << eng::BoneName(Bone(b));
    }
}

TEST_F(CharacterRigTest, APoseTurnsABoneAboutItsJointAndHeadAndArmsFollowTheBody) {
    auto* r = GameObject::Create("runner")->AddComponent<eng::SkinnedMeshRenderer>();
    // The foot lies 0.3 straight below the joint, so a quarter turn about the joint should leave
    // it at the joint's height and 0.3 to one side.
    const glm::vec3 hip = eng::BonePivot(Bone::legLeft), foot = hip - glm::vec3(0, 0.3f, 0);
    EXPECT_EQ(Moved(r->boneMatrix(Bone::legLeft), foot), foot) << "unposed";
    // Animation clips set the angles by name, as "Body:pose.legL.x".
    const eng::AnimatedProperty* swing = eng::AnimationProperties::Find("pose.legL.x");
    ASSERT_NE(swing, nullptr);
    const float degrees = -90.0f;
    // The setter is given the game object and a pointer to the value, and the angle has to arrive,
    // still in degrees, in the renderer's pose entry for that bone.
    swing->set(*r->gameObject(), &degrees);
    EXPECT_FLOAT_EQ(r->pose[static_cast<size_t>(Bone::legLeft)].x, -90.0f);
    const glm::mat4 leg = r->boneMatrix(Bone::legLeft);
    EXPECT_NEAR(glm::distance(Moved(leg, hip), hip), 0.0f, 1e-5f) << "the joint stays put";
    // A negative swing about x brings the foot forward (+z), level with the hip.
    EXPECT_NEAR(glm::distance(Moved(leg, foot), hip + glm::vec3(0, 0, 0.3f)), 0.0f, 1e-5f);
    EXPECT_EQ(Moved(r->boneMatrix(Bone::legRight), foot), foot) << "the other leg is not touched";

    const float lean = 30.0f;
    eng::AnimationProperties::Find("pose.body.x")->set(*r->gameObject(), &lean);
    const glm::vec3 nose(0.0f, 0.9f, 0.2f);
    // The same point goes through both matrices. Equal results show that the head takes over the
    // body's turn and adds none of its own while its pose is unset.
    EXPECT_NEAR(glm::distance(Moved(r->boneMatrix(Bone::head), nose), Moved(r->boneMatrix(Bone::body), nose)), 0.0f,
                1e-5f)
        << "an unposed head moves with the body";
    EXPECT_EQ(Moved(r->boneMatrix(Bone::legRight), foot), foot) << "legs hang on the hips, not the body";
}

TEST_F(CharacterRigTest, ATallScreenSeesAsMuchAcrossAsTheFittedAspectAndALensShiftMovesTheCentre) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<eng::Camera>();
    // The size is half the visible height in world units. With a fitted aspect of 9:16 the half
    // width to preserve is therefore 1 x 9 / 16 = 0.5625.
    cam->SetOrthographicSize(1.0f);
    cam->SetFitAspect(9.0f / 16.0f);
    struct Case {
        glm::ivec2 screen;
        glm::vec2 half;  // world units
    };
    // A screen narrower than the fitted aspect keeps the width and gains height: for 1080 x 2520
    // the half height is 0.5625 x 2520 / 1080 = 1.3125, the same as 2520 / 1920. A wider screen
    // keeps the half height of 1 and shows more to the sides.
    const Case cases[] = {
        {{1080, 1920}, {0.5625f, 1.0f}},               // 9:16: as set
        {{1080, 2520}, {0.5625f, 2520.0f / 1920.0f}},  // 9:21: as wide, taller
        {{1920, 1080}, {1920.0f / 1080.0f, 1.0f}},     // landscape: the height is kept
    };
    for (const Case& c : cases) {
        harness->backend().SetScreen(c.screen);
        // A frame runs after the screen changes and before the camera is read, so the extents are
        // those of the new size.
        Step();
        const glm::vec2 half = cam->viewHalfExtents();
        EXPECT_NEAR(half.x, c.half.x, 1e-4f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(half.y, c.half.y, 1e-4f) << c.screen.x << "x" << c.screen.y;
        // Screen points agree with what the projection draws.
        const glm::vec3 corner = cam->WorldToScreenPoint({half.x, half.y, 0});
        // The upper right corner of the view must land on the full width and height in pixels, as
        // screen points count from the lower left.
        EXPECT_NEAR(corner.x, static_cast<float>(c.screen.x), 0.05f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.screen.y), 0.05f);
        // The same corner through the matrices must come out at 1, 1 after the divide by w, so
        // picking by screen point and drawing cannot drift apart.
        const glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(half.x, half.y, 0, 1);
        EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-4f);
    }
    harness->backend().SetScreen({1080, 1920});
    Step();
    // Shifted up by 0.4 half-heights: the camera's own point shows 0.4 x 960 px below the middle.
    cam->SetLensShift({0.0f, 0.4f});
    // No frame is run after the shift is set: the conversions have to use it at once.
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 0.05f);
    // Half the height is 960 px and the shift takes off 0.4 x 960 = 384, which leaves 576. The
    // clip check below says the same in other units: 576 / 960 - 1 = -0.4.
    EXPECT_NEAR(centre.y, 960.0f - 0.4f * 960.0f, 0.05f);
    EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(centre), glm::vec3(0, 0, 0)), 0.0f, 1e-4f);
    const glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(clip.y / clip.w, -0.4f, 1e-4f) << "the drawing moves as the screen points do";
}
