// Skin pictures: a small software rasteriser that shades a mesh exactly as the game's mesh
// shader does (flat faces turned to the viewer; colour x (ambient + light x max(n.-L, 0)))
// under an orthographic view, with a depth buffer and 4 x 4 samples a pixel.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine.h"
#include "store_view.h"

namespace tarvex::skinpreview {

// Where the picture looks: the view-plane rectangle (right, up coordinates) it shows.
// The rim laid under every picture, as the runner's outline in the game: pixels, sRGB.
constexpr int outlinePixels = 3;
constexpr unsigned char outlineRgb[3] = {20, 18, 41};

struct Frame {
    glm::vec2 min{0.0f};  // world units
    glm::vec2 max{1.0f};  // world units
};

class Rasterizer {
  public:
    static constexpr int samples = 4;  // per pixel along each axis

    // The view-plane rectangle a mesh covers.
    static Frame Extent(const eng::Mesh& mesh, const StoreView& view);
    // A picture of width x height pixels of the mesh, slot i in colours[i], with the frame
    // centred in it at the largest scale that shows all of it; RGBA8, rows from the top,
    // transparent where the mesh is not.
    static std::vector<uint8_t> Render(const eng::Mesh& mesh, const std::vector<eng::Color>& colours,
                                       const StoreView& view, const Frame& frame, int width, int height);
};

}  // namespace tarvex::skinpreview
