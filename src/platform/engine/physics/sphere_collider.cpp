#include "platform/engine/physics/sphere_collider.h"

#include <algorithm>

#include "platform/engine/transform.h"

namespace eng {

ColliderShape SphereCollider::WorldShape() const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    const float sx = glm::length(glm::vec3(m[0])), sy = glm::length(glm::vec3(m[1])),
                sz = glm::length(glm::vec3(m[2]));
    s.radius = std::abs(radius) * std::max({sx, sy, sz});
    s.UpdateBounds();
    return s;
}

}  // namespace eng
