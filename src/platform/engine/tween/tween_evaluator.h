// The value maths of one tween record: capturing the start value, locating a play position
// in its loops, easing, and writing the value back to the target.
#pragma once

#include <cstdint>

#include "platform/engine/tween/tween_record.h"

namespace eng {

class TweenEvaluator {
  public:
    // Frame times are summed in doubles; a position this close to a boundary counts as on it.
    static constexpr double timeEpsilon = 1e-6;  // seconds

    // Reads the start value from the target and works out the change to the end value.
    static void Startup(TweenRecord& r);
    // Writes the value at `position` seconds (all loops together) to the target.
    static void ApplyAt(TweenRecord& r, double position);
    // Writes the value at the end of the current loop (completing an endless tween).
    static void ApplyLoopEnd(TweenRecord& r, double position);
    // Writes the value at the very end of the last loop.
    static void ApplyFinal(TweenRecord& r);

    // Loop index and the progress inside it (0..1, already reversed for a backward Yoyo loop).
    struct LoopPoint {
        int64_t loop = 0;
        float progress = 0.0f;
    };
    static LoopPoint Locate(const TweenRecord& r, double position);
    static LoopPoint Final(const TweenRecord& r);
    static glm::vec4 ValueAt(const TweenRecord& r, LoopPoint p);

  private:
    static glm::vec4 PunchValue(const TweenRecord& r, float progress);
    static void Write(TweenRecord& r, const glm::vec4& v);
};

}  // namespace eng
