/*
 * Paints two kinds of picture onto a canvas handed in by the caller: square icons and wide scenes,
 * all from signed-distance shapes. Nothing here is kept between calls, and the canvas is the only
 * thing changed. Coordinates are design units with y growing downwards, and later fills cover
 * earlier ones, so the order of calls decides what lies in front. Icons lay down the shared tile
 * first and scenes a backdrop over their whole area. Both then place the same few motifs, which
 * take a position and a size so that one drawing serves both.
 */
#include <cmath>

#include "sprite_art.h"

// The made-up apps of the simulated ad network: an icon each (a rounded tile, as stores show
// them) and a wide scene of the app "in use" that the video pans across. Every name and
// picture here is invented; none stands for a real product.
namespace tarvex::spritegen::art {

using glm::vec2;
using namespace sdf;

namespace {

const vec2 centre{128.0f, 128.0f};

// The icon's tile with its drop shadow, in a top-to-bottom gradient.
void Tile(Canvas& c, Rgba top, Rgba bottom) {
    // Half extents of 112 around 128 span 16 to 240, the range the gradient runs over; change them
    // together.
    const Shape tile = Box(centre, {112.0f, 112.0f}, 50.0f);
    c.Shadow(tile, {0.0f, 5.0f}, 5.0f, 0.3f);
    c.Fill(tile, VerticalGradient(top, bottom, 16.0f, 240.0f));
    c.Fill(Arc(centre, 96.0f, 225.0f, 30.0f, 4.0f), Hex(0xFFFFFF, 0.35f));
}

// A faceted gem: a body in its colour, a lighter crown and a glint.
void Gem(Canvas& c, vec2 at, float r, Rgba light, Rgba dark) {
    const Shape body = Polygon({{at.x - r, at.y - 0.3f * r},
                                {at.x - 0.55f * r, at.y - r},
                                {at.x + 0.55f * r, at.y - r},
                                {at.x + r, at.y - 0.3f * r},
                                {at.x, at.y + r}});
    // Outline width follows the radius, so small gems keep their look: about 3.8 units at r = 42,
    // but 0.9 at r = 10.
    c.FillOutlined(body, VerticalGradient(light, dark, at.y - r, at.y + r), Hex(0x1E1433, 0.8f), 0.09f * r);
    c.Fill(Polygon({{at.x - 0.55f * r, at.y - 0.3f * r}, {at.x + 0.55f * r, at.y - 0.3f * r}, {at.x, at.y + 0.7f * r}}),
           Hex(0xFFFFFF, 0.22f));
    c.Fill(sdf::Circle({at.x - 0.35f * r, at.y - 0.6f * r}, 0.13f * r), Hex(0xFFFFFF, 0.8f));
}

// A fluffy cloud of three discs on a flat base.
void Cloud(Canvas& c, vec2 at, float s, float alpha = 1.0f) {
    // The parts are joined before filling, so a translucent cloud shows no darker seams where
    // discs overlap. With s = 1 it reaches from 34 above `at` (8 + 26) to 22 below (12 + 10),
    // which are the gradient's ends.
    const Shape cloud =
        Union({sdf::Circle(at + vec2(-22.0f, 4.0f) * s, 20.0f * s), sdf::Circle(at + vec2(0.0f, -8.0f) * s, 26.0f * s),
               sdf::Circle(at + vec2(24.0f, 4.0f) * s, 18.0f * s),
               Box(at + vec2(0.0f, 12.0f) * s, vec2(42.0f, 10.0f) * s, 10.0f * s)});
    c.Fill(cloud, VerticalGradient(Hex(0xFFFFFF, alpha), Hex(0xDDEBFF, alpha), at.y - 34.0f * s, at.y + 22.0f * s));
}

// A hot-air balloon: striped envelope, ropes and a basket.
void Balloon(Canvas& c, vec2 at, float s) {
    // The smooth join rounds the crease where the round top meets the tapering neck.
    const Shape envelope = SmoothUnion(sdf::Circle(at, 40.0f * s),
                                       Polygon({at + vec2(-30.0f, 22.0f) * s, at + vec2(30.0f, 22.0f) * s,
                                                at + vec2(8.0f, 62.0f) * s, at + vec2(-8.0f, 62.0f) * s}),
                                       8.0f * s);
    c.FillOutlined(envelope, Paint([](vec2) { return Hex(0xFF5A5F); }), Hex(0x5A1020), 4.0f * s);
    // The stripe's box is taller than the envelope, so the intersection gives it the envelope's
    // curved ends.
    c.Fill(Intersect(envelope, Box(at + vec2(0.0f, 10.0f) * s, vec2(11.0f, 60.0f) * s, 0.0f)), Hex(0xFFD166));
    c.Fill(Arc(at, 28.0f * s, 220.0f, 28.0f, 4.0f * s), Hex(0xFFFFFF, 0.55f));
    // Ropes end at 76, below the basket's top edge at 74, so the basket must be drawn after them
    // to hide their ends.
    c.Fill(Segment(at + vec2(-8.0f, 62.0f) * s, at + vec2(-9.0f, 76.0f) * s, 1.6f * s), Hex(0x5A3A20));
    c.Fill(Segment(at + vec2(8.0f, 62.0f) * s, at + vec2(9.0f, 76.0f) * s, 1.6f * s), Hex(0x5A3A20));
    c.FillOutlined(Box(at + vec2(0.0f, 82.0f) * s, vec2(12.0f, 8.0f) * s, 3.0f * s),
                   Paint([](vec2) { return Hex(0xC8844A); }), Hex(0x5A3A20), 2.5f * s);
}

// A mint leaf with its vein.
Shape Leaf(vec2 at, float s) {
    // Two discs of radius 62 with centres about 85 apart overlap in a pointed lens, roughly 39
    // wide and 90 long at s = 1. It is returned unpainted so the caller can turn it and give it a
    // shadow.
    return Intersect(sdf::Circle(at + vec2(-30.0f, 30.0f) * s, 62.0f * s),
                     sdf::Circle(at + vec2(30.0f, -30.0f) * s, 62.0f * s));
}

// A chunky rally wheel: tyre, rim, hub.
void Wheel(Canvas& c, vec2 at, float r) {
    // Discs go from largest to smallest, since each covers the middle of the one before.
    c.Fill(sdf::Circle(at, r), Hex(0x22252E));
    c.Fill(sdf::Circle(at, 0.62f * r), Hex(0xC9D1DC));
    c.Fill(sdf::Circle(at, 0.5f * r), Hex(0x8C96A6));
    for (int i = 0; i < 5; ++i) {
        // A fifth of a full turn in radians (72 degrees) between spokes; a different spoke count
        // needs a different step.
        const float a = 1.2566371f * static_cast<float>(i);
        c.Fill(Segment(at, at + 0.42f * r * vec2(std::cos(a), std::sin(a)), 0.08f * r), Hex(0xE8EDF3));
    }
    c.Fill(sdf::Circle(at, 0.16f * r), Hex(0x3A3F4B));
}

// A little off-road truck facing right, wheels at its bottom.
void Truck(Canvas& c, vec2 at, float s) {
    // The cab spans -36 to -12 and the chassis -20 to 8, so they overlap by 8 units and share one
    // outline without a line between them.
    const Shape body = Union(Box(at + vec2(0.0f, -6.0f) * s, vec2(40.0f, 14.0f) * s, 6.0f * s),
                             Box(at + vec2(-8.0f, -24.0f) * s, vec2(20.0f, 12.0f) * s, 6.0f * s));
    c.FillOutlined(body, VerticalGradient(Hex(0xFFB23F), Hex(0xF0641E), at.y - 36.0f * s, at.y + 8.0f * s),
                   Hex(0x4A1E08), 3.0f * s);
    c.Fill(Box(at + vec2(-4.0f, -25.0f) * s, vec2(11.0f, 7.0f) * s, 3.0f * s), Hex(0x9FE3FF));
    Wheel(c, at + vec2(-24.0f, 10.0f) * s, 13.0f * s);
    Wheel(c, at + vec2(24.0f, 10.0f) * s, 13.0f * s);
}

}  // namespace

void AdIconGemwhirl(Canvas& c) {
    Tile(c, Hex(0x7DE38F), Hex(0x1E8A5A));
    c.Fill(sdf::Circle(centre, 78.0f), Hex(0xFFFFFF, 0.14f));
    Gem(c, {92.0f, 150.0f}, 36.0f, Hex(0x8FD3FF), Hex(0x2E5FD8));
    Gem(c, {164.0f, 150.0f}, 36.0f, Hex(0xFFB0D8), Hex(0xD8246E));
    // Drawn last so that its point lies over the shoulders of the two lower gems.
    Gem(c, {128.0f, 96.0f}, 42.0f, Hex(0xFFF29A), Hex(0xF08A12));
}

void AdIconCloudhop(Canvas& c) {
    Tile(c, Hex(0x7CC8FF), Hex(0x3A6FE0));
    Cloud(c, {88.0f, 186.0f}, 1.1f);
    Cloud(c, {186.0f, 168.0f}, 0.8f, 0.9f);
    Balloon(c, {128.0f, 84.0f}, 0.9f);
}

void AdIconMintleaf(Canvas& c) {
    Tile(c, Hex(0xE9FFF4), Hex(0xA8EBD0));
    const Shape coin = sdf::Circle({160.0f, 158.0f}, 46.0f);
    c.Shadow(coin, {0.0f, 4.0f}, 4.0f, 0.25f);
    c.FillOutlined(coin, VerticalGradient(Hex(0xFFE27A), Hex(0xF5A623), 112.0f, 204.0f), Hex(0x8A5A0A), 4.0f);
    c.Fill(Box({160.0f, 158.0f}, {7.0f, 24.0f}, 3.0f), Hex(0xB8740A));
    // The pivot equals the leaf's own position, so it tilts in place. Coming after the coin, its
    // shadow falls on the coin.
    const Shape leaf = Rotate(Leaf({104.0f, 112.0f}, 0.95f), {104.0f, 112.0f}, -10.0f);
    c.Shadow(leaf, {0.0f, 4.0f}, 4.0f, 0.25f);
    c.FillOutlined(leaf, VerticalGradient(Hex(0x5FE39A), Hex(0x129A5C), 60.0f, 170.0f), Hex(0x0B5A36), 4.0f);
    c.Fill(Segment({70.0f, 146.0f}, {140.0f, 76.0f}, 3.0f), Hex(0xDFFFEF, 0.85f));
}

void AdIconRally(Canvas& c) {
    Tile(c, Hex(0xFFD36B), Hex(0xF0641E));
    // A checkered flag behind the wheel.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            c.Fill(Box({72.0f + 22.0f * static_cast<float>(col), 64.0f + 22.0f * static_cast<float>(row)},
                       {11.0f, 11.0f}, 0.0f),
                   (row + col) % 2 == 0 ? Hex(0x22252E) : Hex(0xFFFFFF));
    // The pole covers the flag's left edge at x = 61, and the wheel then covers the flag's lower
    // right corner.
    c.Fill(Segment({58.0f, 52.0f}, {58.0f, 200.0f}, 5.0f), Hex(0x5A2A0A));
    Wheel(c, {152.0f, 152.0f}, 62.0f);
}

