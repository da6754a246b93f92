/*
 * Turns a property setup or a getter/setter pair into a pooled Value record and returns a handle
 * made of its index and generation. Neither path reads the property here; only the end value is
 * stored.
 */
#include "platform/engine/tween/value_tween.h"

#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/object.h"
#include "platform/engine/tween/tween_manager.h"

namespace eng {

Tween StartValueTween(const ValueTweenSetup& setup, std::string_view what) {
    // Tested before Require, so a missing target gives an empty handle and a warning even with no
    // engine running.
    if (!setup.target) {
        Debug::LogWarning("TWEEN: " + std::string(what) + " was given no target; no tween started");
        return {};
    }
    TweenManager& m = TweenManager::Require();
    const uint32_t index = m.Allocate(TweenKind::Value);
    TweenRecord& r = m.At(index);
    r.target = setup.target;
    // The raw pointer cannot show that its object is gone; TargetDead() asks this token, and only
    // when hasTarget is set.
    r.targetLife = setup.target->LifeToken();
    r.hasTarget = true;
    r.read = setup.read;
    r.write = setup.write;
    r.end = setup.end;
    r.duration = setup.duration > 0.0f ? setup.duration : 0.0f;
    r.axis = static_cast<int8_t>(setup.axis);
    r.angle = setup.angle;
    return Tween(index, r.generation);
}

Tween StartCustomTween(Callback<glm::vec4()> get, Callback<void(const glm::vec4&)> set, const glm::vec4& end,
                       float duration) {
    TweenManager& m = TweenManager::Require();
    const uint32_t index = m.Allocate(TweenKind::Value);
    TweenRecord& r = m.At(index);
    r.customGet = std::move(get);
    r.customSet = std::move(set);
    // Captureless lambdas convert to the record's plain function pointers, so they reach the
    // callables through the record passed in.
    r.read = [](TweenRecord& t) { return t.customGet(); };
    r.write = [](TweenRecord& t, const glm::vec4& v) { t.customSet(v); };
    r.end = end;
    r.duration = duration > 0.0f ? duration : 0.0f;
    return Tween(index, r.generation);
}

}  // namespace eng
