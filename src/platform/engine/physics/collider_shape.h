// World-space shape of a collider for one query: a sphere or an oriented box, with its
// world AABB. Exact overlap and ray tests between them (separating axes for two boxes).
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/physics/bounds.h"

namespace eng {

struct ColliderShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};                                 // world units
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit box axes in world space
    glm::vec3 half{0.0f};                                   // world units, box half extents
    float radius = 0.0f;                                    // sphere radius, world units
    Bounds aabb;

    void UpdateBounds();
};

// True when the two shapes overlap or touch.
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);
// Distance along the unit direction to the first surface point, when it lies in [0, maxDistance].
// A ray that starts inside a shape does not hit that shape.
bool RayShape(const glm::vec3& origin, const glm::vec3& dir, const ColliderShape& s, float maxDistance, float& distance,
              glm::vec3& normal);

}  // namespace eng
