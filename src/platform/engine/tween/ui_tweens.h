// Tween starters for UI rectangles, graphics (images, text labels), UI groups and cameras.
// They are templates over the accessors those classes offer, so this library does not depend
// on the UI and render modules:
//   anchoredPosition() / SetAnchoredPosition(glm::vec2)     (RectTransform)
//   color() / SetColor(Color)                               (Graphic: Image, Text)
//   alpha() / SetAlpha(float)                               (CanvasGroup)
//   orthographicSize() / SetOrthographicSize(float)         (Camera)
// The target classes must derive from eng::Object (every Component does).
#pragma once

#include <concepts>
#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/tween/value_tween.h"

namespace eng {

template <class T>
concept TweenAnchored = requires(T& t, glm::vec2 v) {
    { t.anchoredPosition() } -> std::convertible_to<glm::vec2>;
    t.SetAnchoredPosition(v);
};
template <class T>
concept TweenColored = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept TweenFaded = !TweenColored<T> && requires(T & t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept TweenOrthographic = requires(T& t, float s) {
    { t.orthographicSize() } -> std::convertible_to<float>;
    t.SetOrthographicSize(s);
};

namespace ui_tween_detail {

template <class T>
glm::vec4 ReadAnchor(TweenRecord& r) {
    const glm::vec2 p = TargetOf<T>(r)->anchoredPosition();
    return {p.x, p.y, 0.0f, 0.0f};
}
template <class T>
void WriteAnchor(TweenRecord& r, const glm::vec4& v) {
    TargetOf<T>(r)->SetAnchoredPosition(glm::vec2(v.x, v.y));
}
template <class T>
glm::vec4 ReadColor(TweenRecord& r) {
    return Color(TargetOf<T>(r)->color()).vec();
}
template <class T>
void WriteColor(TweenRecord& r, const glm::vec4& v) {
    TargetOf<T>(r)->SetColor(Color(v));
}
template <class T>
glm::vec4 ReadAlpha(TweenRecord& r) {
    return {static_cast<float>(TargetOf<T>(r)->alpha()), 0.0f, 0.0f, 0.0f};
}
template <class T>
void WriteAlpha(TweenRecord& r, const glm::vec4& v) {
    TargetOf<T>(r)->SetAlpha(v.x);
}
template <class T>
glm::vec4 ReadOrtho(TweenRecord& r) {
    return {static_cast<float>(TargetOf<T>(r)->orthographicSize()), 0.0f, 0.0f, 0.0f};
}
template <class T>
void WriteOrtho(TweenRecord& r, const glm::vec4& v) {
    TargetOf<T>(r)->SetOrthographicSize(v.x);
}

inline Tween Start(Object* target, TweenRecord::ReadFn read, TweenRecord::WriteFn write, const glm::vec4& end,
                   float duration, int axis, const char* what) {
    ValueTweenSetup s;
    s.target = target;
    s.read = read;
    s.write = write;
    s.end = end;
    s.duration = duration;
    s.axis = axis;
    return StartValueTween(s, what);
}

}  // namespace ui_tween_detail

template <TweenAnchored T>
Tween DOAnchorPos(T* rect, const glm::vec2& to, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(rect, d::ReadAnchor<T>, d::WriteAnchor<T>, {to.x, to.y, 0.0f, 0.0f}, duration, -1, "DOAnchorPos");
}
template <TweenAnchored T>
Tween DOAnchorPosX(T* rect, float x, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(rect, d::ReadAnchor<T>, d::WriteAnchor<T>, {x, 0.0f, 0.0f, 0.0f}, duration, 0, "DOAnchorPosX");
}
template <TweenAnchored T>
Tween DOAnchorPosY(T* rect, float y, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(rect, d::ReadAnchor<T>, d::WriteAnchor<T>, {0.0f, y, 0.0f, 0.0f}, duration, 1, "DOAnchorPosY");
}

// Colour of an image or text label (alpha included).
template <TweenColored T>
Tween DOColor(T* graphic, const Color& to, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(graphic, d::ReadColor<T>, d::WriteColor<T>, to.vec(), duration, -1, "DOColor");
}
// Alpha of an image or text label; red, green and blue are left alone.
template <TweenColored T>
Tween DOFade(T* graphic, float alpha, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(graphic, d::ReadColor<T>, d::WriteColor<T>, {0.0f, 0.0f, 0.0f, alpha}, duration, 3, "DOFade");
}
// Alpha of a UI group.
template <TweenFaded T>
Tween DOFade(T* group, float alpha, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(group, d::ReadAlpha<T>, d::WriteAlpha<T>, {alpha, 0.0f, 0.0f, 0.0f}, duration, -1, "DOFade");
}

template <TweenOrthographic T>
Tween DOOrthoSize(T* camera, float size, float duration) {
    namespace d = ui_tween_detail;
    return d::Start(camera, d::ReadOrtho<T>, d::WriteOrtho<T>, {size, 0.0f, 0.0f, 0.0f}, duration, -1, "DOOrthoSize");
}

}  // namespace eng
