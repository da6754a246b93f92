#include "platform/sdl/mesh_batch.h"

#include <cmath>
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
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

void MeshBatch::Append(const MeshDraw& m, const Eye& eye, bool cull) {
    const MeshRangeCache::Range* r = ranges_.Get(m);
    if (!r || r->indices.empty()) return;
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.resize(base + r->vertexCount);
    Vertex* w = vertices_.data() + base;
    const glm::vec3* src = m.vertices->data() + r->firstVertex;
    const glm::vec4 color(m.color.r, m.color.g, m.color.b, m.color.a);
    const glm::mat3 linear(m.model);
    const glm::vec3 offset(m.model[3]);
    for (uint32_t i = 0; i < r->vertexCount; ++i) {
        w[i].pos = linear * src[i] + offset;
        w[i].color = color;
    }
    // A mirroring model matrix turns the winding round.
    const float outward = glm::determinant(linear) < 0.0f ? -1.0f : 1.0f;
    const size_t n = r->indices.size() / 3;
    const size_t start = indices_.size();
    indices_.resize(start + n * 3);
    uint32_t* out = indices_.data() + start;
    const uint32_t* in = r->indices.data();
    const uint8_t* closed = r->closed.data();
    for (size_t t = 0; t < n; ++t, in += 3) {
        const uint32_t a = in[0], b = in[1], c = in[2];
        if (cull && closed[t]) {
            const glm::vec3 pa = w[a].pos;
            const glm::vec3 normal = glm::cross(w[b].pos - pa, w[c].pos - pa) * outward;
            const glm::vec3 toEye = eye.atInfinity ? eye.toEye : eye.position - pa;
            const float d = glm::dot(normal, toEye);
            // Faces seen edge-on within rounding are kept.
            if (d < 0.0f && d * d > 1e-12f * glm::dot(normal, normal) * glm::dot(toEye, toEye)) continue;
        }
        out[0] = base + a;
        out[1] = base + b;
        out[2] = base + c;
        out += 3;
    }
    indices_.resize(static_cast<size_t>(out - indices_.data()));
}

void MeshBatch::Draw(const ViewDraw& v) {
    drawCalls_ = 0;
    vertices_.clear();
    indices_.clear();
    // The view's forward axis in world space, and the camera centre: the point the
    // view-projection sends to x = y = w = 0 (a direction for orthographic views).
    const glm::mat4 inv = glm::inverse(v.viewProj);
    const glm::vec4 nearP = inv * glm::vec4(0, 0, -1, 1), farP = inv * glm::vec4(0, 0, 1, 1);
    const glm::vec3 fwd = glm::normalize(glm::vec3(farP) / farP.w - glm::vec3(nearP) / nearP.w);
    const glm::vec4 centre = inv * glm::vec4(0, 0, 1, 0);
    Eye eye;
    eye.atInfinity = std::abs(centre.w) <= 1e-6f * glm::length(glm::vec3(centre));
    eye.position = eye.atInfinity ? glm::vec3(0.0f) : glm::vec3(centre) / centre.w;
    eye.toEye = -fwd;

    // Opaque first, then the see-through ones, each group in the order given.
    for (const MeshDraw& m : v.meshes)
        if (m.color.a >= 0.999f) Append(m, eye, true);
    const size_t opaque = indices_.size();
    for (const MeshDraw& m : v.meshes)
        if (m.color.a < 0.999f && m.color.a > 0.0f) Append(m, eye, false);
    if (indices_.empty()) return;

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
    // Fresh storage each frame (orphaning): the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    const auto last = static_cast<GLuint>(vertices_.size() - 1);
    if (opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDrawRangeElements(GL_TRIANGLES, 0, last, static_cast<GLsizei>(opaque), GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (indices_.size() > opaque) {
        glDrawRangeElements(GL_TRIANGLES, 0, last, static_cast<GLsizei>(indices_.size() - opaque), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(opaque * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

}  // namespace eng
