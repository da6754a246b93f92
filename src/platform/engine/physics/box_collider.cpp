/*
 * Turns the local box into a world centre, axes and half lengths.
 */
#include "platform/engine/physics/box_collider.h"

#include "platform/engine/transform.h"

namespace eng {

ColliderShape BoxCollider::WorldShape() const {
    const Pose p = WorldPose();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = p.position + p.rotation * (p.scale * center);
    const glm::mat3 r = glm::mat3_cast(p.rotation);
    for (int i = 0; i < 3; ++i) {
        s.axis[i] = r[i];
        // A negative scale still gives a positive half length: size 2 at scale -3 gives 3.
        s.half[i] = 0.5f * std::abs(size[i] * p.scale[i]);
    }
    s.UpdateBounds();
    return s;
}

}  // namespace eng
