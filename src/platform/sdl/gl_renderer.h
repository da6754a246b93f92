// GlRenderer: draws a DrawList with OpenGL 3.3 core (or GLES 3.0): per view, lit meshes
// (MeshBatch), soft blob shadows and alpha-blended world-space particles; then the screen-space
// overlay (UI canvas, text, OnGUI widgets) in order. Views may draw into render targets
// whose colour textures the overlay can show. Drawing comes in two halves so that a render
// thread can take the second: Prepare (CPU only, on the thread that collected the list, as
// it reads the scene's meshes) and Submit (GL only, where the context is current).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/edge_filter.h"
#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/mesh_builder.h"
#include "platform/sdl/quad_batch.h"

namespace eng {

// How the scene's edges are smoothed (the overlay is drawn sharp on top either way).
enum class Antialiasing {
    Auto,         // PostProcess on a software rasteriser, Multisample on a GPU
    Multisample,  // a multisample scene buffer resolved into the window: cheap on a GPU, whose
                  // tile memory resolves it, but twice the fill and ~19 MB on a software one
    PostProcess,  // a single-sample scene texture drawn into the window through an EdgeFilter
    None,         // the scene straight into the window
};

// Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe, softpipe or
// swrast, or a "Software Rasterizer").
bool IsSoftwareRasteriser(const std::string& glRenderer);

class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. Makes the buffers and the shadow texture; each shader is
    // built at its first draw and says so on stderr when it does not build.
    bool Init(std::string& error);
    // Fills each view's geometry from its meshes. No GL calls.
    void Prepare(DrawList& list);
    // A scene loaded: all of its meshes, shown or not (MeshBuilder::PrepareScene).
    void PrepareScene(const std::vector<MeshDraw>& meshes) { builder_.PrepareScene(meshes); }
    // Draws a prepared list. Reads nothing but the list (and textures it names).
    void Submit(const DrawList& list, glm::ivec2 screen);
    // Both at once, on the thread that has the context.
    void Draw(DrawList& list, glm::ivec2 screen) {
        Prepare(list);
        Submit(list, screen);
    }

    // Render targets: created (or resized) on demand; the colour texture is usable as a
    // QuadDraw texture. Index from AcquireTarget stays valid for the renderer's life. The
    // textures are made on the calling thread's context (textures are shared between the
    // contexts of one window); the framebuffer, which is not, is made by the next Submit.
    // Never call it while a Submit runs.
    int AcquireTarget(const std::string& name, glm::ivec2 size);
    uint32_t TargetTexture(int index) const;
    glm::ivec2 TargetSize(int index) const;

    // Anti-aliasing of the scene, from the second frame on (the first goes straight to the
    // window). Multisample draws into a buffer of `samples` per pixel (at most what the driver
    // offers; with fewer than 2 it falls back to PostProcess); Auto picks by the driver's name.
    // `samples` 0 or 1 turns anti-aliasing off whatever the mode. Needs a current context.
    void SetAntialiasing(Antialiasing mode, int samples);
    Antialiasing antialiasing() const { return mode_; }  // never Auto
    int multisamples() const { return mode_ == Antialiasing::Multisample ? samples_ : 0; }
    const std::string& glRenderer() const { return glRenderer_; }  // the driver's GL_RENDERER

    int lastDrawCalls() const { return drawCalls_; }

  private:
    struct Target {
        std::string name;
        glm::ivec2 size{0};  // pixels
        GLuint fbo = 0, color = 0, depth = 0;
    };
    void DrawView(const ViewDraw& v, glm::ivec2 screen);
    void FreeTarget(Target& t);
    void BindTargets();
    void BindWindowBuffer(glm::ivec2 screen);
    void FreeWindowBuffer();

    MeshBuilder builder_;
    MeshBatch meshes_;
    QuadBatch quads_;
    EdgeFilter edges_;
    std::vector<Target> targets_;
    std::vector<GLuint> staleFbos_;  // of resized targets, deleted by the next Submit
    GLuint shadowTexture_ = 0;       // a soft round blob, tinted by each shadow quad
    Antialiasing mode_ = Antialiasing::None;
    int samples_ = 0;  // of the multisample scene buffer
    std::string glRenderer_;
    // The scene buffer: multisample renderbuffers, or (PostProcess) a colour texture
    GLuint windowFbo_ = 0, windowColor_ = 0, windowDepth_ = 0, windowTexture_ = 0;
    glm::ivec2 windowBufferSize_{0};  // pixels
    uint64_t submitted_ = 0;          // frames submitted so far
    std::vector<QuadDraw> shadows_;   // a view's shadows with that texture, kept between frames
    int drawCalls_ = 0;
};

}  // namespace eng
