// Test support for tweens: stand-ins for the UI and camera classes (same accessor names)
// and angle helpers. Frames are 1/60 s on the harness's virtual clock.
#pragma once

#include <cmath>

#include "platform/tween.h"
#include "support/engine_fixture.h"

namespace tween_test {

class FakeCamera : public eng::Component {
  public:
    float orthographicSize() const { return size; }
    void SetOrthographicSize(float s) { size = s; }
    float size = 0.6f;  // world units of half the view height
};

class FakeRect : public eng::Component {
  public:
    glm::vec2 anchoredPosition() const { return pos; }
    void SetAnchoredPosition(glm::vec2 p) { pos = p; }
    glm::vec2 pos{0.0f};  // reference pixels
};

class FakeGraphic : public eng::Component {
  public:
    eng::Color color() const { return tint; }
    void SetColor(eng::Color c) { tint = c; }
    eng::Color tint{1.0f, 0.5f, 0.25f, 1.0f};
};

class FakeGroup : public eng::Component {
  public:
    float alpha() const { return a; }
    void SetAlpha(float v) { a = v; }
    float a = 1.0f;
};

// Signed difference b - a of two angles, in [-180, 180).
inline float AngleDelta(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

inline eng::Transform* NewNode(const char* name = "node") { return eng::GameObject::Create(name)->transform(); }

}  // namespace tween_test

#define EXPECT_ANGLE_NEAR(a, b, tol) EXPECT_NEAR(tween_test::AngleDelta((a), (b)), 0.0f, (tol))
