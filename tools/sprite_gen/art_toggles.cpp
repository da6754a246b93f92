#include "sprite_art.h"

namespace tarvex::spritegen::art {

using glm::vec2;
using namespace sdf;

namespace {

const vec2 centre{128.0f, 128.0f};
const Rgba glyphColour = Hex(0x5B6EE1);  // the lobby buttons' icon colour

// The lobby's round button face with a glyph on it.
void Toggle(Canvas& c, const Shape& glyph) {
    c.Fill(sdf::Circle(centre, 125.0f), Hex(0xFFFFFF));
    c.Fill(glyph, glyphColour);
}

}  // namespace

void ToggleVibrate(Canvas& c) {
    // A phone between two zigzags of buzz.
    const Shape phone = Subtract(Box(centre, {34.0f, 60.0f}, 12.0f), Box({128.0f, 122.0f}, {23.0f, 40.0f}, 4.0f));
    const Shape button = sdf::Circle({128.0f, 175.0f}, 6.0f);
    auto zigzag = [](float x, float dir) {
        return Union({Segment({x, 84.0f}, {x + 14.0f * dir, 106.0f}, 6.0f),
                      Segment({x + 14.0f * dir, 106.0f}, {x, 128.0f}, 6.0f),
                      Segment({x, 128.0f}, {x + 14.0f * dir, 150.0f}, 6.0f),
                      Segment({x + 14.0f * dir, 150.0f}, {x, 172.0f}, 6.0f)});
    };
    Toggle(c, Union({phone, button, zigzag(72.0f, -1.0f), zigzag(184.0f, 1.0f)}));
}

void ToggleSound(Canvas& c) {
    // A speaker and two sound waves, centred as a group.
    const Shape box = Box({74.0f, 128.0f}, {18.0f, 24.0f}, 4.0f);
    const Shape cone = Offset(Polygon({{80.0f, 108.0f}, {126.0f, 72.0f}, {126.0f, 184.0f}, {80.0f, 148.0f}}), 2.0f);
    const Shape waves =
        Union(Arc({128.0f, 128.0f}, 34.0f, 0.0f, 42.0f, 8.0f), Arc({128.0f, 128.0f}, 66.0f, 0.0f, 44.0f, 8.0f));
    Toggle(c, Translate(Union({box, cone, waves}), {-6.0f, 0.0f}));
}

void ToggleMusic(Canvas& c) {
    // Two beamed quavers.
    const vec2 headL{94.0f, 176.0f};
    const vec2 headR{170.0f, 160.0f};
    auto head = [](vec2 at) { return Rotate(Box(at, {24.0f, 18.0f}, 17.0f), at, -20.0f); };
    const Shape stems = Union(Box({113.0f, 126.0f}, {6.0f, 50.0f}, 0.0f), Box({189.0f, 110.0f}, {6.0f, 50.0f}, 0.0f));
    const Shape beam = Polygon({{107.0f, 74.0f}, {195.0f, 54.0f}, {195.0f, 82.0f}, {107.0f, 102.0f}});
    Toggle(c, Union({head(headL), head(headR), stems, beam}));
}

void ToggleOff(Canvas& c) {
    // The face dimmed and struck through, so that an off switch reads as off at a glance.
    c.Fill(sdf::Circle(centre, 125.0f), Hex(0x2B2D42, 0.6f));
    const Shape slash = Segment({62.0f, 62.0f}, {194.0f, 194.0f}, 13.0f);
    c.FillOutlined(slash, Paint([](vec2) { return Hex(0xEF476F); }), Hex(0xFFFFFF), 7.0f);
}

}  // namespace tarvex::spritegen::art
