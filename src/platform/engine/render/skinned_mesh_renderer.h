// Skinned mesh renderer: the character's renderer; a skin swaps its mesh and material list.
// A jointed mesh (Mesh::boneSpans) is drawn with each bone turned by its pose angles about
// its pivot; the animator sets them through the properties "pose.<bone>.x|y|z" (degrees,
// bones named as BoneName gives them), and the pose survives a change of mesh.
#pragma once

#include <array>

#include "platform/engine/field_codec.h"
#include "platform/engine/render/renderer.h"

namespace eng {

class SkinnedMeshRenderer : public Renderer {
  public:
    MeshPtr sharedMesh;

    std::array<glm::vec3, boneCount> pose{};  // Euler degrees of each bone about its pivot, by Bone
    // Added to pose when drawn: a second layer that game code sets without fighting the animator.
    std::array<glm::vec3, boneCount> poseOffset{};  // Euler degrees, by Bone

    MeshPtr drawnMesh() const override { return sharedMesh; }
    glm::mat4 boneMatrix(Bone b) const override;

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace eng
