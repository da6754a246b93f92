// Names shared by every part of the tweening library: easing curves, loop kinds and the
// two ways a rotation tween can turn.
#pragma once

#include <cstdint>

namespace eng {

// Penner's easing equations; OutQuad is the default of every tween.
enum class Ease : uint8_t { Linear, OutQuad, OutSine, OutBack, InQuad, InOutQuad, InOutSine };

// Restart: every loop runs start -> end again. Yoyo: every loop reverses the previous one.
// Incremental: every loop continues from where the previous one ended.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Fast: each Euler angle takes the shortest way (never more than 180 degrees).
// FastBeyond360: the whole requested difference is turned, e.g. 0 -> 360 is one full turn.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

}  // namespace eng
