// Axis-aligned box in world space: centre and full size (as colliders and renderers report it).
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct Bounds {
    glm::vec3 center{0.0f};  // units of its space (local for a mesh, world for a collider)
    glm::vec3 size{0.0f};    // full edge lengths, same units

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center), e = extents();
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    bool Intersects(const Bounds& o) const {
        const glm::vec3 d = glm::abs(o.center - center), e = extents() + o.extents();
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

}  // namespace eng
