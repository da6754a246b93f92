// EdgeFilter: anti-aliasing as a post-process, for drivers where a multisample buffer costs
// more than it shows (a software rasteriser shades and stores every sample). One pass over a
// single-sample scene texture into the bound framebuffer: where the luma of a pixel's corner
// neighbours changes sharply, the pixel is blended along the edge's direction (FXAA-style);
// flat pixels are copied as they are.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_shader.h"

namespace eng {

class EdgeFilter {
  public:
    EdgeFilter() = default;
    ~EdgeFilter();
    EdgeFilter(const EdgeFilter&) = delete;
    EdgeFilter& operator=(const EdgeFilter&) = delete;

    // Needs a current GL context. Always true: the shader is built by Ready.
    bool Init(std::string& error);
    // Builds the shader the first time (a failure is printed once); false when it does not build.
    bool Ready();
    // Covers the viewport with `scene` (a linear-filtered texture of `size` pixels), filtered,
    // each pixel then times `scale` plus `add` (full-screen dim layers folded into the pass).
    // Draws with blending and depth test as the caller left them: turn both off first.
    void Draw(GLuint scene, glm::ivec2 size, glm::vec3 scale = glm::vec3(1.0f), glm::vec3 add = glm::vec3(0.0f));

  private:
    GlShader shader_;
    GLint uTexel_ = -1, uLast_ = -1, uScale_ = -1, uAdd_ = -1;
    GLuint vao_ = 0;  // no attributes: the triangle's corners come from the vertex index
};

}  // namespace eng
