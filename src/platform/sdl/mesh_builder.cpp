#include "platform/sdl/mesh_builder.h"

#include <cmath>

namespace eng {

void MeshBuilder::Append(const MeshDraw& m, const Eye& eye, bool cull, MeshGeometry& out) {
    const MeshRangeCache::Range* r = ranges_.Get(m);
    if (!r || r->indices.empty()) return;
    std::vector<MeshVertex>& vertices = out.vertices;
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.resize(base + r->vertexCount);
    MeshVertex* w = vertices.data() + base;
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
    std::vector<uint32_t>& indices = out.indices;
    const size_t start = indices.size();
    indices.resize(start + n * 3);
    uint32_t* o = indices.data() + start;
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
        o[0] = base + a;
        o[1] = base + b;
        o[2] = base + c;
        o += 3;
    }
    indices.resize(static_cast<size_t>(o - indices.data()));
}

void MeshBuilder::Build(ViewDraw& v) {
    MeshGeometry& g = v.geometry;
    g.Clear();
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
    g.viewForward = fwd;

    for (const MeshDraw& m : v.meshes)
        if (m.color.a >= 0.999f) Append(m, eye, true, g);
    g.opaqueIndices = g.indices.size();
    for (const MeshDraw& m : v.meshes)
        if (m.color.a < 0.999f && m.color.a > 0.0f) Append(m, eye, false, g);
}

}  // namespace eng
