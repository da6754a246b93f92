// Tween starters for nodes: position (world / local, whole or one axis), rotation (world /
// local Euler degrees, shortest way or the full requested turn), scale and a punch of the
// scale. Each returns a playing tween with the default OutQuad ease and the node as target.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/tween/tween.h"
#include "platform/engine/tween/tween_types.h"

namespace eng {

class Transform;

Tween DOMove(Transform* t, const glm::vec3& to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, const glm::vec3& to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

// Euler degrees (Z, then X, then Y). Fast: every angle takes the shortest way from the
// current angles; FastBeyond360: the whole difference end - current is turned.
Tween DORotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);

Tween DOScale(Transform* t, const glm::vec3& to, float duration);
Tween DOScale(Transform* t, float uniform, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

// Shakes the local scale by `punch` (per axis) and back, `vibrato` swings per second, the
// swings past the start reaching `elasticity` (0..1) of the strength; ends exactly at the
// scale it started from.
Tween DOPunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace eng
