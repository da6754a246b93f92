#include "platform/sdl/mesh_batch.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vWorld = aPos;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Face normal from the derivatives of the world position: flat shading for any mesh, shared
// vertices or not. Turned to face the viewer, so winding order does not matter.
const char* kMeshFs = R"(
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uViewForward;
out vec4 oColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uViewForward) > 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    oColor = vec4(vColor.rgb * (uAmbient + uLight * diffuse), vColor.a);
}
)";

}  // namespace

MeshBatch::~MeshBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool MeshBatch::Init(std::string& error) {
    if (!shader_.Build(kMeshVs, kMeshFs, error)) return false;
    uViewProj_ = shader_.Uniform("uViewProj");
    uLightDir_ = shader_.Uniform("uLightDir");
    uLight_ = shader_.Uniform("uLight");
    uAmbient_ = shader_.Uniform("uAmbient");
    uViewForward_ = shader_.Uniform("uViewForward");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

void MeshBatch::Upload(unsigned target, const void* data, size_t bytes, size_t& capacity) {
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity + capacity / 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void MeshBatch::Draw(const ViewDraw& v) {
    drawCalls_ = 0;
    const MeshGeometry& g = v.geometry;
    if (g.indices.empty()) return;
    const glm::vec3 fwd = g.viewForward;
    shader_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &v.viewProj[0][0]);
    const glm::vec3 dir = glm::normalize(v.lightDirection);
    glUniform3f(uLightDir_, dir.x, dir.y, dir.z);
    glUniform3f(uLight_, v.lightColor.r * v.lightIntensity, v.lightColor.g * v.lightIntensity,
                v.lightColor.b * v.lightIntensity);
    glUniform3f(uAmbient_, v.ambient.r, v.ambient.g, v.ambient.b);
    glUniform3f(uViewForward_, fwd.x, fwd.y, fwd.z);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffers keep their storage from frame to frame and grow (by half again) only when a
    // frame needs more; last frame's draws are done by now (one frame in flight at most).
    Upload(GL_ARRAY_BUFFER, g.vertices.data(), g.vertices.size() * sizeof(MeshVertex), vboBytes_);
    Upload(GL_ELEMENT_ARRAY_BUFFER, g.indices.data(), g.indices.size() * sizeof(uint32_t), iboBytes_);
    const size_t opaque = g.opaqueIndices;
    const auto last = static_cast<GLuint>(g.vertices.size() - 1);
    if (opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDrawRangeElements(GL_TRIANGLES, 0, last, static_cast<GLsizei>(opaque), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (g.indices.size() > opaque) {
        glDrawRangeElements(GL_TRIANGLES, 0, last, static_cast<GLsizei>(g.indices.size() - opaque), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(opaque * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

}  // namespace eng
