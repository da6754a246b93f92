/*
 * Reads the window's default framebuffer back into memory, turns it upright and opaque, and can
 * save the result as a PNG, all on the thread where the GL context is current and before the
 * buffer swap, which leaves the back buffer's contents undefined.
 */
#include "platform/sdl/screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "platform/sdl/gl_api.h"

namespace eng {

std::vector<unsigned char> ReadFramebuffer(glm::ivec2 size) {
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows arrive without padding, matching the stride in row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> tmp(row);
    // Swaps rows from both ends inwards; with height 5, rows 0 and 4 then 1 and 3 trade places,
    // and row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        unsigned char* a = pixels.data() + static_cast<size_t>(y) * row;
        unsigned char* b = pixels.data() + static_cast<size_t>(size.y - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window has no meaningful alpha; store it opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool SaveScreenshot(const std::string& path, glm::ivec2 size, std::string& error) {
    const std::vector<unsigned char> pixels = ReadFramebuffer(size);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace eng
