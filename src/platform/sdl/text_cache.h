// TextCache: text drawn with SDL2_ttf through a glyph cache. Glyphs of every font size
// share atlas pages (single-channel GL textures) that fill up as new glyphs appear; a line
// of text is then just quads, one per glyph, batched with the rest of the UI. Line breaking
// and alignment belong to the UI layout; this draws and measures single lines. Outlined
// glyphs (display type) are drawn with SDL_ttf's outline; they sit centred on the plain
// glyph, so an outline pass drawn first frames the fill. Each weight's font file is opened
// once: every size and outline is that one font set to it when a new glyph is drawn (a
// FreeType face per size held its own copy of the font's tables and SDL_ttf's glyph cache).
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TextCache {
  public:
    TextCache(std::string regularFont, std::string boldFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Whether the regular font opened (else text draws nothing; the error says why).
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Width in pixels of one line of text (UTF-8) at this size.
    float Width(std::string_view text, float pixelSize, bool bold);
    // Height of the glyph boxes of that size (ascent to descent), in pixels.
    float GlyphHeight(float pixelSize, bool bold);
    // Appends one line's glyph quads, the line's top-left corner at topLeft (pixels, origin
    // bottom left); returns the advance. With outline > 0 the quads are the glyphs grown by
    // that many pixels on every side (the advance stays the plain one).
    float DrawLine(std::string_view text, glm::vec2 topLeft, float pixelSize, bool bold, const Color& color,
                   std::vector<QuadDraw>& out, int outline = 0);
    size_t glyphCount() const;
    // Called before the atlas starts over and overwrites glyphs a frame still being drawn
    // elsewhere may show (the backend waits for its render thread there).
    void SetBeforeReuse(std::function<void()> fn) { beforeReuse_ = std::move(fn); }

  private:
    struct Glyph {
        int page = -1;
        glm::ivec2 pos{0}, size{0};  // pixels in the atlas page
        int advance = 0;             // pixels
    };
    // One size, weight and outline: its metrics and the glyphs already in the atlas.
    // A weight's font, opened once, and the size and outline it is set to now.
    struct Font {
        TTF_Font* font = nullptr;
        int pixelSize = 0, outline = 0;  // pixels
    };
    struct Face {
        Font* font = nullptr;            // the weight's shared font
        int pixelSize = 0, outline = 0;  // pixels
        int lineSkip = 0, height = 0;    // pixels
        // ASCII in place (looked up and filled without a heap allocation), the rest in a map.
        std::array<Glyph, 128> ascii{};
        std::bitset<128> asciiKnown;
        std::unordered_map<uint32_t, Glyph> glyphs;
        uint64_t lastUsed = 0;
        int key = -1;  // see faces_; -1: a free slot
        void Forget() {
            asciiKnown.reset();
            glyphs.clear();
        }
    };
    struct Page {
        unsigned texture = 0;
        int shelfX = 0, shelfY = 0, shelfH = 0;  // pixels: the free spot and the row height
    };
    Face* GetFace(int pixelSize, bool bold, int outline = 0);
    const Glyph& GetGlyph(Face& f, uint32_t ch);
    // Sets the face's shared font to the face's size and outline (when another face used it last).
    void Select(const Face& f);
    bool Place(glm::ivec2 size, int& page, glm::ivec2& pos);

    std::string regular_, bold_;
    Font regularFont_;
    Font boldFont_;  // not open when the bold file is the regular one or cannot be opened
    std::function<void()> beforeReuse_;
    bool ok_ = false;
    std::string error_;
    // Key: (size * 2 + bold) * kMaxOutline + outline. All kMaxFaces slots are made up front, so
    // a new size reuses one in place instead of allocating.
    std::vector<Face> faces_;
    std::vector<unsigned char> alpha_;  // a new glyph's coverage on its way to the atlas
    std::vector<Page> pages_;
    size_t current_ = 0;  // the page being filled
    uint64_t uses_ = 0;
    static constexpr int kPageSize = 512;  // pixels per side
    // Every size, weight and outline one screen shows keeps its glyphs: the lobby alone uses
    // more than 24, and dropping one a frame redrew its glyphs each time.
    static constexpr size_t kMaxFaces = 64;
    static constexpr int kMaxOutline = 32;   // pixels (exclusive)
    static constexpr size_t kMaxPages = 16;  // 4 MB of glyphs at most
};

}  // namespace eng
