/*
 * Binds the content names of a mesh renderer's settings to members, "materials" being the
 * inherited slots_.
 */
#include "platform/engine/render/mesh_renderer.h"

#include "platform/engine/render/render_codecs.h"

namespace eng {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::slots_)
        .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace eng
