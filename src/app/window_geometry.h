// Window geometry: the desktop window's size, place and full-screen state, remembered between
// runs in window.json in the data folder. Read before the window opens and written when the
// game ends. A damaged file costs nothing but the remembered values: a file that is no JSON
// object (malformed, a number beyond a double) is the default window, and each field that
// cannot be used keeps its default; either is one warning naming the file. Load never throws.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

struct WindowGeometry {
    static constexpr int kMaxSide = 16384;        // screen coordinates; the usual largest GL texture
    static constexpr int kMaxCoordinate = 65535;  // screen coordinates either way of the origin

    glm::ivec2 size{540, 960};           // screen coordinates
    std::optional<glm::ivec2> position;  // top-left corner in screen coordinates; none = centred
    bool fullscreen = false;

    // The file's values; a missing file is the defaults, silently. `warning` gets one line
    // naming the file and every field that was refused (empty when there was none).
    static WindowGeometry Load(const std::string& path, std::string& warning);
    // Writes the file whole or not at all (a new file renamed over the old one); false with
    // `error` set when it cannot.
    bool Save(const std::string& path, std::string& error) const;

    // window.json in the data folder.
    static std::string PathIn(const std::string& dataDir);
};
