/*
 * Turns a node-local sphere into the world-space shape, whose bounds are updated last because they
 * depend on the centre and radius.
 */
#include "platform/engine/physics/sphere_collider.h"

#include <algorithm>

#include "platform/engine/transform.h"

namespace eng {

ColliderShape SphereCollider::WorldShape() const {
    const Pose p = WorldPose();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = p.position + p.rotation * (p.scale * center);
    const glm::vec3 a = glm::abs(p.scale);
    // Scale (1, -3, 2) turns radius 0.5 into 1.5.
    s.radius = std::abs(radius) * std::max({a.x, a.y, a.z});
    s.UpdateBounds();
    return s;
}

}  // namespace eng
