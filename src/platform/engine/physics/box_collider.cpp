#include "platform/engine/physics/box_collider.h"

#include "platform/engine/transform.h"

namespace eng {

ColliderShape BoxCollider::WorldShape() const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 col(m[i]);
        const float len = glm::length(col);
        s.axis[i] = len > 0.0f ? col / len : glm::vec3(i == 0, i == 1, i == 2);
        s.half[i] = 0.5f * std::abs(size[i]) * len;
    }
    s.UpdateBounds();
    return s;
}

}  // namespace eng
