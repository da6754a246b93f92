#include "canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tarvex::spritegen {

namespace {

// Gives fully transparent pixels the colour of their visible neighbours, so that a filtered,
// scaled sprite does not pick up a dark fringe from the invisible colour around its edge.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height) {
    constexpr int passes = 4;
    std::vector<std::uint8_t> known(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) known[static_cast<std::size_t>(i)] = rgba[4 * i + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<std::uint8_t> next = known;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int i = y * width + x;
                if (known[static_cast<std::size_t>(i)]) continue;
                int sum[3] = {0, 0, 0};
                int n = 0;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const int j = ny * width + nx;
                    if (!known[static_cast<std::size_t>(j)]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += rgba[4 * j + c];
                    ++n;
                }
                if (n == 0) continue;
                for (int c = 0; c < 3; ++c) rgba[4 * i + c] = static_cast<std::uint8_t>(sum[c] / n);
                next[static_cast<std::size_t>(i)] = 1;
            }
        }
        known.swap(next);
    }
    for (int i = 0; i < width * height; ++i) {
        if (!known[static_cast<std::size_t>(i)]) rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
    }
}

}  // namespace

Rgba Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](glm::vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Canvas::Canvas(int pixelWidth, int pixelHeight, float designWidth)
    : width(pixelWidth),
      height(pixelHeight),
      scale(static_cast<float>(pixelWidth) / designWidth),
      pixels(static_cast<std::size_t>(4 * pixelWidth * pixelHeight), 0.0f) {}

glm::vec2 Canvas::DesignPoint(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale};
}

void Canvas::Blend(int index, const Rgba& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* px = &pixels[static_cast<std::size_t>(4 * index)];
    px[0] = c.r * a + px[0] * (1.0f - a);
    px[1] = c.g * a + px[1] * (1.0f - a);
    px[2] = c.b * a + px[2] * (1.0f - a);
    px[3] = a + px[3] * (1.0f - a);
}

void Canvas::Fill(const Shape& shape, const Rgba& colour, float softness) {
    Fill(
        shape, [colour](glm::vec2) { return colour; }, softness);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    // Coverage falls from 1 to 0 across one pixel (plus the softness) centred on the edge.
    const float edge = 1.0f + softness * scale;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec2 p = DesignPoint(x, y);
            const float d = shape(p) * scale;
            const float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(y * width + x, paint(p), coverage);
        }
    }
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, const Rgba& outlineColour, float outlineWidth) {
    Fill(sdf::Offset(shape, outlineWidth), outlineColour);
    Fill(shape, paint);
}

void Canvas::Shadow(const Shape& shape, glm::vec2 offset, float blur, float alpha) {
    Fill(sdf::Translate(shape, offset), Rgba{0.0f, 0.0f, 0.0f, alpha}, blur);
}

void Canvas::PaintEach(const Paint& paint) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) Blend(y * width + x, paint(DesignPoint(x, y)), 1.0f);
    }
}

std::string Canvas::WritePng(const std::filesystem::path& path) const {
    // PNG stores straight (not premultiplied) alpha.
    std::vector<std::uint8_t> bytes(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const float a = pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            const float straight = a > 0.0f ? pixels[i + c] / a : 0.0f;
            bytes[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        bytes[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    BleedIntoTransparent(bytes, width, height);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, bytes.data(), width * 4)) {
        return "cannot write " + path.string();
    }
    return {};
}

}  // namespace tarvex::spritegen
