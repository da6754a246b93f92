// GlRenderer: draws a DrawList with OpenGL 3.3 core (or GLES 3.0): per view, lit
// flat-shaded meshes (MeshBatch) and alpha-blended world-space particles; then the screen-space
// overlay (UI canvas, text, OnGUI widgets) in order. Views may draw into render targets
// whose colour textures the overlay can show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/quad_batch.h"

namespace eng {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. False with error set when a shader does not build.
    bool Init(std::string& error);
    void Draw(const DrawList& list, glm::ivec2 screen);

    // Render targets: created (or resized) on demand; the colour texture is usable as a
    // QuadDraw texture. Index from AcquireTarget stays valid for the renderer's life.
    int AcquireTarget(const std::string& name, glm::ivec2 size);
    uint32_t TargetTexture(int index) const;
    glm::ivec2 TargetSize(int index) const;

    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Target {
        std::string name;
        glm::ivec2 size{0};
        GLuint fbo = 0, color = 0, depth = 0;
    };
    void DrawView(const ViewDraw& v, glm::ivec2 screen);
    static void FreeTarget(Target& t);

    MeshBatch meshes_;
    QuadBatch quads_;
    std::vector<Target> targets_;
    int drawCalls_ = 0;
};

}  // namespace eng
