#include "platform/engine/render/skinned_mesh_renderer.h"

#include "platform/engine/render/render_codecs.h"

namespace eng {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("mesh", &SkinnedMeshRenderer::sharedMesh).Field("materials", &SkinnedMeshRenderer::slots_);
}

}  // namespace eng
