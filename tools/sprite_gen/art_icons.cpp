#include "sprite_art.h"

namespace tarvex::spritegen::art {

using glm::vec2;
using namespace sdf;

namespace {

const Rgba white = Hex(0xFFFFFF);

}  // namespace

void IconPlay(Canvas& c) {
    // A triangle shrunk then grown back: the same size with rounded corners.
    const Shape triangle = Polygon({{88.0f, 56.0f}, {208.0f, 128.0f}, {88.0f, 200.0f}});
    c.Fill(Offset(Offset(triangle, -16.0f), 16.0f), white);
}

void IconSettings(Canvas& c) {
    const vec2 centre{128.0f, 128.0f};
    constexpr int teeth = 8;
    std::vector<Shape> parts = {sdf::Circle(centre, 84.0f)};
    for (int i = 0; i < teeth; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / teeth;
        parts.push_back(Rotate(Box({128.0f, 38.0f}, {19.0f, 26.0f}, 7.0f), centre, angle));
    }
    c.Fill(Subtract(Union(std::move(parts)), sdf::Circle(centre, 34.0f)), white);
}

void IconStore(Canvas& c) {
    // A shopping bag: the handle rises from two punched holes in the body.
    const vec2 holeL{92.0f, 116.0f};
    const vec2 holeR{164.0f, 116.0f};
    const Shape body = Subtract(Subtract(Box({128.0f, 160.0f}, {80.0f, 68.0f}, 22.0f), sdf::Circle(holeL, 9.0f)),
                                sdf::Circle(holeR, 9.0f));
    const Shape handle = Arc({128.0f, 94.0f}, 36.0f, 270.0f, 90.0f, 8.0f);
    c.Fill(Union(body, handle), white);
}

void IconRanking(Canvas& c) {
    // A trophy: a flat-topped bowl with side handles on a stem and a base; a star cut out of it.
    const Shape bowl = Intersect(sdf::Circle({128.0f, 78.0f}, 74.0f), Box({128.0f, 98.0f}, {74.0f, 52.0f}, 0.0f));
    const Shape handles =
        Union(Arc({62.0f, 88.0f}, 24.0f, 180.0f, 95.0f, 8.0f), Arc({194.0f, 88.0f}, 24.0f, 0.0f, 95.0f, 8.0f));
    const Shape stem = Box({128.0f, 168.0f}, {12.0f, 24.0f}, 0.0f);
    const Shape base = Union(Box({128.0f, 214.0f}, {50.0f, 14.0f}, 7.0f), Box({128.0f, 194.0f}, {30.0f, 10.0f}, 4.0f));
    const Shape cup = Union({bowl, handles, stem, base});
    c.Fill(Subtract(cup, Offset(sdf::Star({128.0f, 100.0f}, 30.0f, 13.0f, 5), 2.0f)), white);
}

void IconClose(Canvas& c) {
    c.Fill(Union(Segment({68.0f, 68.0f}, {188.0f, 188.0f}, 24.0f), Segment({188.0f, 68.0f}, {68.0f, 188.0f}, 24.0f)),
           white);
}

void IconLock(Canvas& c) {
    // A padlock: a shackle over a rounded body with a keyhole punched through.
    const Shape shackle = Arc({128.0f, 108.0f}, 46.0f, 270.0f, 90.0f, 15.0f);
    const Shape legs = Union(Box({82.0f, 122.0f}, {15.0f, 16.0f}, 0.0f), Box({174.0f, 122.0f}, {15.0f, 16.0f}, 0.0f));
    const Shape body = Box({128.0f, 170.0f}, {74.0f, 56.0f}, 20.0f);
    const Shape keyhole = Union(sdf::Circle({128.0f, 160.0f}, 14.0f), Box({128.0f, 184.0f}, {6.0f, 18.0f}, 3.0f));
    c.Fill(Subtract(Union({shackle, legs, body}), keyhole), white);
}

void IconCheck(Canvas& c) {
    c.Fill(Union(Segment({58.0f, 134.0f}, {106.0f, 182.0f}, 22.0f), Segment({106.0f, 182.0f}, {200.0f, 82.0f}, 22.0f)),
           white);
}

void IconAd(Canvas& c) {
    // A video screen with a play mark cut out of it, on a short stand.
    const Shape screen = Box({128.0f, 118.0f}, {100.0f, 70.0f}, 22.0f);
    const Shape play = Polygon({{110.0f, 86.0f}, {160.0f, 118.0f}, {110.0f, 150.0f}});
    const Shape stand = Union(Box({128.0f, 200.0f}, {12.0f, 14.0f}, 0.0f), Box({128.0f, 214.0f}, {44.0f, 9.0f}, 9.0f));
    c.Fill(Union(Subtract(screen, Offset(Offset(play, -6.0f), 6.0f)), stand), white);
}

void IconQuestion(Canvas& c) {
    // A question mark: a hook over a short stem, and the dot.
    const Shape hook = Arc({128.0f, 96.0f}, 44.0f, 300.0f, 135.0f, 17.0f);
    const Shape stem = Segment({140.0f, 136.0f}, {128.0f, 152.0f}, 17.0f);
    const Shape tail = Box({128.0f, 160.0f}, {17.0f, 12.0f}, 0.0f);
    c.Fill(Union({hook, stem, tail, sdf::Circle({128.0f, 206.0f}, 20.0f)}), white);
}

void IconUpdate(Canvas& c) {
    // An arrow pointing up: a rounded head over a thick shaft.
    const Shape head = Offset(Polygon({{128.0f, 48.0f}, {206.0f, 130.0f}, {50.0f, 130.0f}}), 6.0f);
    const Shape shaft = Box({128.0f, 162.0f}, {26.0f, 50.0f}, 8.0f);
    c.Fill(Union(head, shaft), white);
}

}  // namespace tarvex::spritegen::art
