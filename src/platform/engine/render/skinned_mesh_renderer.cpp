/*
 * Exposes the mesh, material slots and shadow flag as content fields and computes each bone's
 * matrix from its two pose layers, which are added as angles.
 */
#include "platform/engine/render/skinned_mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/render_codecs.h"
#include "platform/engine/transform.h"

namespace eng {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("materials", &SkinnedMeshRenderer::slots_)
        .Field("castShadows", &SkinnedMeshRenderer::castShadows);
}

glm::mat4 SkinnedMeshRenderer::boneMatrix(Bone b) const {
    auto own = [this](Bone bone) {
        const glm::vec3 angles = pose[static_cast<size_t>(bone)] + poseOffset[static_cast<size_t>(bone)];
        if (angles == glm::vec3(0.0f)) return glm::mat4(1.0f);
        const glm::vec3 pivot = BonePivot(bone);
        // Read right to left: move the pivot to the origin, turn, move it back.
        return glm::translate(glm::mat4(1.0f), pivot) * glm::mat4_cast(EulerToQuat(angles)) *
               glm::translate(glm::mat4(1.0f), -pivot);
    };
    // Head and arms hang on the body; the legs on the hips, which stay put.
    const bool onBody = b == Bone::head || b == Bone::armLeft || b == Bone::armRight;
    // The bone's own turn is applied first, then the body's, so a raised arm follows a leaning
    // body.
    return onBody ? own(Bone::body) * own(b) : own(b);
}

}  // namespace eng
