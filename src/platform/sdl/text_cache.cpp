/*
 * Turns UTF-8 text into textured quads. Measuring and drawing both decode code points, take a face
 * for the size, weight and outline from GetFace, and ask GetGlyph for each glyph; a new one is
 * rendered by SDL_ttf, given a spot by Place and uploaded to an atlas page. Faces of one weight
 * share an open font whose size and outline change under them, so Select runs before the font is
 * used. Even measuring can upload glyphs, so the GL context must be current on the calling thread.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/gl_api.h"

namespace eng {

namespace {

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller guarantees i < s.size(). At least this byte is consumed, so loops over a string
    // end even on malformed text.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. E2
    // 82 AC gives 2, then 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed; the next call starts with it, so a
        // valid character after a cut-off one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

// A failure here leaves ok_ false, which makes GetFace return null and the public calls fall back
// instead of touching a font.
TextCache::TextCache(std::string regularFont, std::string boldFont)
    : regular_(std::move(regularFont)), bold_(std::move(boldFont)), faces_(kMaxFaces) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error_ = std::string("TTF_Init failed: ") + TTF_GetError();
        return;
    }
    constexpr int kFirstSize = 16;  // pixels; each face sets its own before drawing
    regularFont_.font = TTF_OpenFont(regular_.c_str(), kFirstSize);
    if (!regularFont_.font) {
        error_ = "cannot open font " + regular_ + ": " + TTF_GetError();
        return;
    }
    regularFont_.pixelSize = kFirstSize;
    // Place stops at kMaxPages pages, so adding one never reallocates the vector.
    pages_.reserve(kMaxPages);
    ok_ = true;
    // With equal names boldFont_ stays closed, and GetFace uses the regular font for bold text.
    if (bold_.empty()) bold_ = regular_;
    // A missing bold file draws bold text in the regular weight, as before.
    if (bold_ != regular_) boldFont_ = {TTF_OpenFont(bold_.c_str(), kFirstSize), kFirstSize, 0};
}

// The fonts are closed before TTF_Quit, which shuts down the library they belong to.
TextCache::~TextCache() {
    for (Font* f : {&regularFont_, &boldFont_})
        if (f->font) TTF_CloseFont(f->font);
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    if (TTF_WasInit()) TTF_Quit();
}

// Counts cached entries per face: one character at two sizes counts twice, and a space counts
// although it takes no atlas room.
size_t TextCache::glyphCount() const {
    size_t n = 0;
    for (const Face& f : faces_) n += f.asciiKnown.count() + f.glyphs.size();
    return n;
}

// The returned slot stays in place, but a later GetFace may hand it to another size, so a pointer
// kept across such a call must be fetched again.
TextCache::Face* TextCache::GetFace(int pixelSize, bool bold, int outline) {
    if (!ok_) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    outline = std::clamp(outline, 0, kMaxOutline - 1);
    // Outline stays below kMaxOutline, so keys cannot collide: size 20, bold, outline 3 gives (40
    // + 1) * 32 + 3 = 1315.
    const int key = (pixelSize * 2 + (bold ? 1 : 0)) * kMaxOutline + outline;
    ++uses_;
    for (Face& f : faces_)
        if (f.key == key) {
            f.lastUsed = uses_;
            return &f;
        }
    // A free slot (never used: lastUsed 0), else the least recently used size's; the dropped
    // size's glyphs stay in the atlas as dead space until every page is full, when the atlas
    // starts over.
    Face& f = *std::min_element(faces_.begin(), faces_.end(),
                                [](const Face& a, const Face& b) { return a.lastUsed < b.lastUsed; });
    f.Forget();
    f.key = key;
    f.font = bold && boldFont_.font ? &boldFont_ : &regularFont_;
    f.pixelSize = pixelSize;
    f.outline = outline;
    // The metrics below are read at the font's current size, so it must be set first.
    Select(f);
    f.lineSkip = TTF_FontLineSkip(f.font->font);
    f.height = TTF_FontHeight(f.font->font);
    f.lastUsed = uses_;
    return &f;
}

void TextCache::Select(const Face& f) {
    Font& font = *f.font;
    // The recorded size changes only on success, so a failed change is tried again at the next
    // Select.
    if (font.pixelSize != f.pixelSize && TTF_SetFontSize(font.font, f.pixelSize) == 0) font.pixelSize = f.pixelSize;
    if (font.outline != f.outline) {
        TTF_SetFontOutline(font.font, f.outline);
        font.outline = f.outline;
    }
}

// Packs glyphs left to right in rows as high as their tallest glyph, moving on to the next row,
// then the next page. False means the glyph is larger than a page.
bool TextCache::Place(glm::ivec2 size, int& page, glm::ivec2& pos) {
    // Without this check a glyph too tall for an empty page would keep the loop below restarting
    // the atlas for ever.
    if (size.x > kPageSize || size.y > kPageSize) return false;
    for (;;) {
        if (current_ < pages_.size()) {
            Page& p = pages_[current_];
            // At shelfX 500 a glyph 20 wide would end at 520, past 512, so a new row starts. The
            // spare pixel between rows and glyphs keeps linear filtering from picking up a
            // neighbour.
            if (p.shelfX + size.x > kPageSize) {
                p.shelfY += p.shelfH + 1;
                p.shelfX = 0;
                p.shelfH = 0;
            }
            if (p.shelfY + size.y <= kPageSize) {
                pos = {p.shelfX, p.shelfY};
                p.shelfX += size.x + 1;
                p.shelfH = std::max(p.shelfH, size.y);
                page = static_cast<int>(current_);
                return true;
            }
            // Later pages exist here after a restart; their textures are filled again before any
            // new one is made.
            if (current_ + 1 < pages_.size()) {
                ++current_;
                continue;
            }
        }
        if (pages_.size() >= kMaxPages) {
            // Every page is full: start the atlas over (glyphs are rendered again as needed).
            if (beforeReuse_) beforeReuse_();
            // Glyphs and shelves are reset together: a remembered glyph would otherwise point at
            // pixels about to be overwritten.
            for (Face& f : faces_) f.Forget();
            for (Page& old : pages_) old.shelfX = old.shelfY = old.shelfH = 0;
            current_ = 0;
            continue;
        }
        Page p;
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        // Cleared from a zero block in static storage, never written: not const, so it lies in
        // .bss (a const one would be 256 KiB of zeros in the binary) and costs no memory; a new
        // page allocates nothing.
        static unsigned char zero[static_cast<size_t>(kPageSize) * kPageSize];
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // One channel of coverage read as white with that alpha, so the quad shader tints it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        pages_.push_back(p);
        current_ = pages_.size() - 1;
    }
}

// The reference holds until the face is reused or the atlas starts over, which a later GetGlyph on
// any face can cause.
const TextCache::Glyph& TextCache::GetGlyph(Face& f, uint32_t ch) {
    if (ch < f.ascii.size()) {
        if (f.asciiKnown[ch]) return f.ascii[ch];
    } else if (auto it = f.glyphs.find(ch); it != f.glyphs.end()) {
        return it->second;
    }
    Glyph g;
    Select(f);
    TTF_Font* font = f.font->font;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    // Blanks keep page -1 and just their advance, so DrawLine moves on without a quad.
    if (ch != ' ' && ch != '\t') {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
        // Blended glyphs come as ARGB8888; anything else is converted to it.
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = argb;
        }
        // If rendering or placing fails, the glyph is still cached with page -1 and is not tried
        // again until its face forgets it.
        if (s && Place({s->w, s->h}, g.page, g.pos)) {
            g.size = {s->w, s->h};
            std::vector<unsigned char>& alpha = alpha_;
            alpha.resize(static_cast<size_t>(s->w) * s->h);
            for (int y = 0; y < s->h; ++y) {
                // Rows are stepped by pitch, in bytes, since a surface may pad them; the copy in
                // alpha is tightly packed, hence the unpack alignment of 1.
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s->pixels) +
                                                                  static_cast<ptrdiff_t>(y) * s->pitch);
                for (int x = 0; x < s->w; ++x)
                    alpha[static_cast<size_t>(y * s->w + x)] = static_cast<unsigned char>(row[x] >> 24);
            }
            glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(g.page)].texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.pos.x, g.pos.y, g.size.x, g.size.y, GL_RED, GL_UNSIGNED_BYTE,
                            alpha.data());
        }
        if (s) SDL_FreeSurface(s);
    }
    // Stored only after Place, whose restart clears this face too.
    if (ch < f.ascii.size()) {
        f.asciiKnown.set(ch);
        return f.ascii[ch] = g;
    }
    return f.glyphs.emplace(ch, g).first->second;
}

// Sums the plain advances without kerning, as DrawLine does, so both give the same width for the
// same text.
float TextCache::Width(std::string_view text, float pixelSize, bool bold) {
    Face* f = GetFace(static_cast<int>(std::lround(pixelSize)), bold);
    if (!f) return 0.0f;
    float w = 0.0f;
    for (size_t i = 0; i < text.size();) w += static_cast<float>(GetGlyph(*f, NextCodePoint(text, i)).advance);
    return w;
}

float TextCache::GlyphHeight(float pixelSize, bool bold) {
    Face* f = GetFace(static_cast<int>(std::lround(pixelSize)), bold);
    // Without a font the requested size stands in for the height.
    return f ? static_cast<float>(f->height) : pixelSize;
}

float TextCache::DrawLine(std::string_view text, glm::vec2 topLeft, float pixelSize, bool bold, const Color& color,
                          std::vector<QuadDraw>& out, int outline) {
    const int size = static_cast<int>(std::lround(pixelSize));
    Face* f = GetFace(size, bold);
    if (!f) return 0.0f;
    Face* rim = outline > 0 ? GetFace(size, bold, outline) : nullptr;
    // Making the outlined face may have dropped the plain one (least recently used).
    if (rim) f = GetFace(size, bold);
    if (!f) return 0.0f;
    // Whole-pixel positions keep the glyph's texels aligned with screen pixels, so linear
    // filtering does not blur them.
    float x = std::round(topLeft.x);
    const float start = x;
    const float top = std::round(topLeft.y);
    for (size_t i = 0; i < text.size();) {
        const uint32_t ch = NextCodePoint(text, i);
        // Copied, because fetching the outlined glyph next may restart the atlas and clear the map
        // a reference would point into.
        const Glyph plain = GetGlyph(*f, ch);
        const Glyph& g = rim ? GetGlyph(*rim, ch) : plain;
        // An outlined glyph is larger than the plain one by the rim on each side: centre it.
        const glm::vec2 shift = rim && plain.page >= 0 ? glm::vec2(g.size - plain.size) * 0.5f : glm::vec2(0.0f);
        if (g.page >= 0) {
            const float w = static_cast<float>(g.size.x), h = static_cast<float>(g.size.y);
            // A plain glyph 10 wide and an outlined one 14 wide give a shift of 2: the quad starts
            // 2 pixels further left, and likewise higher for the height.
            const float gx = x - std::round(shift.x), gtop = top + std::round(shift.y);
            const float u0 = static_cast<float>(g.pos.x) / kPageSize,
                        u1 = (static_cast<float>(g.pos.x) + w) / kPageSize;
            // Atlas rows run top down, as SDL_ttf renders them.
            const float vTop = static_cast<float>(g.pos.y) / kPageSize,
                        vBot = (static_cast<float>(g.pos.y) + h) / kPageSize;
            QuadDraw q;
            // Corners run counter-clockwise from the bottom left. Screen y grows upwards while v
            // grows down the glyph, so the bottom corners take vBot.
            q.p[0] = {gx, gtop - h, 0};
            q.p[1] = {gx + w, gtop - h, 0};
            q.p[2] = {gx + w, gtop, 0};
            q.p[3] = {gx, gtop, 0};
            q.uv[0] = {u0, vBot};
            q.uv[1] = {u1, vBot};
            q.uv[2] = {u1, vTop};
            q.uv[3] = {u0, vTop};
            q.color = color;
            q.texture = pages_[static_cast<size_t>(g.page)].texture;
            out.push_back(q);
        }
        // The plain advance is used in an outline pass too, so rim and fill stay aligned along the
        // line.
        x += static_cast<float>(plain.advance);
    }
    return x - start;
}

}  // namespace eng
