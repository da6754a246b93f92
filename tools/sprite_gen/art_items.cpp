/*
 * Draws the keys, coin, star, countdown digits and tapping hand by combining distance shapes and
 * painting them onto the canvas. Later paint covers earlier paint, so each picture goes from
 * shadow to outlined body to highlights. Coordinates are design units with y pointing down. The
 * two keys share one helper and the three digits another, which keeps their outlines and colours
 * alike.
 */
#include "sprite_art.h"

namespace tarvex::spritegen::art {

using glm::vec2;
using namespace sdf;

namespace {

const Rgba goldTop = Hex(0xFFE27A);
const Rgba goldBottom = Hex(0xF5A623);
const Rgba goldLine = Hex(0x7A4A0E);
const Rgba gloss = Hex(0xFFFFFF, 0.55f);

constexpr float keyTilt = 40.0f;  // degrees: bow upper left, bit lower right
const vec2 centre{128.0f, 128.0f};
constexpr float digitStroke = 22.0f;  // half the stroke width of the countdown digits

// A key lying flat, bow on the left, before it is tilted.
Shape KeyShape() {
    // The hole is cut from the bow before the shaft joins. The shaft starts at 160 - 56 = 104,
    // right by the hole's edge at 86 + 19 = 105, so it meets the ring without filling the hole.
    const vec2 bow{86.0f, 128.0f};
    return Union({Subtract(sdf::Circle(bow, 48.0f), sdf::Circle(bow, 19.0f)),
                  Box({160.0f, 128.0f}, {56.0f, 13.0f}, 6.0f), Box({190.0f, 148.0f}, {9.0f, 20.0f}, 4.0f),
                  Box({168.0f, 143.0f}, {8.0f, 15.0f}, 4.0f)});
}

void Key(Canvas& c, bool isCollected) {
    const Shape key = Rotate(KeyShape(), centre, keyTilt);
    // The locked key keeps the same silhouette and outline width, so the two pictures line up, but
    // stays flat grey with no shadow or gloss.
    if (!isCollected) {
        c.FillOutlined(key, Paint([](vec2) { return Hex(0xAEB4BC); }), Hex(0x80868E), 6.0f);
        return;
    }
    c.Shadow(Offset(key, 6.0f), {0.0f, 5.0f}, 4.0f, 0.25f);
    c.FillOutlined(key, VerticalGradient(goldTop, goldBottom, 50.0f, 200.0f), goldLine, 6.0f);
    // Highlights are placed on the untilted key and then turned about the same centre by the same
    // angle; change one rotation and they slide off the metal.
    c.Fill(Rotate(Arc({86.0f, 128.0f}, 34.0f, 215.0f, 45.0f, 4.5f), centre, keyTilt), gloss);
    c.Fill(Rotate(Segment({122.0f, 123.0f}, {200.0f, 123.0f}, 3.0f), centre, keyTilt), Hex(0xFFFFFF, 0.4f));
}

// A digit from stroke shapes, chunky and round, with an outline and a drop shadow.
void Digit(Canvas& c, const Shape& strokes) {
    // Grown by the outline's width, so the shadow fits the outlined digit and not just its
    // strokes.
    c.Shadow(Offset(strokes, 10.0f), {0.0f, 6.0f}, 4.0f, 0.3f);
    c.FillOutlined(strokes, VerticalGradient(Hex(0xFFF7C2), Hex(0xFFC21F), 30.0f, 230.0f), Hex(0x5B2E00), 10.0f);
}

}  // namespace

void KeyCollected(Canvas& c) { Key(c, true); }
void KeyLocked(Canvas& c) { Key(c, false); }

void Coin(Canvas& c) {
    const Shape rim = sdf::Circle(centre, 112.0f);
    c.Shadow(Offset(rim, 5.0f), {0.0f, 4.0f}, 4.0f, 0.2f);
    c.FillOutlined(rim, VerticalGradient(goldTop, goldBottom, 16.0f, 240.0f), Hex(0x8A5A0A), 5.0f);
    c.Fill(sdf::Circle(centre, 84.0f), Hex(0xD98E0B));
    // Five units smaller than the disc beneath, which leaves a darker ring between the rim and the
    // face.
    c.Fill(sdf::Circle(centre, 79.0f), VerticalGradient(Hex(0xF7B52C), Hex(0xFFD54F), 50.0f, 210.0f));
    const Shape star = Offset(sdf::Star({128.0f, 132.0f}, 40.0f, 18.0f, 5), 4.0f);
    // The dark copy, 3 units lower, must come first: only its lower edges show under the pale
    // star, which makes it look raised.
    c.Fill(Translate(star, {0.0f, 3.0f}), Hex(0xB8740A));
    c.Fill(star, Hex(0xFFF3B0));
    c.Fill(Arc(centre, 98.0f, 225.0f, 35.0f, 5.0f), gloss);
}

void Star(Canvas& c) {
    const Shape star = Offset(sdf::Star({128.0f, 136.0f}, 106.0f, 46.0f, 5), 9.0f);
    c.Shadow(Offset(star, 7.0f), {0.0f, 5.0f}, 4.0f, 0.22f);
    c.FillOutlined(star, VerticalGradient(Hex(0xFFE45C), Hex(0xFFA000), 20.0f, 230.0f), Hex(0xB35C00), 7.0f);
    // The circle reaches beyond the star, so it is clipped to a star shrunk by 10, which keeps the
    // shine off the edge.
    c.Fill(Intersect(Offset(star, -10.0f), sdf::Circle({96.0f, 92.0f}, 44.0f)), Hex(0xFFFFFF, 0.3f));
}

void Digit1(Canvas& c) {
    // Both strokes start at the same point, so their round ends merge into one smooth corner.
    Digit(c, Union(Segment({140.0f, 54.0f}, {140.0f, 202.0f}, digitStroke),
                   Segment({140.0f, 54.0f}, {100.0f, 86.0f}, digitStroke)));
}

void Digit2(Canvas& c) {
    // The arc is centred on 295 degrees and spans 95 either side, so it ends at 390, or 30
    // degrees: 50 * cos 30 = 43.3 right and 50 * sin 30 = 25 down. Change the arc and this point
    // must follow, or the diagonal comes loose.
    const vec2 arcEnd{128.0f + 43.3f, 96.0f + 25.0f};
    Digit(c,
          Union({Arc({128.0f, 96.0f}, 50.0f, 295.0f, 95.0f, digitStroke), Segment(arcEnd, {82.0f, 202.0f}, digitStroke),
                 Segment({82.0f, 202.0f}, {178.0f, 202.0f}, digitStroke)}));
}

void Digit3(Canvas& c) {
    // Two bowls that meet in the middle, where a short tongue points left.
    const vec2 middle{127.0f, 120.0f};
    // Both arcs end at middle: the upper at 325 + 125 = 450, straight down, where 80 + 40 = 120;
    // the lower at 35 - 125 = -90, straight up, where 164 - 44 = 120.
    Digit(c, Union({Arc({127.0f, 80.0f}, 40.0f, 325.0f, 125.0f, digitStroke),
                    Arc({127.0f, 164.0f}, 44.0f, 35.0f, 125.0f, digitStroke),
                    Segment({108.0f, middle.y}, middle, digitStroke)}));
}

void TapHand(Canvas& c) {
    const vec2 tip{112.0f, 70.0f};
    const Shape finger = Segment(tip, {112.0f, 160.0f}, 20.0f);
    const Shape palm = Box({148.0f, 186.0f}, {50.0f, 44.0f}, 28.0f);
    const Shape fingers =
        Union({Segment({148.0f, 136.0f}, {148.0f, 160.0f}, 18.0f), Segment({182.0f, 142.0f}, {182.0f, 166.0f}, 17.0f),
               Segment({96.0f, 184.0f}, {78.0f, 150.0f}, 16.0f)});
    // The folded fingers are joined plainly to each other first, and only then blended into the
    // hand, which softens the joints with the palm.
    const Shape hand = SmoothUnion(SmoothUnion(finger, palm, 10.0f), fingers, 8.0f);
    const Rgba ink = Hex(0x2D3436);
    // Two ripples above the fingertip say "tap here".
    const Shape ripples = Union(Arc(tip, 36.0f, 270.0f, 48.0f, 4.0f), Arc(tip, 54.0f, 270.0f, 40.0f, 4.0f));
    c.FillOutlined(ripples, Paint([](vec2) { return Hex(0xFFFFFF); }), ink, 4.0f);
    c.Shadow(Offset(hand, 8.0f), {0.0f, 6.0f}, 4.0f, 0.25f);
    c.FillOutlined(hand, VerticalGradient(Hex(0xFFFFFF), Hex(0xE6ECF2), 60.0f, 230.0f), ink, 8.0f);
    // Creases between the folded fingers.
    c.Fill(Segment({131.0f, 150.0f}, {131.0f, 168.0f}, 2.5f), Hex(0x2D3436, 0.5f));
    // Each crease sits where two strokes meet. The middle one ends at 148 + 18 = 166 and the next
    // begins at 182 - 17 = 165, hence 166 here; the crease at 131 lies between 130 and 132 in the
    // same way.
    c.Fill(Segment({166.0f, 156.0f}, {166.0f, 174.0f}, 2.5f), Hex(0x2D3436, 0.5f));
}

}  // namespace tarvex::spritegen::art
