// MeshBatch: draws a view's meshes in two draw calls, opaque ones then see-through ones.
// Each frame the meshes are moved to world space on the CPU and gathered, with their colour
// per vertex, into one streamed vertex and index buffer. Faces of closed opaque surfaces
// that point away from the camera are left out: nearer faces of the same surface cover them.
// Shading is flat (normals from screen-space derivatives) with a directional light + ambient.
#pragma once

#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_shader.h"
#include "platform/sdl/mesh_range_cache.h"

namespace eng {

class MeshBatch {
public:
    MeshBatch() = default;
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;

    // Needs a current GL context. False with error set when the shader does not build.
    bool Init(std::string& error);
    // Draws into the bound target with depth test on; leaves blending on, depth writes off.
    void Draw(const ViewDraw& v);
    void EndFrame() { ranges_.EndFrame(); }
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec3 pos{0.0f};
        glm::vec4 color{1.0f};
    };
    // Where the camera is, for telling faces that point away from it.
    struct Eye {
        bool atInfinity = true;
        glm::vec3 position{0.0f};  // perspective
        glm::vec3 toEye{0.0f};     // orthographic: direction towards the camera
    };
    void Append(const MeshDraw& m, const Eye& eye, bool cull);

    GlShader shader_;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLight_ = -1, uAmbient_ = -1, uViewForward_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    MeshRangeCache ranges_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    int drawCalls_ = 0;
};

}  // namespace eng
