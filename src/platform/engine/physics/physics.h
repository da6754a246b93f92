// Physics queries: ray casts against the active colliders (triggers included), filtered by
// a layer mask (bit n = layer n); the layers whose colliders' contacts are looked for.
#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace eng {

class Collider;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   // world units
    glm::vec3 normal{0.0f};  // unit length
    float distance = 0.0f;   // world units from the ray's origin
    Transform* transform() const;
};

class Physics {
  public:
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = -1;

    // The first collider hit along direction (normalised here) from origin, within
    // maxDistance; a ray that starts inside a collider does not hit that collider.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);

    // The layer collision matrix of the current engine: contacts between colliders of layers
    // a and b (0 to 31, either order) are not looked for while ignored. Every pair of layers
    // meets until told otherwise; a scene may declare the pairs it ignores
    // ("ignoreLayerCollisions"). Ray casts are not affected.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace eng
