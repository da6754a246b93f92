// Screenshots: the current GL framebuffer read back (glReadPixels), flipped so the top row
// comes first, and written as a PNG (stb_image_write).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

// Reads the window's back buffer as RGBA rows, top row first.
std::vector<unsigned char> ReadFramebuffer(glm::ivec2 size);
// Writes the window as a PNG; false with error set when the file cannot be written.
bool SaveScreenshot(const std::string& path, glm::ivec2 size, std::string& error);

}  // namespace eng
