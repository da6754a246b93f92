/*
 * Rasterises distance-function shapes into a float pixel buffer and saves the result as a compact
 * PNG. The fills, shadows and PaintEach all end in Blend, which composites one pixel over what is
 * already there, so the order of calls is the stacking order. Colour stays premultiplied while
 * drawing; WritePng divides the alpha back out, rounds to bytes, recolours invisible pixels and
 * hands the bytes to WriteCompactPng, which picks a pixel format and leaves the libpng calls to
 * WritePngFile. Errors come back as text, and an empty string means success.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tarvex::spritegen {

namespace {

// Gives fully transparent pixels the colour of their visible neighbours, so that a filtered,
// scaled sprite does not pick up a dark fringe from the invisible colour around its edge.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height) {
    // Each pass carries colour one pixel further out, so four passes cover a rim four pixels deep.
    constexpr int passes = 4;
    std::vector<std::uint8_t> known(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) known[static_cast<std::size_t>(i)] = rgba[4 * i + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // New pixels are marked in a copy, so a pass reads only pixels known before it began.
        // Marking them in known would let colour run along the scan direction within a single
        // pass.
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
                // Only the colour changes: alpha stays 0, so the picture looks the same. The
                // average is truncated, so neighbours of 200 and 101 give 150.
                for (int c = 0; c < 3; ++c) rgba[4 * i + c] = static_cast<std::uint8_t>(sum[c] / n);
                next[static_cast<std::size_t>(i)] = 1;
            }
        }
        known.swap(next);
    }
    for (int i = 0; i < width * height; ++i) {
        // Pixels out of reach share one white, which is grey and so does not rule out the grey
        // format, and takes at most one palette entry.
        if (!known[static_cast<std::size_t>(i)]) rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
    }
}

}  // namespace

// Takes 0xRRGGBB and ignores higher bits: 0x5B6EE1 gives 91, 110 and 225, each over 255. The
// colour is not multiplied by alpha here, as Blend does that.
Rgba Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
    // The clamp holds the end colours outside the range, since Mix itself would extrapolate. From
    // y0 = 44 to y1 = 212, y = 128 gives 84 / 168 = 0.5. The two ends must differ.
    return [=](glm::vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// The scale comes from the width alone, so design units stay square and the design height follows:
// 512 x 256 pixels at 256 units wide gives scale 2 and a height of 128. Zeroed pixels are a fully
// transparent canvas.
Canvas::Canvas(int pixelWidth, int pixelHeight, float designWidth)
    : width(pixelWidth),
      height(pixelHeight),
      scale(static_cast<float>(pixelWidth) / designWidth),
      pixels(static_cast<std::size_t>(4 * pixelWidth * pixelHeight), 0.0f) {}

glm::vec2 Canvas::DesignPoint(int x, int y) const {
    // Samples at the pixel's centre, hence the half: at scale 2, pixel 0 lies at 0.25 units.
    return {(static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale};
}

// Source-over on premultiplied pixels: c is straight colour and is multiplied by a here. White at
// 0.5 over opaque black gives colour 0.5 and alpha 0.5 + 1 * 0.5 = 1.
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
            // With a crisp edge, a pixel centre on the outline gets 0.5, and one half a pixel
            // inside gets 1. Softness 6 at scale 1 makes the edge 7 pixels wide, fading from 3.5
            // inside to 3.5 outside.
            const float coverage = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(y * width + x, paint(p), coverage);
        }
    }
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, const Rgba& outlineColour, float outlineWidth) {
    // The outline is a full, larger shape rather than a band, so a translucent paint on top would
    // let its colour show through.
    Fill(sdf::Offset(shape, outlineWidth), outlineColour);
    Fill(shape, paint);
}

void Canvas::Shadow(const Shape& shape, glm::vec2 offset, float blur, float alpha) {
    // The blur is just a wide edge on the fill. Call this before filling the shape itself, or the
    // shadow lands on top of it.
    Fill(sdf::Translate(shape, offset), Rgba{0.0f, 0.0f, 0.0f, alpha}, blur);
}

void Canvas::PaintEach(const Paint& paint) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) Blend(y * width + x, paint(DesignPoint(x, y)), 1.0f);
    }
}

namespace {

// Borrows its arrays: they must outlive the WritePngFile call.
struct PngImage {
    int width = 0, height = 0;
    int type = 0;              // PNG_COLOR_TYPE_...
    std::size_t channels = 0;  // bytes a pixel in rows
    const std::uint8_t* rows = nullptr;
    const png_color* palette = nullptr;  // with type PALETTE
    const png_byte* alpha = nullptr;     // of each palette entry
    int paletteSize = 0;
};

// libpng's part, on its own so that its error jump leaves no local state behind.
bool WritePngFile(std::FILE* file, const PngImage& img) {
    // With no handlers given, libpng's defaults apply: an error prints a message and jumps to the
    // setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Any libpng error after this point resumes here with a nonzero value. The file stays open,
    // because the caller owns it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    // Filters predict a byte from its neighbours, which seldom helps with palette indices; for the
    // other types libpng may choose a filter for each row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, img.type == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8, img.type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (img.type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, img.palette, img.paletteSize);
        png_set_tRNS(png, info, img.alpha, img.paletteSize, nullptr);
    }
    // Writes the header and the palette, so those must be set before this and the rows must follow
    // it.
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(img.width) * img.channels;
    for (int y = 0; y < img.height; ++y) png_write_row(png, img.rows + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string WriteCompactPng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                            int height) {
    // The smallest lossless form the pixels allow: grey with alpha when every pixel is grey,
    // a palette (with alpha) when there are at most 256 colours, else RGBA; zlib at level 9.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bool grey = true;
    // Stops at the first coloured pixel. Invisible pixels count too, so their hidden colour is
    // also kept without loss.
    for (std::size_t i = 0; i < count && grey; ++i)
        grey = rgba[i * 4] == rgba[i * 4 + 1] && rgba[i * 4] == rgba[i * 4 + 2];
    std::vector<std::uint32_t> colours;  // RGBA packed, sorted
    if (!grey) {
        // 257 is one past the limit: reaching it proves a palette impossible and ends the scan
        // early.
        colours.reserve(257);
        for (std::size_t i = 0; i < count && colours.size() <= 256; ++i) {
            std::uint32_t c = 0;
            // The packed value depends on the machine's byte order, which is harmless: it serves
            // for comparing, and the palette is unpacked the same way.
            std::memcpy(&c, &rgba[i * 4], 4);
            auto at = std::lower_bound(colours.begin(), colours.end(), c);
            if (at == colours.end() || *at != c) colours.insert(at, c);
        }
    }
    const bool palette = !grey && colours.size() <= 256;
    const int type = grey ? PNG_COLOR_TYPE_GRAY_ALPHA : palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA;
    const std::size_t channels = grey ? 2 : palette ? 1 : 4;
    std::vector<std::uint8_t> rows;
    if (grey) {
        rows.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            rows[i * 2] = rgba[i * 4];
            rows[i * 2 + 1] = rgba[i * 4 + 3];
        }
    } else if (palette) {
        rows.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t c = 0;
            std::memcpy(&c, &rgba[i * 4], 4);
            // A palette means the scan above saw every pixel, so the search finds an exact match,
            // and its index is at most 255.
            rows[i] = static_cast<std::uint8_t>(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin());
        }
    } else {
        rows = rgba;
    }

    std::vector<png_color> entries;
    std::vector<png_byte> alphas;
    if (palette)
        for (std::uint32_t c : colours) {
            std::uint8_t v[4];
            std::memcpy(v, &c, 4);
            entries.push_back({v[0], v[1], v[2]});
            alphas.push_back(v[3]);
        }

    const PngImage image{width,       height,         type,          channels,
                         rows.data(), entries.data(), alphas.data(), static_cast<int>(entries.size())};
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return "cannot write " + path.string();
    if (!WritePngFile(file, image)) {
        std::fclose(file);
        return "cannot write " + path.string() + " (libpng failed)";
    }
    // Buffered data may reach the disk only on closing, so a full disk can show up here first.
    if (std::fclose(file) != 0) return "failed writing " + path.string();
    return {};
}

std::string Canvas::WritePng(const std::filesystem::path& path) const {
    // PNG stores straight (not premultiplied) alpha.
    std::vector<std::uint8_t> bytes(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const float a = pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Premultiplied 0.25 at alpha 0.5 becomes 0.5, stored as 128. Zero alpha has no colour
            // to recover and gives black, which the bleed below replaces.
            const float straight = a > 0.0f ? pixels[i + c] / a : 0.0f;
            bytes[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        bytes[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    // Runs on the rounded bytes, so an alpha too faint to survive rounding counts as transparent
    // here too.
    BleedIntoTransparent(bytes, width, height);
    return WriteCompactPng(path, bytes, width, height);
}

}  // namespace tarvex::spritegen
