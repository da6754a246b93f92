// MeshBatch: draws a view's prepared MeshGeometry (see MeshBuilder) in two draw calls,
// opaque triangles then see-through ones, from one vertex and index buffer streamed anew
// each frame. GL calls only: it runs wherever the GL context is current. Shading is lambert
// of the meshes' normals (flat where a mesh has none) with a directional light, an ambient
// graded from the top of the screen to the bottom, a rim light and highlights on gloss.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_shader.h"

namespace eng {

class MeshBatch {
  public:
    MeshBatch() = default;
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    // Needs a current GL context. Makes the buffers; the shader is built at the first draw
    // with anything to draw (a failure is told on stderr once, and no meshes draw).
    bool Init(std::string& error);
    // Draws v.geometry into the bound target with depth test on; leaves blending on and
    // depth writes off when there was anything to draw.
    void Draw(const ViewDraw& v);
    int drawCalls() const { return drawCalls_; }

  private:
    // Writes `bytes` of data at the start of the bound buffer, growing its storage when short.
    static void Upload(unsigned target, const void* data, size_t bytes, size_t& capacity);
    // Builds the shader the first time; false when it does not build.
    bool BuildProgram();

    GlShader shader_;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLight_ = -1, uAmbient_ = -1, uViewForward_ = -1, uViewUp_ = -1,
          uHalf_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int drawCalls_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;  // storage of the vertex and index buffers
};

}  // namespace eng
