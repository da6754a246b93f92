/*
 * Keeps two parallel arrays, the material slots and the owned_ flags. Setters store materials as
 * shared and clear the flags of the slots they set; material() and materials() go through
 * Instance, which copies a slot on first access, so later edits touch this renderer alone.
 * Enabling joins the render system, and disabling or destruction leaves it.
 */
#include "platform/engine/render/renderer.h"

#include <algorithm>

#include "platform/engine/engine_context.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/transform.h"

namespace eng {

Renderer::~Renderer() { membership_.Leave(this); }

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
    slots_.items = std::move(list);
    owned_.assign(slots_.items.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (slots_.items.empty()) {
        slots_.items.push_back(std::move(m));
        owned_.assign(1, false);
        return;
    }
    slots_.items[0] = std::move(m);
    owned_.resize(slots_.items.size(), false);
    owned_[0] = false;
}

void Renderer::Instance(size_t slot) {
    // Slots may have been filled without touching owned_, as a content field bound to slots_ does.
    owned_.resize(slots_.items.size(), false);
    if (owned_[slot]) return;
    const MaterialPtr& shared = slots_.items[slot];
    auto copy = std::make_shared<Material>(shared ? *shared : Material{});
    copy->name += " (Instance)";
    slots_.items[slot] = std::move(copy);
    owned_[slot] = true;
}

Material* Renderer::material() {
    if (slots_.items.empty()) {
        slots_.items.push_back(nullptr);
        owned_.assign(1, false);
    }
    Instance(0);
    return slots_.items[0].get();
}

const std::vector<MaterialPtr>& Renderer::materials() {
    for (size_t i = 0; i < slots_.items.size(); ++i) Instance(i);
    return slots_.items;
}

Bounds Renderer::bounds() const {
    const MeshPtr mesh = drawnMesh();
    const glm::mat4 m = transform()->localToWorldMatrix();
    if (!mesh) return {glm::vec3(m[3]), glm::vec3(0.0f)};
    const Bounds& b = mesh->bounds;
    glm::vec3 e(0.0f);
    // Sums the absolute matrix columns scaled by the extents: turned 90 degrees about z, extents
    // (1, 2, 3) become (2, 1, 3), a size of (4, 2, 6).
    for (int i = 0; i < 3; ++i) e += glm::abs(glm::vec3(m[i])) * b.extents()[i];
    return {glm::vec3(m * glm::vec4(b.center, 1.0f)), 2.0f * e};
}

void Renderer::OnEnable() { membership_.Join(this); }

void Renderer::OnDisable() { membership_.Leave(this); }

}  // namespace eng
