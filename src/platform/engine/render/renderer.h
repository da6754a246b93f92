// Renderer: base of the mesh renderers. Holds the material slots; drawn while it is
// active-and-enabled (switching `enabled` off and on makes an object blink).
//   sharedMaterials()  the slots as assigned (shared with other renderers)
//   material()         slot 0 as this renderer's own copy, made on first access
//   materials()        every slot as this renderer's own copy
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/physics/bounds.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/system_membership.h"

namespace eng {

class RenderSystem;

// Authored material slots: one inline material or a list of them.
struct MaterialList {
    std::vector<MaterialPtr> items;
};

class Renderer : public Component {
  public:
    ~Renderer() override;

    const std::vector<MaterialPtr>& sharedMaterials() const { return slots_.items; }
    void SetSharedMaterials(std::vector<MaterialPtr> list);
    MaterialPtr sharedMaterial() const { return slots_.items.empty() ? nullptr : slots_.items[0]; }
    void SetSharedMaterial(MaterialPtr m);

    Material* material();
    const std::vector<MaterialPtr>& materials();
    // Assigns the list as it is (the renderer then uses these materials, like sharedMaterials).
    void SetMaterials(std::vector<MaterialPtr> list) { SetSharedMaterials(std::move(list)); }

    virtual MeshPtr drawnMesh() const = 0;
    // Bone b's matrix in mesh space, for a jointed mesh (identity unless posed).
    virtual glm::mat4 boneMatrix(Bone /*b*/) const { return glm::mat4(1.0f); }

    bool castShadows = false;  // a soft shadow is drawn beneath it, so it reads as lifted off the ground
    // World axis-aligned box of the drawn mesh.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    MaterialList slots_;

  private:
    void Instance(size_t slot);
    std::vector<bool> owned_;  // slot already holds this renderer's own copy
    SystemMembership<RenderSystem> membership_;
};

}  // namespace eng
