// Sprite generator: an RGBA image that shapes are painted onto with anti-aliased edges.
// Drawing happens in design units: the canvas is designWidth units wide whatever its pixel size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "sdf.h"

namespace tarvex::spritegen {

struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

Rgba Hex(unsigned rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);

// Colour at a design-space point, for gradients.
using Paint = std::function<Rgba(glm::vec2)>;

// A vertical gradient from top colour at y0 to bottom colour at y1.
Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1);

class Canvas {
  public:
    Canvas(int width, int height, float designWidth = 256.0f);

    int Width() const { return width; }
    int Height() const { return height; }
    float DesignHeight() const { return static_cast<float>(height) / scale; }

    // Paints the inside of shape. softness widens the edge, in design units (0 = crisp).
    void Fill(const Shape& shape, const Rgba& colour, float softness = 0.0f);
    void Fill(const Shape& shape, const Paint& paint, float softness = 0.0f);
    // The shape, grown by outlineWidth in outlineColour, then the shape itself on top.
    void FillOutlined(const Shape& shape, const Paint& paint, const Rgba& outlineColour, float outlineWidth);
    // A blurred, offset copy of the shape in a translucent colour: a soft drop shadow.
    void Shadow(const Shape& shape, glm::vec2 offset, float blur, float alpha);
    // Composites a colour that the function picks for every pixel (with its own alpha).
    void PaintEach(const Paint& paint);

    // Alpha (0..1) of a pixel, for checks.
    float AlphaAt(int x, int y) const { return pixels[4 * (y * width + x) + 3]; }

    // Writes the PNG in the smallest lossless form (WriteCompactPng). Returns an empty string
    // on success, otherwise a message naming the file.
    std::string WritePng(const std::filesystem::path& path) const;

  private:
    void Blend(int index, const Rgba& colour, float coverage);
    glm::vec2 DesignPoint(int x, int y) const;

    int width = 0;
    int height = 0;
    float scale = 1.0f;         // pixels per design unit
    std::vector<float> pixels;  // premultiplied RGBA, row by row from the top
};

// Writes straight-alpha RGBA pixels (width x height, rows top down) as a PNG of the fewest
// bytes without loss: grey + alpha or a palette when the pixels allow, zlib level 9.
std::string WriteCompactPng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                            int height);

}  // namespace tarvex::spritegen
