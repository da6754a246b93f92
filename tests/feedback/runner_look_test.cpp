// The runner's outline and face in the real game scene: made once, behind and over the
// figure, in step with its skin, its pose and its blinking.
#include "feedback/runner_look.h"

#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "economy/skin_manager.h"
#include "economy/skin_mesh_builder.h"

using namespace tarvex;
using testing_support::CoreTest;

using RunnerLookTest = CoreTest;

TEST_F(RunnerLookTest, TheOutlineSitsBehindTheFigureAndTheFaceOverItInStepWithTheSkinAndPose) {
    BootToLevel(1);
    auto* look = Find<RunnerLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->outline() && look->face());
    eng::SkinnedMeshRenderer* figure = look->figure.Get();
    const eng::MeshPtr worn = figure->sharedMesh;
    ASSERT_TRUE(worn);
    // Outline: grown, one dark colour, further from the camera (which looks along +z).
    ASSERT_TRUE(look->outline()->sharedMesh);
    EXPECT_GT(look->outline()->sharedMesh->bounds.size.y, worn->bounds.size.y);
    EXPECT_GT(look->outline()->transform()->position().z, figure->transform()->position().z + 0.03f);
    ASSERT_EQ(look->outline()->sharedMaterials().size(), 1u);
    EXPECT_EQ(look->outline()->sharedMaterials()[0]->color, look->outlineColor);
    // Face: the eyes' triangles only, in the eyes' own materials.
    const eng::Mesh& face = *look->face()->sharedMesh;
    EXPECT_EQ(face.GetSubMesh(0).indexCount, worn->GetSubMesh(SkinMeshBuilder::eyeSlot).indexCount);
    EXPECT_EQ(face.GetSubMesh(1).indexCount, worn->GetSubMesh(SkinMeshBuilder::shineSlot).indexCount);
    EXPECT_EQ(look->face()->sharedMaterials(), SkinMeshBuilder::FaceMaterials());

    // Another skin on the runner: both follow it; so do the pose and a blink.
    const SkinData& other = SkinManager::Instance->listSkinData.at(5);
    SkinManager::Instance->ApplyCharacterSkin(player()->transform(), other.skin);
    figure->poseOffset[static_cast<size_t>(eng::Bone::armLeft)].x = 42.0f;
    figure->SetEnabled(false);
    Step();
    EXPECT_EQ(look->face()->sharedMesh->GetSubMesh(0).indexCount,
              other.skin.mesh->GetSubMesh(SkinMeshBuilder::eyeSlot).indexCount);
    EXPECT_GT(look->outline()->sharedMesh->bounds.size.y, other.skin.mesh->bounds.size.y);
    EXPECT_EQ(look->outline()->poseOffset, figure->poseOffset);
    EXPECT_EQ(look->face()->pose, figure->pose);
    EXPECT_FALSE(look->outline()->enabled()) << "blinks with the figure";
    EXPECT_FALSE(look->face()->enabled());
    figure->SetEnabled(true);
    Step();
    EXPECT_TRUE(look->outline()->enabled());
}

TEST(RunnerLookMesh, GrowingMovesEveryPointOutAlongItsNormalAndKeepsTheBones) {
    eng::Mesh m = eng::Mesh::MakeSphere(0.5f, 8, 6);
    m.vertexBones.assign(m.vertices.size(), eng::Bone::head);
    const eng::Mesh g = RunnerLook::Grown(m, 0.1f);
    ASSERT_EQ(g.vertices.size(), m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_NEAR(glm::length(g.vertices[i]), 0.6f, 1e-4f);
    EXPECT_EQ(g.vertexBones, m.vertexBones);
    EXPECT_EQ(g.indices, m.indices);
}
