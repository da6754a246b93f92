// tarvex_skin_preview_gen CONTENT_DIR OUTPUT_DIR: draws the picture of every skin of
// CONTENT_DIR/skins.json as PREVIEW.png into OUTPUT_DIR: the skin's mesh in its two
// materials' colours with the eyes in theirs, turned, lit and seen as the runner is in the
// store, framed by the same dark outline the runner has in the game. Every picture
// shares one frame, so the skins keep their sizes against each other and stand on one line;
// the pictures are portrait (3 : 4), as the skins are.
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "economy/skin_catalogue.h"
#include "economy/skin_mesh_builder.h"
#include "rasterizer.h"
#include "store_view.h"

namespace {

constexpr int pictureWidth = 192;   // pixels
constexpr int pictureHeight = 256;  // pixels
constexpr float margin = 0.04f;     // of the frame's height, on each side

// Lays a dark rim under the picture: every pixel within outlinePixels of the figure.
void Outline(std::vector<uint8_t>& px, int w, int h) {
    using tarvex::skinpreview::outlinePixels;
    using tarvex::skinpreview::outlineRgb;
    const std::vector<uint8_t> in = px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cover = 0;
            for (int dy = -outlinePixels; dy <= outlinePixels; ++dy)
                for (int dx = -outlinePixels; dx <= outlinePixels; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h || dx * dx + dy * dy > outlinePixels * outlinePixels)
                        continue;
                    cover = std::max<int>(cover, in[(static_cast<size_t>(sy) * w + sx) * 4 + 3]);
                }
            uint8_t* o = &px[(static_cast<size_t>(y) * w + x) * 4];
            const float a = o[3] / 255.0f, m = static_cast<float>(cover) / 255.0f;
            const float outA = a + (1.0f - a) * m;
            if (outA <= 0.0f) continue;
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>((o[c] * a + outlineRgb[c] * (1.0f - a) * m) / outA + 0.5f);
            o[3] = static_cast<uint8_t>(outA * 255.0f + 0.5f);
        }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvex::skinpreview;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1], outDir = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "skin_preview_gen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    try {
        const auto skins = tarvex::SkinCatalogue::Load((content / "skins.json").string());
        const StoreView view = StoreView::FromScene((content / "scenes" / "game.json").string());
        Frame frame{glm::vec2(1e30f), glm::vec2(-1e30f)};
        for (const tarvex::SkinData& s : skins) {
            const Frame f = Rasterizer::Extent(*s.skin.mesh, view);
            frame.min = glm::min(frame.min, f.min);
            frame.max = glm::max(frame.max, f.max);
        }
        const float pad = margin * (frame.max.y - frame.min.y);
        frame.min -= glm::vec2(pad);
        frame.max += glm::vec2(pad);
        for (const tarvex::SkinData& s : skins) {
            const auto face = tarvex::SkinMeshBuilder::FaceMaterials();
            std::vector<uint8_t> pixels = Rasterizer::Render(
                *s.skin.mesh, {s.skin.mat1->color, s.skin.mat2->color, face[0]->color, face[1]->color}, view, frame,
                pictureWidth, pictureHeight);
            Outline(pixels, pictureWidth, pictureHeight);
            const std::string file = (outDir / (s.imagePreview + ".png")).string();
            if (!stbi_write_png(file.c_str(), pictureWidth, pictureHeight, 4, pixels.data(), pictureWidth * 4)) {
                std::fprintf(stderr, "skin_preview_gen: failed writing %s\n", file.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin_preview_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