// Scenes: 512 x 256 pixels, 256 x 128 design units; the video shows a part and pans. Their
// corners are rounded off a little (they lie outside the video's window anyway).
void AdSceneGemwhirl(Canvas& c) {
    c.Fill(Box({128.0f, 64.0f}, {128.0f, 64.0f}, 4.0f), VerticalGradient(Hex(0x2FB56E), Hex(0x0E5A3C), 0.0f, 128.0f));
    const Rgba light[] = {Hex(0x8FD3FF), Hex(0xFFB0D8), Hex(0xFFF29A), Hex(0xC6A8FF)};
    const Rgba dark[] = {Hex(0x2E5FD8), Hex(0xD8246E), Hex(0xF08A12), Hex(0x6A3FD8)};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 10; ++col) {
            // The last gem sits at (241, 108); more rows or columns would run off the 256 x 128
            // area.
            const vec2 at{16.0f + 25.0f * static_cast<float>(col), 18.0f + 30.0f * static_cast<float>(row)};
            c.Fill(Box(at, {12.0f, 13.0f}, 4.0f), Hex(0x000000, 0.18f));
            // A fixed formula picks the colour pair, so the board is the same on each run. Row 0
            // goes 0, 3, 2, 1 and repeats, row 1 is 3 throughout because 7 + 4 * col leaves 3, and
            // row 3 alternates 1 and 3.
            const int k = (row * 7 + col * 3 + row * col) % 4;
            Gem(c, at, 10.0f, light[k], dark[k]);
        }
}

