// The path of a punch: a shake that starts in the punch direction, swings back and forth
// with decreasing strength, and comes to rest at the start value.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace eng {

class PunchPath {
  public:
    // Fills `offsets` (relative to the start value; the last is zero) and `ends` (seconds at
    // which each segment ends; the last is `duration`).
    //   punch       the first offset; its length is the strength
    //   vibrato     swings per second of the punch (at least two segments in all)
    //   elasticity  0..1: how far the swings go past the start, relative to the strength
    static void Build(const glm::vec3& punch, float duration, int vibrato, float elasticity,
                      std::vector<glm::vec4>& offsets, std::vector<float>& ends);
};

}  // namespace eng
