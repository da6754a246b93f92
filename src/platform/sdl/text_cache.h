// TextCache: text drawn with SDL2_ttf through a glyph cache. Each font size gets atlas
// pages (single-channel GL textures) that fill up as new glyphs appear; a label is then
// just quads, one per glyph, batched with the rest of the UI. Layout: lines broken at '\n'
// and, when wrapping, at spaces; horizontal and vertical alignment inside a rectangle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextStyle {
    float pixelSize = 32.0f;
    bool bold = false;
    Color color = Color::White();
    int alignX = 0;  // 0 left, 1 centre, 2 right
    int alignY = 0;  // 0 top, 1 middle, 2 bottom
    bool wrap = false;
};

class TextCache {
public:
    TextCache(std::string regularFont, std::string boldFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Whether the regular font opened (else text draws nothing; the error says why).
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Appends glyph quads for `text` laid out in `rect` (x, y, w, h; pixels, origin bottom
    // left). `transform`, when given, maps the quads afterwards (rotated or scaled UI).
    void Layout(std::string_view text, const glm::vec4& rect, const TextStyle& style, std::vector<QuadDraw>& out,
                const glm::mat4* transform = nullptr);
    // Width and height of the text's lines (no wrapping).
    glm::vec2 Measure(std::string_view text, const TextStyle& style);
    size_t glyphCount() const;

private:
    struct Glyph {
        int page = -1;
        glm::ivec2 pos{0}, size{0};  // in the atlas page
        int advance = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int lineSkip = 0, height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
        uint64_t lastUsed = 0;
    };
    struct Page {
        unsigned texture = 0;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    Face* GetFace(int pixelSize, bool bold);
    const Glyph& GetGlyph(Face& f, uint32_t ch);
    bool Place(glm::ivec2 size, int& page, glm::ivec2& pos);

    std::string regular_, bold_;
    bool ok_ = false;
    std::string error_;
    std::unordered_map<int, Face> faces_;  // key: size * 2 + bold
    std::vector<Page> pages_;
    size_t current_ = 0;  // the page being filled
    uint64_t uses_ = 0;
    static constexpr int kPageSize = 512;
    static constexpr size_t kMaxFaces = 12;
    static constexpr size_t kMaxPages = 16;  // 4 MB of glyphs at most
};

}  // namespace eng
