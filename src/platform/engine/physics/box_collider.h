// Box collider: an oriented box with centre and size in the node's local space; it turns
// with the node and stretches with its lossy scale.
#pragma once

#include "platform/engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.0f};  // local units
    glm::vec3 size{1.0f};    // local units, full edge lengths

    ColliderShape WorldShape() const override;

    static void Describe(TypeBuilder<BoxCollider>& t) {
        t.Field("isTrigger", &BoxCollider::isTrigger)
            .Field("center", &BoxCollider::center)
            .Field("size", &BoxCollider::size, [](const glm::vec3& s, const LinkContext& c) {
                if (s.x < 0.0f || s.y < 0.0f || s.z < 0.0f) c.Fail("edge lengths of 0 or more");
            });
    }

  protected:
    ShapeFields LocalShapeFields() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
};

}  // namespace eng
