#include "platform/sdl/mesh_batch.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in float aGloss;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out float vGloss;
void main() {
    vWorld = aPos;
    vNormal = aNormal;
    vColor = aColor;
    vGloss = aGloss;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Lambert shading of the mesh's own normals (smooth), or of the face normal from the
// derivatives of the world position where a mesh has none (flat). On top: an ambient that is
// a little lighter on surfaces turned to the top of the screen (never below the ambient), a
// rim of light on silhouettes so that shapes read against any background, and a highlight
// for glossy materials. Normals are turned to face the viewer, so winding order does not
// matter; a surface facing the camera square on gets ambient + diffuse exactly. The powers are
// products (a software rasteriser pays dearly for pow), and the half vector between light and
// eye is the same for every fragment of a view (uHalf).
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in float vGloss;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uViewForward;
uniform vec3 uViewUp;
uniform vec3 uHalf;
out vec4 oColor;
void main() {
    vec3 face = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(face, uViewForward) > 0.0) face = -face;
    vec3 n = face;
    float len2 = dot(vNormal, vNormal);
    if (len2 > 1e-6) {
        n = vNormal * inversesqrt(len2);
        if (dot(n, face) < 0.0) n = -n;
    }
    float diffuse = max(-dot(n, uLightDir), 0.0);
    vec3 ambient = uAmbient * (1.0 + 0.2 * max(dot(n, uViewUp), 0.0));
    float edge = 1.0 - clamp(-dot(n, uViewForward), 0.0, 1.0);
    float rim = edge * edge * edge * (0.3 + 0.4 * vGloss);
    float h2 = max(dot(n, uHalf), 0.0);
    h2 *= h2;
    float h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8;
    float specular = vGloss * (1.4 * h16 * h16 * h16 * h8 * h4 + 0.25 * h4 * h2);
    vec3 lit = vColor.rgb * (ambient + uLight * diffuse);
    vec3 glow = (uAmbient + uLight) * 0.5;
    oColor = vec4(lit + glow * rim + uLight * specular, vColor.a);
}
)";

}  // namespace

MeshBatch::~MeshBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool MeshBatch::Init(std::string&) {
    // The program is built at the first 3D draw (BuildProgram): on a software rasteriser its
    // compile would hold up the first picture, a loading screen that draws no meshes.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Colour, normal and gloss are 16-bit fixed point (see MeshVertex), read as 0..1 and -1..1.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_SHORT, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_SHORT, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, gloss)));
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

bool MeshBatch::BuildProgram() {
    if (shader_.program()) return true;
    if (!shader_.BuildOnce(kMeshVs, kMeshFs, "mesh shader", "the 3D world draws nothing")) return false;
    uViewProj_ = shader_.Uniform("uViewProj");
    uLightDir_ = shader_.Uniform("uLightDir");
    uLight_ = shader_.Uniform("uLight");
    uAmbient_ = shader_.Uniform("uAmbient");
    uViewForward_ = shader_.Uniform("uViewForward");
    uViewUp_ = shader_.Uniform("uViewUp");
    uHalf_ = shader_.Uniform("uHalf");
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
    if (g.indices.empty() || !BuildProgram()) return;
    const glm::vec3 fwd = g.viewForward;
    shader_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &v.viewProj[0][0]);
    const glm::vec3 dir = glm::normalize(v.lightDirection);
    glUniform3f(uLightDir_, dir.x, dir.y, dir.z);
    glUniform3f(uLight_, v.lightColor.r * v.lightIntensity, v.lightColor.g * v.lightIntensity,
                v.lightColor.b * v.lightIntensity);
    glUniform3f(uAmbient_, v.ambient.r, v.ambient.g, v.ambient.b);
    glUniform3f(uViewForward_, fwd.x, fwd.y, fwd.z);
    glUniform3f(uViewUp_, g.viewUp.x, g.viewUp.y, g.viewUp.z);
    const glm::vec3 half = -dir - fwd, halfUnit = glm::dot(half, half) > 1e-12f ? glm::normalize(half) : -fwd;
    glUniform3f(uHalf_, halfUnit.x, halfUnit.y, halfUnit.z);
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
