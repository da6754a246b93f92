// Rect: an axis-aligned rectangle (position of its minimum corner and its size).
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct Rect {
    float x = 0.0f;       // units of its space: canvas units, or screen pixels in draw lists
    float y = 0.0f;       // same units
    float width = 0.0f;   // same units
    float height = 0.0f;  // same units

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace eng
