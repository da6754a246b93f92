// Text is drawn from one open font per weight, set to each size and outline as glyphs are
// first drawn: what a size measures and draws must not depend on what the font served before.
#include <SDL_ttf.h>

#include "build_config.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;

namespace {

struct Size {
    int pixels;
    bool bold;
    int outline;  // pixels
};

// What a font opened alone at that size (and outline) reports: advance sum of the line, the
// glyph box height, and the size of the first glyph's bitmap.
struct Alone {
    float width = 0.0f, height = 0.0f;
    glm::vec2 firstGlyph{0.0f};
};

Alone MeasureAlone(const std::string& line, const Size& s) {
    Alone a;
    TTF_Font* f = TTF_OpenFont(s.bold ? TARVEX_FONT_BOLD : TARVEX_FONT, s.pixels);
    EXPECT_NE(f, nullptr) << TTF_GetError();
    if (!f) return a;
    TTF_SetFontOutline(f, s.outline);
    for (char c : line) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv);
        a.width += static_cast<float>(adv);
    }
    a.height = static_cast<float>(TTF_FontHeight(f));
    if (SDL_Surface* g = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(line[0]), SDL_Color{255, 255, 255, 255})) {
        a.firstGlyph = {static_cast<float>(g->w), static_cast<float>(g->h)};
        SDL_FreeSurface(g);
    }
    TTF_CloseFont(f);
    return a;
}

class TextCacheTest : public WindowTest {};

TEST_F(TextCacheTest, EverySizeMeasuresAndDrawsAsTheFontOpenedAtThatSizeAlone) {
    eng::TextCache& text = sdl().text();
    ASSERT_TRUE(text.ok()) << text.error();
    const std::string line = "TAP TO PLAY 0123";
    // Sizes, weights and outlines in turn, and back to ones used before.
    const Size sizes[] = {{18, false, 0}, {64, true, 0}, {64, true, 5},   {120, false, 3}, {18, false, 0},
                          {33, true, 0},  {64, true, 5}, {120, false, 0}, {18, false, 2}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.pixels << " px, bold " << s.bold << ", outline " << s.outline);
        const Alone alone = MeasureAlone(line, s);
        std::vector<eng::QuadDraw> quads;
        const float advance = text.DrawLine(line, {0.0f, 500.0f}, static_cast<float>(s.pixels), s.bold,
                                            eng::Color::White(), quads, s.outline);
        // The advance is always the plain glyphs' (an outline frames them, it does not widen).
        if (s.outline == 0) {
            EXPECT_EQ(advance, alone.width);
            EXPECT_EQ(text.Width(line, static_cast<float>(s.pixels), s.bold), alone.width);
            EXPECT_EQ(text.GlyphHeight(static_cast<float>(s.pixels), s.bold), alone.height);
        }
        ASSERT_FALSE(quads.empty());
        const glm::vec2 drawn{quads[0].p[1].x - quads[0].p[0].x, quads[0].p[2].y - quads[0].p[1].y};
        EXPECT_EQ(drawn, alone.firstGlyph);
    }
}

// More sizes than the cache keeps at once: a size dropped to make room is made again and
// measures as before, and glyphs beyond ASCII (kept apart from the ASCII ones) measure as the
// font's own.
TEST_F(TextCacheTest, SizesDroppedForRoomAndGlyphsBeyondAsciiMeasureAsTheFont) {
    eng::TextCache& text = sdl().text();
    ASSERT_TRUE(text.ok()) << text.error();
    const std::string line = "LEVEL 12";
    const float first = text.Width(line, 20.0f, false);
    EXPECT_EQ(first, MeasureAlone(line, {20, false, 0}).width);
    for (int px = 21; px < 21 + 80; ++px) text.Width(line, static_cast<float>(px), px % 2 == 0);
    EXPECT_EQ(text.Width(line, 20.0f, false), first);

    TTF_Font* f = TTF_OpenFont(TARVEX_FONT, 40);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(f, 0xE9, &minx, &maxx, &miny, &maxy, &adv), 0) << TTF_GetError();  // é
    TTF_CloseFont(f);
    EXPECT_GT(adv, 0);
    EXPECT_EQ(text.Width("\xC3\xA9", 40.0f, false), static_cast<float>(adv));
    EXPECT_EQ(text.Width("e\xC3\xA9"
                         "e",
                         40.0f, false),
              2.0f * text.Width("e", 40.0f, false) + static_cast<float>(adv));
}

}  // namespace
