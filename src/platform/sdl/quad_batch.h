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
    // Draws the screen-pixel quads from `first` on as scissored clears of the bound frame
    // buffer, when every one of them is an opaque plain rectangle whose edges lie clear of the
    // pixel centres: the pixels the quads would give, without a shader, so that a software
    // rasteriser compiles nothing for a frame of them (the loading screen's first frames).
    // Otherwise draws nothing and returns false. Expects the scissor test off; leaves it off.
    bool DrawAsClears(const std::vector<QuadDraw>& quads, glm::ivec2 screen, size_t first = 0);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        glm::vec3 pos;
        glm::vec2 uv;
        uint8_t rgba[4];
    };
    // Builds the textured program on the first call; false when it does not build.
    bool BuildProgram();
    void Flush(GLuint texture);

    GlShader shader_, plain_;  // textured, and plain colour for texture 0 (each built on its first use)
    GLint uMatrix_ = -1, uPlainMatrix_ = -1;
    glm::mat4 matrix_{1.0f};  // the matrix of the quads being drawn, for plain_ when it takes over
    bool textured_ = true;    // shader_ (not plain_) is the program in use
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> vertices_;
    size_t used_ = 0;  // quad slots of the vertex buffer written since it last got fresh storage
    int drawCalls_ = 0;
    static constexpr size_t kMaxQuads = 4096;  // per GPU upload
};

}  // namespace eng
