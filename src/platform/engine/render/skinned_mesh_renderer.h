// Skinned mesh renderer: the character's renderer; a skin swaps its mesh and material list.
#pragma once

#include "platform/engine/field_codec.h"
#include "platform/engine/render/renderer.h"

namespace eng {

class SkinnedMeshRenderer : public Renderer {
  public:
    MeshPtr sharedMesh;

    MeshPtr drawnMesh() const override { return sharedMesh; }

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace eng
