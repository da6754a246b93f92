// Collider: base of the trigger shapes that follow their node's world pose and lossy scale.
// Active-and-enabled colliders take part in contact detection after every physics step
// and in ray casts; the object's tag and layer are the collider's.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/physics/bounds.h"
#include "platform/engine/physics/collider_shape.h"

namespace eng {

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    // World axis-aligned bounding box of the shape as it is now.
    Bounds bounds() const { return WorldShape().aabb; }
    // The shape in world space as it is now.
    virtual ColliderShape WorldShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // World pose of the node: position, rotation and lossy scale, composed up the parents
    // (cheaper than full matrices; skew from rotated non-uniform parents is dropped).
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    Pose WorldPose() const;

private:
    bool registered_ = false;
};

}  // namespace eng