void AdSceneCloudhop(Canvas& c) {
    c.Fill(Box({128.0f, 64.0f}, {128.0f, 64.0f}, 4.0f), VerticalGradient(Hex(0x9ED8FF), Hex(0x4A86F0), 0.0f, 128.0f));
    for (int i = 0; i < 5; ++i) {
        const float x = 24.0f + 52.0f * static_cast<float>(i);
        // Platforms alternate between y = 96 and y = 78.
        const float y = 96.0f - 18.0f * static_cast<float>(i % 2);
        // Soil goes first so the turf overlaps its upper part.
        c.Fill(Box({x, y + 10.0f}, {20.0f, 6.0f}, 6.0f), Hex(0x6B4A2A));
        c.Fill(Box({x, y}, {22.0f, 7.0f}, 7.0f), Hex(0x5FD26A));
        Cloud(c, {x + 20.0f, 24.0f + 10.0f * static_cast<float>(i % 3)}, 0.45f, 0.9f);
    }
    // At this scale the basket ends near y = 74, clear of the middle platform's turf, which starts
    // at 89.
    Balloon(c, {120.0f, 40.0f}, 0.38f);
}

void AdSceneMintleaf(Canvas& c) {
    c.Fill(Box({128.0f, 64.0f}, {128.0f, 64.0f}, 4.0f), VerticalGradient(Hex(0xF4FFF9), Hex(0xCFF5E3), 0.0f, 128.0f));
    // One height for each pass of the loop below; keep the two counts equal.
    const float heights[] = {40.0f, 62.0f, 34.0f, 78.0f, 56.0f, 90.0f, 70.0f, 96.0f};
    for (int i = 0; i < 8; ++i) {
        const float x = 22.0f + 30.0f * static_cast<float>(i), h = heights[i];
        // Centre and half height both derive from h, so bars stand on y = 118: h = 40 gives centre
        // 98 and half height 20, spanning 78 to 118.
        c.Fill(Box({x, 118.0f - 0.5f * h}, {10.0f, 0.5f * h}, 4.0f),
               VerticalGradient(Hex(0x5FE39A), Hex(0x129A5C), 118.0f - h, 118.0f));
    }
    c.Fill(Segment({8.0f, 120.0f}, {248.0f, 120.0f}, 1.5f), Hex(0x0B5A36, 0.5f));
    // The coin comes after the bars because it overlaps the top of the last one, which reaches y =
    // 22.
    const Shape coin = sdf::Circle({226.0f, 24.0f}, 16.0f);
    c.FillOutlined(coin, VerticalGradient(Hex(0xFFE27A), Hex(0xF5A623), 8.0f, 40.0f), Hex(0x8A5A0A), 2.0f);
}

