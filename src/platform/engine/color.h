// RGBA colour, four floats from 0 to 1.
#pragma once

#include <glm/glm.hpp>

namespace eng {

// Carries a colour as a plain value and converts it to and from glm::vec4 for vector arithmetic.
// Channels are stored as given, without clamping.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Blends alpha like the other channels. t is not clamped: from 0 to 1, t = 0.25 gives 0.25 and t =
// 2 gives 2.
inline Color Lerp(const Color& a, const Color& b, float t) { return Color(glm::mix(a.vec(), b.vec(), t)); }

}  // namespace eng
