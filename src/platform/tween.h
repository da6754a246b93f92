// Tarvex tweening library: animations of one value over time, driven by the engine's frame.
//
//   Tween       handle to a running tween; ease, loops (Restart / Yoyo / Incremental, -1 =
//               endless), delay, real-time update, OnComplete / OnUpdate, Pause / Play / Kill
//   DO-starters nodes (transform_tweens.h), UI rectangles, graphics, UI groups and cameras
//               (ui_tweens.h), plain values through a getter and a setter or kept by the
//               tween itself from a start value (custom_tween.h)
//   Sequence    timelines of tweens, pauses and callbacks (sequence.h)
//   Tweens      kill by target, kill all, delayed calls (tweens.h)
//
// Tweens advance once per frame in the engine's tween phase, after timed routines and before
// LateUpdate, by scaled frame time (real frame time with SetUpdate(true)). Values are exact
// at the end: the last frame writes the end value itself. The default ease is OutQuad.
// Depends on the engine (platform/engine.h), GLM and tweeny's easing curves.
#pragma once

#include "platform/engine/tween/custom_tween.h"
#include "platform/engine/tween/easing.h"
#include "platform/engine/tween/sequence.h"
#include "platform/engine/tween/transform_tweens.h"
#include "platform/engine/tween/tween.h"
#include "platform/engine/tween/tween_types.h"
#include "platform/engine/tween/tweens.h"
#include "platform/engine/tween/ui_tweens.h"
