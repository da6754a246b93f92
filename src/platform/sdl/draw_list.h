// Draw list: what the GL renderer draws in one frame, as plain data. The scene collector
// fills it from the engine's objects (cameras, lights, renderers, particles, the UI canvas
// and OnGUI widgets); tests and the floor program can fill it directly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <string>
#include <vector>

#include "platform/engine/color.h"

namespace eng {

// One mesh (or one sub-range of its indices) drawn with one material colour. The geometry
// is referenced, not copied: the pointers must live until the frame is drawn. `key` names
// the geometry for the GPU buffer cache (the mesh object's address).
struct MeshDraw {
    const void* key = nullptr;
    const std::vector<glm::vec3>* vertices = nullptr;
    const std::vector<glm::vec3>* normals = nullptr;  // per vertex, smooth shading; null = flat faces
    const std::vector<uint32_t>* indices = nullptr;   // triangles; null = vertices in threes
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;  // 0 = all
    glm::mat4 model{1.0f};
    Color color = Color::White();
    float gloss = 0.0f;  // 0 matte to 1 polished
};

// A textured, tinted quad: corners in order bottom-left, bottom-right, top-right, top-left.
// texture 0 draws plain colour.
struct QuadDraw {
    glm::vec3 p[4]{};  // world units, or screen pixels in the overlay
    glm::vec2 uv[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color = Color::White();
    uint32_t texture = 0;
};

// A view's meshes made ready for the GPU on the game's thread (GlRenderer::Prepare): moved
// to world space, coloured per vertex, hidden faces left out; the opaque triangles first.
// 28 bytes a vertex: the colour and the gloss are one mesh's own and the normal only a
// direction, so they go as 16-bit fixed point, far finer than the screen's 8 bits show.
struct MeshVertex {
    glm::vec3 pos{0.0f};            // world units
    glm::u16vec4 color{kColorOne};  // RGBA, 0 to kColorOne for 0 to 1
    glm::i16vec3 normal{0};         // world space, scaled to fit; zero = shade the face flat
    int16_t gloss = 0;              // 0 to kGlossOne for matte to polished
    static constexpr uint16_t kColorOne = 65535;
    static constexpr int16_t kGlossOne = 32767;

    void SetColor(const eng::Color& c) {
        color = glm::u16vec4(glm::round(glm::clamp(c.vec(), 0.0f, 1.0f) * static_cast<float>(kColorOne)));
    }
    glm::vec4 rgba() const { return glm::vec4(color) / static_cast<float>(kColorOne); }
    void SetGloss(float g) {
        gloss = static_cast<int16_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * static_cast<float>(kGlossOne)));
    }
};
static_assert(sizeof(MeshVertex) == 28, "MeshVertex is packed: the mesh batch reads it as such");
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    size_t opaqueIndices = 0;        // indices of the opaque triangles, which come first
    glm::vec3 viewForward{0, 0, 1};  // the view's forward axis in world space
    glm::vec3 viewUp{0, 1, 0};       // the view's up axis in world space
    void Clear() {
        vertices.clear();
        indices.clear();
        opaqueIndices = 0;
    }
};

// One camera's view into the screen or into a render target.
struct ViewDraw {
    int target = -1;         // render-target index; -1 = the window
    glm::ivec4 viewport{0};  // x, y, w, h in target pixels
    bool clear = true;
    Color background = Color::Black();
    // With these unlike each other the clear is a vertical gradient, top to bottom.
    Color backgroundTop = Color::Black();
    Color backgroundBottom = Color::Black();
    glm::mat4 viewProj{1.0f};
    glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};  // the way the light travels (world)
    Color lightColor = Color::White();
    float lightIntensity = 1.0f;  // times lightColor
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    // The meshes as collected; they point into the scene's meshes, so only the game's
    // thread reads them. Prepare turns them into `geometry`, which is what gets drawn.
    std::vector<MeshDraw> meshes;
    MeshGeometry geometry;
    std::vector<QuadDraw> shadows;    // world space soft blobs beneath objects, after the meshes
    std::vector<QuadDraw> particles;  // world space, alpha-blended after the meshes and shadows
};

struct DrawList {
    Color clearColor = Color::Black();  // the window, when no camera clears it
    std::vector<ViewDraw> views;
    std::vector<QuadDraw> overlay;  // screen pixels (origin bottom left), drawn in order, on top
    void Clear() {
        views.clear();
        overlay.clear();
    }
};

}  // namespace eng
