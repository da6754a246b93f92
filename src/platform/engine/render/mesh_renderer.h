// Mesh renderer: draws one mesh with its material slots (one slot per sub-mesh).
#pragma once

#include "platform/engine/field_codec.h"
#include "platform/engine/render/renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
  public:
    MeshPtr mesh;

    MeshPtr drawnMesh() const override { return mesh; }

    static void Describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace eng
