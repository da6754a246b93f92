#include "sprite_art.h"

namespace tarvex::spritegen::art {

using glm::vec2;
using namespace sdf;

void AppIcon(Canvas& c) {
    // The game in one picture: the ring track on a night-blue tile, the runner on its outer
    // lane and an obstacle ahead of it on the inner one.
    const vec2 centre{128.0f, 128.0f};
    const Shape tile = Box(centre, {112.0f, 112.0f}, 50.0f);
    c.Shadow(tile, {0.0f, 5.0f}, 5.0f, 0.3f);
    c.Fill(tile, VerticalGradient(Hex(0x4B3AB8), Hex(0x1B1250), 16.0f, 240.0f));
    c.Fill(Ring(centre, 66.0f, 17.0f), Hex(0x0E0A33, 0.55f));
    c.Fill(Ring(centre, 66.0f, 12.0f), VerticalGradient(Hex(0x7FF3FF), Hex(0x2FA8E8), 50.0f, 200.0f));
    c.Fill(Arc(centre, 66.0f, 200.0f, 40.0f, 4.0f), Hex(0xFFFFFF, 0.5f));
    const Shape obstacle = Rotate(Polygon({{128.0f, 172.0f}, {146.0f, 200.0f}, {110.0f, 200.0f}}), centre, 130.0f);
    c.FillOutlined(Offset(obstacle, 2.0f), Paint([](vec2) { return Hex(0xFF4F8B); }), Hex(0x5A0C2B), 5.0f);
    const vec2 runner{128.0f + 66.0f * 0.7071f + 15.0f, 128.0f - 66.0f * 0.7071f - 15.0f};
    c.Shadow(sdf::Circle(runner, 26.0f), {0.0f, 4.0f}, 4.0f, 0.35f);
    c.FillOutlined(sdf::Circle(runner, 22.0f), VerticalGradient(Hex(0xFFD36B), Hex(0xFF7A1A), 40.0f, 110.0f),
                   Hex(0x6B2A00), 5.0f);
    c.Fill(Arc(runner, 13.0f, 225.0f, 40.0f, 3.5f), Hex(0xFFFFFF, 0.6f));
}

}  // namespace tarvex::spritegen::art
