#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "sprite_art.h"

namespace tarvex::spritegen::art {

using glm::vec2;

namespace {

const Rgba white = Hex(0xFFFFFF);

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The middle of the canvas in design units.
vec2 Middle(const Canvas& c) { return {128.0f, 0.5f * c.DesignHeight()}; }

}  // namespace

void Button(Canvas& c) {
    const vec2 m = Middle(c);
    c.Fill(sdf::Box(m, m - vec2(3.0f), 40.0f), white);
}

void Panel(Canvas& c) {
    const vec2 m = Middle(c);
    c.Fill(sdf::Box(m, m - vec2(3.0f), 48.0f), white);
}

void Circle(Canvas& c) { c.Fill(sdf::Circle(Middle(c), 125.0f), white); }

void Shine(Canvas& c) {
    // Twelve soft rays fading out before the canvas edge, over a faint glowing core.
    constexpr float rays = 12.0f;
    const vec2 m = Middle(c);
    c.PaintEach([=](vec2 p) {
        const vec2 q = p - m;
        const float r = glm::length(q) / 126.0f;
        const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
        const float wave = 0.5f + 0.5f * std::cos(rays * std::atan2(q.y, q.x));
        const float ray = SmoothStep(0.25f, 0.75f, wave);
        const float core = std::pow(std::clamp(1.0f - r / 0.45f, 0.0f, 1.0f), 2.0f);
        return Rgba{1.0f, 1.0f, 1.0f, std::min(1.0f, 0.85f * ray * fade + 0.6f * core)};
    });
}

void Glow(Canvas& c) {
    const vec2 m = Middle(c);
    c.PaintEach([=](vec2 p) {
        const float r = glm::length(p - m) / 125.0f;
        const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        return Rgba{1.0f, 1.0f, 1.0f, a * a};
    });
}

void Vignette(Canvas& c) {
    // Clear in the middle, rising to white at the corners; tint it dark to frame a screen.
    const vec2 m = Middle(c);
    c.PaintEach([=](vec2 p) {
        const float r = glm::length((p - m) / m);
        return Rgba{1.0f, 1.0f, 1.0f, SmoothStep(0.45f, 1.4f, r)};
    });
}

}  // namespace tarvex::spritegen::art
