// Sphere collider: centre in the node's local space, radius scaled by the largest axis of
// the node's lossy scale.
#pragma once

#include "platform/engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.0f};  // local units
    float radius = 0.5f;     // local units

    ColliderShape WorldShape() const override;

    static void Describe(TypeBuilder<SphereCollider>& t) {
        t.Field("isTrigger", &SphereCollider::isTrigger)
            .Field("center", &SphereCollider::center)
            .Field("radius", &SphereCollider::radius, [](float r, const LinkContext& c) {
                if (r < 0.0f) c.Fail("a radius of 0 or more");
            });
    }

  protected:
    ShapeFields LocalShapeFields() const override { return {center.x, center.y, center.z, radius, 0.0f, 0.0f}; }
};

}  // namespace eng
