/*
 * Decides whether two world-space shapes touch, and where a ray enters one, using only arithmetic
 * on the shapes passed in. Overlap tests dispatch on the two kinds, and anything involving a box
 * works in a box's own frame, where its faces are axis-aligned. That relies on box axes being unit
 * length and mutually perpendicular. The stored bounds are refreshed only by an explicit call
 * after the geometry changes.
 */
#include "platform/engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kEps = 1e-6f;

glm::vec3 ToLocal(const ColliderShape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

bool SphereSphere(const ColliderShape& a, const ColliderShape& b) {
    const glm::vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

// Clamping the centre to the box gives its nearest point. With half extents 1, local centre
// (3,0,0) and radius 2, that point is (1,0,0) and 4 <= 4 counts as touching. A centre inside the
// box clamps to itself, so the distance is zero.
bool SphereBox(const ColliderShape& s, const ColliderShape& box) {
    const glm::vec3 local = ToLocal(box, s.center);
    const glm::vec3 closest = glm::clamp(local, -box.half, box.half);
    const glm::vec3 d = local - closest;
    return glm::dot(d, d) <= s.radius * s.radius;
}

// Separating-axis test of two oriented boxes (the 15 axes of Gottschalk's OBB tree paper).
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // Nearly parallel edges have a cross product close to zero, where rounding alone could
            // report a separation. The padding enlarges the radii slightly to prevent that.
            absR[i][j] = std::fabs(r[i][j]) + kEps;
        }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The offset is already in a's frame, so r converts it to b's axis.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    // Axes a[i] x b[j]. They are not normalised, since both sides of the comparison scale by the
    // same length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tt) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

void ColliderShape::UpdateBounds() {
    if (kind == Kind::Sphere) {
        aabb = {center, glm::vec3(2.0f * radius)};
        return;
    }
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
    // Bounds takes full sizes, hence the doubling.
    aabb = {center, 2.0f * e};
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b);
    if (a.kind == K::Sphere) return SphereBox(a, b);
    if (b.kind == K::Sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

bool RayShape(const glm::vec3& origin, const glm::vec3& dir, const ColliderShape& s, float maxDistance, float& distance,
              glm::vec3& normal) {
    if (s.kind == ColliderShape::Kind::Sphere) {
        const glm::vec3 m = origin - s.center;
        const float c = glm::dot(m, m) - s.radius * s.radius;
        if (c < 0.0f) return false;  // starts inside
        // The quadratic has no leading coefficient because dir is unit length. From 5 units away,
        // head on at radius 1: b = -5, c = 24, disc = 1, t = 4.
        const float b = glm::dot(m, dir);
        if (b > 0.0f) return false;  // outside and pointing away
        const float disc = b * b - c;
        if (disc < 0.0f) return false;
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        // Rounding near the surface can make t slightly negative.
        distance = std::max(t, 0.0f);
        normal = glm::normalize(origin + dir * distance - s.center);
        return true;
    }
    // Slabs in the box's own frame.
    const glm::vec3 o = ToLocal(s, origin);
    const glm::vec3 d{glm::dot(dir, s.axis[0]), glm::dot(dir, s.axis[1]), glm::dot(dir, s.axis[2])};
    if (std::fabs(o.x) <= s.half.x && std::fabs(o.y) <= s.half.y && std::fabs(o.z) <= s.half.z) return false;
    float tmin = 0.0f, tmax = maxDistance;
    int hitAxis = -1;
    float hitSign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces, so it must already lie between
        // them; this also avoids dividing by nearly zero.
        if (std::fabs(d[i]) < kEps) {
            if (std::fabs(o[i]) > s.half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-s.half[i] - o[i]) * inv;
        float t2 = (s.half[i] - o[i]) * inv;
        float sign = -1.0f;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The latest entry among the slabs is the hit, and its face supplies the normal.
        if (t1 > tmin) {
            tmin = t1;
            hitAxis = i;
            hitSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // Without an entry face there is no axis to index for the normal.
    if (hitAxis < 0) return false;
    distance = tmin;
    normal = s.axis[hitAxis] * hitSign;
    return true;
}

}  // namespace eng