void AdSceneRally(Canvas& c) {
    // The gradient ends at 90 because the road covers everything from 96 down.
    c.Fill(Box({128.0f, 64.0f}, {128.0f, 64.0f}, 4.0f), VerticalGradient(Hex(0xFFE2A8), Hex(0xFF9A5A), 0.0f, 90.0f));
    // Hills are 70 apart but 92 wide and filled one by one, so their translucent overlaps come out
    // darker. The road then hides their lower parts.
    for (int i = 0; i < 4; ++i)
        c.Fill(sdf::Circle({32.0f + 70.0f * static_cast<float>(i), 112.0f}, 46.0f), Hex(0xC8642E, 0.6f));
    c.Fill(Box({128.0f, 112.0f}, {128.0f, 16.0f}, 0.0f), Hex(0x4A3A30));
    for (int i = 0; i < 8; ++i)
        c.Fill(Box({16.0f + 32.0f * static_cast<float>(i), 112.0f}, {9.0f, 2.0f}, 1.0f), Hex(0xFFE27A));
    // Half size puts the wheels' lowest point at 90 + 0.5 * 23 = 101.5, just inside the road and
    // above its dashes.
    Truck(c, {70.0f, 90.0f}, 0.5f);
    Truck(c, {182.0f, 90.0f}, 0.5f);
}

}  // namespace tarvex::spritegen::art
