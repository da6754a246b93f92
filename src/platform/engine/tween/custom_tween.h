// Tweens of plain values through a getter and a setter (int, float, glm::vec2/3/4, Color):
//   DOValue([&] { return shown; }, [&](int v) { shown = v; }, 100, 1.2f);
// or of a value the tween keeps itself, from a start value, told to a setter as it moves:
//   DOValueFrom(0, reward, 1.2f, [label](int v) { label->SetText(std::to_string(v)); });
// The value type is taken from the end value. Integers are rounded to the nearest whole
// number. These tweens have no target unless one is set with SetTarget.
#pragma once

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <type_traits>

#include "platform/engine/block_pool.h"
#include "platform/engine/callback.h"
#include "platform/engine/color.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/tween/value_tween.h"

namespace eng {

// How a value type travels as four floats.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static glm::vec4 ToVec4(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float FromVec4(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<int> {
    static glm::vec4 ToVec4(int v) { return {static_cast<float>(v), 0.0f, 0.0f, 0.0f}; }
    static int FromVec4(const glm::vec4& v) { return static_cast<int>(std::lround(v.x)); }
};
template <>
struct TweenValue<glm::vec2> {
    static glm::vec4 ToVec4(const glm::vec2& v) { return {v, 0.0f, 0.0f}; }
    static glm::vec2 FromVec4(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
    static glm::vec4 ToVec4(const glm::vec3& v) { return {v, 0.0f}; }
    static glm::vec3 FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::vec4> {
    static glm::vec4 ToVec4(const glm::vec4& v) { return v; }
    static glm::vec4 FromVec4(const glm::vec4& v) { return v; }
};
template <>
struct TweenValue<Color> {
    static glm::vec4 ToVec4(const Color& c) { return c.vec(); }
    static Color FromVec4(const glm::vec4& v) { return Color(v); }
};

template <class T>
Tween DOValue(std::type_identity_t<Callback<T()>> getter, std::type_identity_t<Callback<void(T)>> setter, T end,
              float duration) {
    if (!getter || !setter) {
        Debug::LogWarning("TWEEN: DOValue needs both a getter and a setter; no tween started");
        return {};
    }
    using V = TweenValue<T>;
    return StartCustomTween([g = std::move(getter)] { return V::ToVec4(g()); },
                            [s = std::move(setter)](const glm::vec4& v) { s(V::FromVec4(v)); }, V::ToVec4(end),
                            duration);
}

template <class T>
Tween DOValueFrom(T start, std::type_identity_t<T> end, float duration,
                  std::type_identity_t<Callback<void(T)>> setter) {
    if (!setter) {
        Debug::LogWarning("TWEEN: DOValueFrom needs a setter; no tween started");
        return {};
    }
    using V = TweenValue<T>;
    // The value is read when the tween first advances and written as it moves; it is shared by
    // the getter and the setter and lives on the block pool, so a start takes nothing from the heap.
    auto value = std::allocate_shared<T>(PoolAllocator<T>(), start);
    return StartCustomTween([value] { return V::ToVec4(*value); },
                            [value, s = std::move(setter)](const glm::vec4& v) {
                                *value = V::FromVec4(v);
                                s(*value);
                            },
                            V::ToVec4(end), duration);
}

}  // namespace eng
