#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "sprite_art.h"

namespace tarvex::spritegen::art {

using glm::vec2;
using namespace sdf;

namespace {

const Rgba white = Hex(0xFFFFFF);
// The lip under a pushable button: a darker copy of the tint (the sprite is tinted as a whole).
const Rgba lip = Hex(0xB4B4B4);

}  // namespace

void BtnPill(Canvas& c) {
    // A chunky pill with a darker lip below and a soft gloss band across its top half.
    const float h = c.DesignHeight();
    const Shape face = Box({128.0f, h * 0.5f - 5.0f}, {124.0f, h * 0.5f - 9.0f}, 40.0f);
    c.Fill(Translate(face, {0.0f, 10.0f}), lip);
    c.Fill(face, white);
    c.Fill(Intersect(Offset(face, -10.0f), Box({128.0f, 24.0f}, {128.0f, 20.0f}, 0.0f)), Hex(0xFFFFFF, 0.35f));
}

void BtnRound(Canvas& c) {
    const Shape face = sdf::Circle({128.0f, 120.0f}, 116.0f);
    c.Fill(Translate(face, {0.0f, 12.0f}), lip);
    c.Fill(face, white);
}

void IconHome(Canvas& c) {
    // A house: a rounded roof over a body with a door cut out.
    const Shape roof = Offset(Polygon({{128.0f, 40.0f}, {222.0f, 124.0f}, {34.0f, 124.0f}}), 8.0f);
    const Shape body = Box({128.0f, 162.0f}, {66.0f, 58.0f}, 12.0f);
    const Shape door = Box({128.0f, 190.0f}, {20.0f, 32.0f}, 8.0f);
    const Shape chimney = Box({178.0f, 72.0f}, {13.0f, 26.0f}, 4.0f);
    c.Fill(Subtract(Union({roof, body, chimney}), door), white);
}

void BadgeAd(Canvas& c) {
    // The mark of a button that costs an ad: a gold tag with a film-play sign.
    const Shape tag = Box({128.0f, 128.0f}, {112.0f, 84.0f}, 36.0f);
    c.Shadow(tag, {0.0f, 8.0f}, 6.0f, 0.3f);
    c.FillOutlined(tag, VerticalGradient(Hex(0xFFE45C), Hex(0xFFA000), 44.0f, 212.0f), Hex(0x8A4B00), 8.0f);
    const Shape screen = Box({128.0f, 128.0f}, {70.0f, 50.0f}, 14.0f);
    const Shape play = Offset(Polygon({{112.0f, 102.0f}, {156.0f, 128.0f}, {112.0f, 154.0f}}), 4.0f);
    c.Fill(Subtract(screen, play), Hex(0x5A2E00));
}

void LogoRing(Canvas& c) {
    // The ring track seen at a slant, its two lanes as two strokes, and a gap where the title sits.
    const float h = c.DesignHeight();
    const vec2 m{128.0f, h * 0.5f};
    auto ellipse = [m](float rx, float ry, float half) -> Shape {
        return [=](vec2 p) {
            const vec2 q = (p - m) / vec2(rx, ry);
            const float k = glm::length(q);
            return std::abs(k - 1.0f) * std::min(rx, ry) - half;
        };
    };
    c.Fill(Union(ellipse(122.0f, h * 0.40f, 3.5f), ellipse(110.0f, h * 0.30f, 2.0f)), white);
}

}  // namespace tarvex::spritegen::art
