// Sprite generator: 2D signed distance functions and the ways to combine them.
// A shape is negative inside, positive outside, in design units; depends on GLM.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace tarvex::spritegen {

using Shape = std::function<float(glm::vec2)>;

namespace sdf {

Shape Circle(glm::vec2 centre, float radius);
// Axis-aligned box with rounded corners; halfSize includes the rounding.
Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
// A stroke of the given half-thickness with round caps (a capsule).
Shape Segment(glm::vec2 a, glm::vec2 b, float halfThickness);
// Closed polygon, corners in order.
Shape Polygon(std::vector<glm::vec2> corners);
// Star with points pointing outwards; the first points straight up.
Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points);
// A round-capped arc stroke of radius around centre. Angles in degrees in image space
// (0 = right, 90 = down): the arc covers midAngle - halfAngle .. midAngle + halfAngle.
Shape Arc(glm::vec2 centre, float radius, float midAngle, float halfAngle, float halfThickness);
// The outline of a circle, halfThickness either side.
Shape Ring(glm::vec2 centre, float radius, float halfThickness);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
// Union that melts the two shapes together over about k units.
Shape SmoothUnion(Shape a, Shape b, float k);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// Grows (positive by) or shrinks (negative) a shape; growing rounds its corners.
Shape Offset(Shape s, float by);
Shape Translate(Shape s, glm::vec2 by);
// Rotates a shape by degrees (clockwise on screen) around pivot.
Shape Rotate(Shape s, glm::vec2 pivot, float degrees);

}  // namespace sdf

}  // namespace tarvex::spritegen
