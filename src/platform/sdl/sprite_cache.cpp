#include "platform/sdl/sprite_cache.h"

#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/content_path.h"
#include "platform/sdl/gl_api.h"

namespace eng {

SpriteCache::~SpriteCache() {
    for (auto& [name, e] : sprites_)
        if (e.owned && e.sprite.texture) glDeleteTextures(1, &e.sprite.texture);
}

void SpriteCache::Put(const std::string& name, unsigned texture, glm::ivec2 size) {
    Entry& e = sprites_[name];
    if (e.owned && e.sprite.texture && e.sprite.texture != texture) glDeleteTextures(1, &e.sprite.texture);
    e = Entry{{texture, size}, false};
}

const SpriteCache::Sprite& SpriteCache::Get(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.sprite;
    Entry& e = sprites_[name];
    if (name.empty()) return e.sprite;
    std::string why;
    const std::string path = ContentPathIn(folder_, name + ".png", why);
    if (path.empty()) {
        if (warn_) warn_("SPRITE: '" + name + "': " + name + ".png " + why + "; drawing a plain quad");
        return e.sprite;
    }
    int w = 0, h = 0, n = 0;
    // Grey sprites (most icons, the glow, the shine, the vignette) are stored grey in their
    // PNG: they keep two channels (or one) on the card too, and a swizzle hands the shaders
    // the same RGBA they would sample from a four-channel texture, at half the memory or less.
    if (!stbi_info(path.c_str(), &w, &h, &n)) n = 4;
    const int channels = n == 1 || n == 2 ? n : 4;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, channels);
    if (!pixels) {
        if (warn_)
            warn_("SPRITE: cannot load '" + name + "' from " + path + " (" + stbi_failure_reason() +
                  "); drawing a plain quad");
        return e.sprite;
    }
    // PNG rows run top to bottom; GL textures start at the bottom.
    const size_t row = static_cast<size_t>(w) * static_cast<size_t>(channels);
    std::vector<unsigned char> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* a = pixels + static_cast<size_t>(y) * row;
        unsigned char* b = pixels + static_cast<size_t>(h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (channels == 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        if (channels == 2)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, channels == 2 ? GL_GREEN : GL_ONE);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
    e = Entry{{tex, {w, h}}, true};
    return e.sprite;
}

}  // namespace eng
