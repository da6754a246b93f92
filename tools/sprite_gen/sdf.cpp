/*
 * Builds shapes as closures that return a signed distance for a point. The basic shapes measure it
 * directly, while the combining functions wrap other shapes and either merge their results or move
 * the point before asking. Each closure holds its own copies of its inputs, so shapes can be built
 * from temporaries and nested freely. The per-point work happens when the finished shape is
 * called.
 */
#include "sdf.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace tarvex::spritegen::sdf {

namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

Shape Circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
    return [=](glm::vec2 p) {
        // q is measured from the corner of a core box, smaller by the rounding. With half size 34
        // x 60 and corner 12, a point 34 to the right has q = (12, -48), so the result is 12 + 0 -
        // 12 = 0, on the edge.
        const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Shape Segment(glm::vec2 a, glm::vec2 b, float halfThickness) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a;
        const glm::vec2 ba = b - a;
        const float len2 = glm::dot(ba, ba);
        // The clamp keeps the nearest point between the ends, which makes the caps round. Equal
        // ends give 0, and the stroke becomes a circle.
        const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - halfThickness;
    };
}

// Needs at least one corner, and no two neighbouring corners may coincide, as the edge length is a
// divisor. Squared distances are compared, which saves a root for each edge.
Shape Polygon(std::vector<glm::vec2> v) {
    return [v = std::move(v)](glm::vec2 p) {
        // Distance to the nearest edge, signed by the even-odd crossing rule.
        float d = glm::dot(p - v[0], p - v[0]);
        float sign = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i];
            const glm::vec2 w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y;
            const bool c2 = p.y < v[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            // Flips the sign for each edge crossed on one side of the point, whichever way the
            // edge runs. One end counts and the other does not, so a corner shared by two edges is
            // not counted twice.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Starts straight up, as y grows downwards, and alternates outer and inner corners: five
        // points give a step of 36 degrees.
        const float angle = Radians(-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points));
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Polygon(std::move(corners));
}

Shape Arc(glm::vec2 centre, float radius, float midAngle, float halfAngle, float halfThickness) {
    const float mid = Radians(midAngle);
    const float half = Radians(halfAngle);
    const glm::vec2 endA = centre + radius * glm::vec2(std::cos(mid - half), std::sin(mid - half));
    const glm::vec2 endB = centre + radius * glm::vec2(std::cos(mid + half), std::sin(mid + half));
    return [=](glm::vec2 p) {
        const glm::vec2 q = p - centre;
        float off = std::atan2(q.y, q.x) - mid;
        // Wraps the difference into half a turn either way, so an arc may cross the left side:
        // -170 degrees against a middle of 170 is -340, which becomes 20.
        off = std::remainder(off, 2.0f * std::numbers::pi_v<float>);
        if (std::fabs(off) <= half) return std::fabs(glm::length(q) - radius) - halfThickness;
        return std::min(glm::length(p - endA), glm::length(p - endB)) - halfThickness;
    };
}

Shape Ring(glm::vec2 centre, float radius, float halfThickness) {
    return [=](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - halfThickness; };
}

Shape Union(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](glm::vec2 p) {
        // An empty list stays at this large distance, so it paints nothing.
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

Shape SmoothUnion(Shape a, Shape b, float k) {
    return [=](glm::vec2 p) {
        const float da = a(p);
        const float db = b(p);
        // h is 1 where both distances are equal and 0 once they differ by k, which must be
        // positive. Where both are 0 and k = 8, the result is -2, so the seam swells.
        const float h = std::max(k - std::fabs(da - db), 0.0f) / k;
        return std::min(da, db) - h * h * k * 0.25f;
    };
}

Shape Subtract(Shape from, Shape cut) {
    // Negating cut swaps its inside and outside, so the maximum keeps what lies in from but not in
    // cut.
    return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape Offset(Shape s, float by) {
    return [=](glm::vec2 p) { return s(p) - by; };
}

Shape Translate(Shape s, glm::vec2 by) {
    return [=](glm::vec2 p) { return s(p - by); };
}

Shape Rotate(Shape s, glm::vec2 pivot, float degrees) {
    const float c = std::cos(Radians(degrees));
    const float n = std::sin(Radians(degrees));
    return [=](glm::vec2 p) {
        const glm::vec2 q = p - pivot;
        // Turns the point backwards, which turns the shape forwards: at 90 degrees, a point below
        // the pivot samples the shape to its right.
        return s(pivot + glm::vec2(c * q.x + n * q.y, -n * q.x + c * q.y));
    };
}

}  // namespace tarvex::spritegen::sdf
