// SpriteCache: sprite textures loaded by name from a folder of PNGs (NAME.png, read with
// stb_image), each loaded once. A missing or unreadable sprite gives texture 0 (the
// renderer then draws a plain coloured quad) and one warning line per name.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace eng {

class SpriteCache {
  public:
    using Warn = std::function<void(const std::string&)>;
    struct Sprite {
        unsigned texture = 0;
        glm::ivec2 size{0};  // pixels
    };

    SpriteCache(std::string folder, Warn warn) : folder_(std::move(folder)), warn_(std::move(warn)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    const Sprite& Get(const std::string& name);
    // Registers a texture the renderer made (a render target) under a sprite name.
    void Put(const std::string& name, unsigned texture, glm::ivec2 size);
    size_t size() const { return sprites_.size(); }

  private:
    std::string folder_;
    Warn warn_;
    struct Entry {
        Sprite sprite;
        bool owned = false;
    };
    std::unordered_map<std::string, Entry> sprites_;
};

}  // namespace eng
