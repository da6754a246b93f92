#include "platform/sdl/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The sides of the view volume a clip-space point is beyond, one bit each.
uint8_t Outside(const glm::vec4& c) {
    return static_cast<uint8_t>((c.x < -c.w) | (c.x > c.w) << 1 | (c.y < -c.w) << 2 | (c.y > c.w) << 3 |
                                (c.z < -c.w) << 4 | (c.z > c.w) << 5);
}

}  // namespace

void MeshBuilder::Append(const MeshDraw& m, const glm::mat4& viewProj, const Eye& eye, bool cull, MeshGeometry& out) {
    const MeshRangeCache::Range* r = ranges_.Get(m);
    if (!r || r->indices.empty()) return;
    // The corners of the bounding box: all beyond one side, the mesh cannot show; all
    // inside, no triangle of it needs testing.
    const glm::mat4 mvp = viewProj * m.model;
    uint8_t allBeyond = 0x3f, anyBeyond = 0;
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 p(k & 1 ? r->boundsMax.x : r->boundsMin.x, k & 2 ? r->boundsMax.y : r->boundsMin.y,
                          k & 4 ? r->boundsMax.z : r->boundsMin.z);
        const uint8_t o = Outside(mvp * glm::vec4(p, 1.0f));
        allBeyond &= o;
        anyBeyond |= o;
    }
    if (allBeyond) return;
    std::vector<MeshVertex>& vertices = out.vertices;
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.resize(base + r->vertexCount);
    MeshVertex* w = vertices.data() + base;
    const glm::vec3* src = m.vertices->data() + r->firstVertex;
    MeshVertex shared;
    shared.SetColor(m.color);
    shared.SetGloss(m.gloss);
    const glm::mat3 linear(m.model);
    const glm::vec3 offset(m.model[3]);
    for (uint32_t i = 0; i < r->vertexCount; ++i) {
        w[i] = shared;
        w[i].pos = linear * src[i] + offset;
    }
    if (m.normals && m.normals->size() >= r->firstVertex + r->vertexCount) {
        // Normals go by the inverse transpose, so that squashed shapes keep true normals.
        const glm::mat3 toWorld = glm::transpose(glm::inverse(linear));
        const glm::vec3* n = m.normals->data() + r->firstVertex;
        // Left unnormalised (the shader normalises after interpolation), all of a mesh's scaled
        // alike so that the longest fits the fixed point: their directions and the
        // interpolation between them stay as they were. The matrix's Frobenius norm bounds how
        // much it lengthens any normal, so one pass over the mesh's own normals finds the scale.
        float longest2 = 0.0f;
        for (uint32_t i = 0; i < r->vertexCount; ++i) longest2 = std::max(longest2, glm::dot(n[i], n[i]));
        const float stretch2 =
            glm::dot(toWorld[0], toWorld[0]) + glm::dot(toWorld[1], toWorld[1]) + glm::dot(toWorld[2], toWorld[2]);
        const float bound = std::sqrt(longest2 * stretch2);
        if (bound > 0.0f && std::isfinite(bound)) {
            const glm::mat3 scaled = toWorld * (32766.0f / bound);
            for (uint32_t i = 0; i < r->vertexCount; ++i) w[i].normal = glm::i16vec3(scaled * n[i]);
        }
    }
    const uint8_t* beyond = nullptr;
    if (anyBeyond) {
        outside_.resize(r->vertexCount);
        for (uint32_t i = 0; i < r->vertexCount; ++i) outside_[i] = Outside(viewProj * glm::vec4(w[i].pos, 1.0f));
        beyond = outside_.data();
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
        if (beyond && (beyond[a] & beyond[b] & beyond[c])) continue;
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
    const glm::vec4 upP = inv * glm::vec4(0, 1, -1, 1);
    const glm::vec3 up = glm::vec3(upP) / upP.w - glm::vec3(nearP) / nearP.w;
    g.viewUp = glm::length(up) > 0.0f ? glm::normalize(up - fwd * glm::dot(up, fwd)) : glm::vec3(0, 1, 0);

    // Room for every vertex and triangle the view could need, with half as much again to
    // spare: the buffers grow (allocate) only on a frame with far more to draw than any before.
    size_t vertexRoom = 0, indexRoom = 0;
    for (const MeshDraw& m : v.meshes)
        if (const MeshRangeCache::Range* r = ranges_.Get(m)) {
            vertexRoom += r->vertexCount;
            indexRoom += r->indices.size();
        }
    vertexRoom = std::max(vertexRoom, sceneVertices_);
    indexRoom = std::max(indexRoom, sceneIndices_);
    if (g.vertices.capacity() < vertexRoom) g.vertices.reserve(vertexRoom + vertexRoom / 2);
    if (g.indices.capacity() < indexRoom) g.indices.reserve(indexRoom + indexRoom / 2);
    if (outside_.capacity() < vertexRoom) outside_.reserve(vertexRoom + vertexRoom / 2);
    for (const MeshDraw& m : v.meshes)
        if (m.color.a >= 0.999f) Append(m, v.viewProj, eye, true, g);
    g.opaqueIndices = g.indices.size();
    for (const MeshDraw& m : v.meshes)
        if (m.color.a < 0.999f && m.color.a > 0.0f) Append(m, v.viewProj, eye, false, g);
}

void MeshBuilder::PrepareScene(const std::vector<MeshDraw>& draws) {
    ranges_.DropPrepared();
    sceneVertices_ = sceneIndices_ = 0;
    for (const MeshDraw& d : draws)
        if (const MeshRangeCache::Range* r = ranges_.Prepare(d)) {
            sceneVertices_ += r->vertexCount;
            sceneIndices_ += r->indices.size();
        }
    if (outside_.capacity() < sceneVertices_) outside_.reserve(sceneVertices_);
}

}  // namespace eng
