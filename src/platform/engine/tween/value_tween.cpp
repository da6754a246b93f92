#include "platform/engine/tween/value_tween.h"

#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/object.h"
#include "platform/engine/tween/tween_manager.h"

namespace eng {

Tween StartValueTween(const ValueTweenSpec& spec, std::string_view what) {
    if (!spec.target) {
        Debug::LogWarning("TWEEN: " + std::string(what) + " was given no target; no tween started");
        return {};
    }
    TweenManager& m = TweenManager::Require();
    const uint32_t index = m.Allocate(TweenKind::Value);
    TweenRecord& r = m.At(index);
    r.target = spec.target;
    r.targetLife = spec.target->LifeToken();
    r.hasTarget = true;
    r.read = spec.read;
    r.write = spec.write;
    r.end = spec.end;
    r.duration = spec.duration > 0.0f ? spec.duration : 0.0f;
    r.axis = static_cast<int8_t>(spec.axis);
    r.angle = spec.angle;
    return Tween(index, r.generation);
}

Tween StartCustomTween(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                       const glm::vec4& end, float duration) {
    TweenManager& m = TweenManager::Require();
    const uint32_t index = m.Allocate(TweenKind::Value);
    TweenRecord& r = m.At(index);
    r.customGet = std::move(get);
    r.customSet = std::move(set);
    r.read = [](TweenRecord& t) { return t.customGet(); };
    r.write = [](TweenRecord& t, const glm::vec4& v) { t.customSet(v); };
    r.end = end;
    r.duration = duration > 0.0f ? duration : 0.0f;
    return Tween(index, r.generation);
}

}  // namespace eng
