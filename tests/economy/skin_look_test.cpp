// Every shipped skin is one build style: made of parts (the classic one too), with rounded
// boxes, a pair of eyes with their shine on the front of the head, and the same head growth.
#include <gtest/gtest.h>

#include <set>

#include "build_config.h"
#include "economy/skin_catalogue.h"
#include "economy/skin_mesh_builder.h"
#include "support/engine_fixture.h"

using namespace tarvex;

namespace {

// Wrapping the macro in std::string lets + join the two pieces, which it cannot do with two string
// literals.
const std::string shippedCatalogue = std::string(TARVEX_CONTENT_DIR) + "/skins.json";

using SkinLookTest = testing_support::EngineTest;

// The triangles of one slot: their corners' centre, their bones and the sides they reach.
struct SlotParts {
    size_t triangles = 0;
    std::set<eng::Bone> bones;
    // The box starts inside out, so the first corner sets both ends. A slot without spans keeps lo
    // above hi.
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

// Walks the bone spans of one slot and grows the box over the vertices their indices name. A
// vertex shared by several triangles is visited again, which changes neither minimum nor maximum.
SlotParts PartsOf(const eng::Mesh& m, int slot) {
    SlotParts out;
    for (const eng::BoneSpan& s : m.boneSpans) {
        if (s.slot != slot) continue;
        out.bones.insert(s.bone);
        out.triangles += s.indexCount / 3;
        for (uint32_t i = s.indexStart; i < s.indexStart + s.indexCount; ++i) {
            out.lo = glm::min(out.lo, m.vertices[m.indices[i]]);
            out.hi = glm::max(out.hi, m.vertices[m.indices[i]]);
        }
    }
    return out;
}

}  // namespace

TEST_F(SkinLookTest, EverySkinIsBuiltFromPartsWithAPairOfEyesAndTheirShineOnTheFrontOfItsHead) {
    const std::vector<SkinData> skins = SkinCatalogue::Load(shippedCatalogue);
    // The count is exact, so adding or removing a catalogue entry means changing it here too.
    ASSERT_EQ(skins.size(), 14u);
    for (const SkinData& s : skins) {
        SCOPED_TRACE(s.id);
        const eng::Mesh& m = *s.skin.mesh;
        EXPECT_EQ(m.name, "skin-" + s.id) << "built from parts, not a library mesh";
        ASSERT_EQ(m.subMeshCount(), 4);
        // The head: the head bone's parts of the skin's own two slots.
        glm::vec3 headLo(1e9f), headHi(-1e9f);
        // PartsOf would mix in the body, since it filters by slot alone, so the head's box is
        // gathered here by slot and bone.
        for (int slot : {0, 1}) {
            for (const eng::BoneSpan& sp : m.boneSpans)
                if (sp.slot == slot && sp.bone == eng::Bone::head)
                    for (uint32_t i = sp.indexStart; i < sp.indexStart + sp.indexCount; ++i) {
                        headLo = glm::min(headLo, m.vertices[m.indices[i]]);
                        headHi = glm::max(headHi, m.vertices[m.indices[i]]);
                    }
        }
        // Without a head span the limits stay at 1e9 and -1e9, and this stops the test before the
        // eyes are compared with them.
        ASSERT_LT(headLo.y, headHi.y) << "a head";
        for (int slot : {SkinMeshBuilder::eyeSlot, SkinMeshBuilder::shineSlot}) {
            SCOPED_TRACE(slot);
            const SlotParts eyes = PartsOf(m, slot);
            ASSERT_GT(eyes.triangles, 0u);
            EXPECT_EQ(eyes.bones, std::set<eng::Bone>{eng::Bone::head}) << "they move with the head";
            // Right is negative x and front is positive z. A pair shows as one box that reaches
            // past 0.02 on both sides, and lo.z above 0 puts all its corners in front.
            EXPECT_LT(eyes.lo.x, -0.02f) << "one on the right";
            EXPECT_GT(eyes.hi.x, 0.02f) << "one on the left";
            EXPECT_GT(eyes.lo.z, 0.0f) << "on the front";
            EXPECT_GT(eyes.lo.y, headLo.y) << "within the head's height";
            EXPECT_LT(eyes.hi.y, headHi.y);
        }
    }
}

TEST_F(SkinLookTest, ABoxHasRoundedEdgesAndKeepsItsSize) {
    const eng::ContentDocument doc =
        eng::ContentDocument::Parse(R"([{"shape": "box", "size": [0.2, 0.4, 0.1], "at": [0, 0.3, 0]}])", "test.json");
    const eng::MeshPtr m = SkinMeshBuilder::Build(doc.Root(), "box", "test.json", "box");
    ASSERT_FALSE(m->vertices.empty());
    // Rounding has to cut into the box, not grow it, so the bounds still equal the authored size.
    EXPECT_NEAR(m->bounds.size.x, 0.2f, 1e-5f);
    EXPECT_NEAR(m->bounds.size.y, 0.4f, 1e-5f);
    EXPECT_NEAR(m->bounds.size.z, 0.1f, 1e-5f);
    // No point reaches a sharp corner: the corner region is cut by the rounding.
    const glm::vec3 half(0.1f, 0.2f, 0.05f), centre(0.0f, 0.3f, 0.0f);
    float nearest = 1e9f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                // For the signs +, +, + this is (0.1, 0.5, 0.05): the centre height 0.3 plus the
                // half height 0.2.
                const glm::vec3 corner = centre + glm::vec3(sx, sy, sz) * half;
                for (const glm::vec3& v : m->vertices) nearest = std::min(nearest, glm::distance(v, corner));
            }
    EXPECT_GT(nearest, 0.005f) << "a sharp corner is left";
    for (size_t i = 0; i < m->normals.size(); ++i) EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
}

TEST_F(SkinLookTest, TheEyesHaveTheirOwnDarkAndShineForEverySkin) {
    const auto face = SkinMeshBuilder::FaceMaterials();
    ASSERT_EQ(face.size(), 2u);
    // The sum of three channels below 0.6 means an average below 0.2.
    EXPECT_LT(face[0]->color.r + face[0]->color.g + face[0]->color.b, 0.6f) << "dark eyes";
    EXPECT_EQ(face[1]->color, eng::Color::White());
    // This compares pointers, so a second call has to hand out the same material object, not an
    // equal copy.
    EXPECT_EQ(SkinMeshBuilder::FaceMaterials()[0], face[0]) << "one pair, shared";
}
