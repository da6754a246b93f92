// RunnerLook: what lifts the runner off the track. Two companions of the runner's figure,
// made on the first frame and kept in step with it every frame (mesh, pose, shown or hidden):
//   Outline  the figure's mesh grown along its normals by `outlineWidth`, in one dark colour,
//            drawn `outlineDepth` behind it, so a thin rim frames the silhouette;
//   Face     the eye parts of the skin (its slots 2 and 3) in the eyes' own materials, a hair
//            in front of the figure (the figure itself has only its skin's two materials).
// SetFlash lights the outline up (an impact). Purely visual.
// Depends on eng (renderers, meshes) and the skin mesh builder's face slots.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RunnerLook : public eng::Component {
  public:
    eng::Ref<eng::SkinnedMeshRenderer> figure;  // the runner's skinned figure
    eng::Color outlineColor{0.08f, 0.07f, 0.16f, 1.0f};
    float outlineWidth = 0.035f;  // runner units the outline stands out of the figure
    float outlineDepth = 0.07f;   // world units behind the figure (away from the camera)

    static void Describe(eng::TypeBuilder<RunnerLook>& t);

    // On the first frame: makes the two companions.
    void Start() override;
    // Every frame, after the figure's pose is set (LateUpdate of the components before it).
    void LateUpdate() override;
    // 0 = the outline's own colour, 1 = white.
    void SetFlash(float amount);

    // The mesh grown by `width` along its normals, bones and slots kept.
    static eng::Mesh Grown(const eng::Mesh& mesh, float width);
    // Only the face slots of the mesh, grown by `lift` (so it lies over the same parts).
    static eng::Mesh FaceOf(const eng::Mesh& mesh, float lift);

    eng::SkinnedMeshRenderer* outline() const { return outline_.Get(); }
    eng::SkinnedMeshRenderer* face() const { return face_.Get(); }

  private:
    void Follow(eng::SkinnedMeshRenderer* companion) const;
    eng::Ref<eng::SkinnedMeshRenderer> outline_;
    eng::Ref<eng::SkinnedMeshRenderer> face_;
    eng::MeshPtr source_;  // the figure's mesh the companions were made from
    eng::MaterialPtr outlineMaterial_;
};

}  // namespace tarvex
