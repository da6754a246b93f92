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
#include "platform/sdl/mesh_batch.h"
#include "platform/sdl/mesh_builder.h"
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
    // Fills each view's geometry from its meshes. No GL calls.
    void Prepare(DrawList& list);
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

    // Anti-aliasing: the scene is drawn into a buffer of that many samples per pixel (at
    // most what the driver offers) and resolved into the window, from the second frame on;
    // the overlay is not. Needs
    // a current context. 0 or 1: straight into the window.
    void SetMultisamples(int wanted);
    int multisamples() const { return samples_; }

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
    std::vector<Target> targets_;
    std::vector<GLuint> staleFbos_;  // of resized targets, deleted by the next Submit
    GLuint shadowTexture_ = 0;       // a soft round blob, tinted by each shadow quad
    int samples_ = 0;                // of the window's scene buffer; 0 = none
    GLuint windowFbo_ = 0, windowColor_ = 0, windowDepth_ = 0;
    glm::ivec2 windowBufferSize_{0};  // pixels
    uint64_t submitted_ = 0;          // frames submitted so far
    std::vector<QuadDraw> shadows_;   // a view's shadows with that texture, kept between frames
    int drawCalls_ = 0;
};

}  // namespace eng
