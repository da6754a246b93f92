// Starting a tween of one property: the common path under every DO-starter. A starter names
// its target, how to read and write the property (as up to four floats) and the end value;
// the start value is read when the tween first advances.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string_view>

#include "platform/engine/callback.h"
#include "platform/engine/tween/tween.h"
#include "platform/engine/tween/tween_record.h"

namespace eng {

struct ValueTweenSetup {
    Object* target = nullptr;  // required
    TweenRecord::ReadFn read = nullptr;
    TweenRecord::WriteFn write = nullptr;
    glm::vec4 end{0.0f};
    float duration = 0.0f;  // seconds
    int axis = -1;          // only this component moves (the others are left alone)
    AngleMode angle = AngleMode::None;
};

// `what` names the starter in the message logged when the target is missing.
Tween StartValueTween(const ValueTweenSetup& setup, std::string_view what);

// A tween through a getter and a setter, with no target (see Tween::SetTarget).
Tween StartCustomTween(Callback<glm::vec4()> get, Callback<void(const glm::vec4&)> set, const glm::vec4& end,
                       float duration);

// The object behind a record, as the type the starter put in.
template <class T>
T* TargetOf(TweenRecord& r) {
    return static_cast<T*>(r.target);
}

}  // namespace eng
