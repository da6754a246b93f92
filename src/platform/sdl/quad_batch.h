// QuadBatch: streams textured, tinted quads to the GPU in as few draw calls as the
// textures allow (one call per run of quads sharing a texture).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_shader.h"

namespace eng {

class QuadBatch {
  public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(std::string& error);
    // Draws the quads from `first` on, in order, under `matrix`; texture 0 is plain colour.
    void Draw(const std::vector<QuadDraw>& quads, const glm::mat4& matrix, size_t first = 0);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        glm::vec3 pos;
        glm::vec2 uv;
        uint8_t rgba[4];
    };
    void Flush(GLuint texture);

    GlShader shader_, plain_;  // textured, and plain colour for texture 0
    GLint uMatrix_ = -1, uPlainMatrix_ = -1;
    bool textured_ = true;  // shader_ (not plain_) is the program in use
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> vertices_;
    size_t used_ = 0;  // quad slots of the vertex buffer written since it last got fresh storage
    int drawCalls_ = 0;
    static constexpr size_t kMaxQuads = 4096;  // per GPU upload
};

}  // namespace eng
