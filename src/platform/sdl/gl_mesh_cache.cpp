/*
 * Keeps one set of GPU buffers per mesh between frames, so that geometry is sent to the driver
 * only when it is new or its checksum differs. Get finds the entry, uploads if needed and stamps
 * it with the current frame number. EndFrame advances that number and drops entries whose stamp is
 * too old. Buffers has no destructor, so an entry must pass through Free before it leaves the map,
 * with the GL context current.
 */
#include "platform/sdl/gl_mesh_cache.h"

#include <cstring>

namespace eng {

namespace {

// Cheap identity of the geometry: sizes plus the first and last vertex and index. Catches a
// rebuilt mesh, or a new mesh at the address of a freed one, without hashing every vertex.
uint64_t Checksum(const MeshDraw& d) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const auto& v = *d.vertices;
    const size_t nv = v.size(), ni = d.indices ? d.indices->size() : 0;
    mix(&nv, sizeof nv);
    mix(&ni, sizeof ni);
    // An empty vector has no front or back to read. The middle vertex is sampled too: index 2 of
    // 5.
    if (nv) {
        mix(&v.front(), sizeof(glm::vec3));
        mix(&v.back(), sizeof(glm::vec3));
        mix(&v[nv / 2], sizeof(glm::vec3));
    }
    if (ni) {
        mix(&d.indices->front(), sizeof(uint32_t));
        mix(&d.indices->back(), sizeof(uint32_t));
    }
    return h;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [k, b] : entries_) Free(b);
}

void GlMeshCache::Free(Buffers& b) {
    if (b.vbo) glDeleteBuffers(1, &b.vbo);
    if (b.ibo) glDeleteBuffers(1, &b.ibo);
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
    b = Buffers{};
}

void GlMeshCache::Upload(Buffers& b, const MeshDraw& d) {
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices->size() * sizeof(glm::vec3)),
                 d.vertices->data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    // The element buffer binding is stored in the vertex array, so it must be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    if (d.indices) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices->size() * sizeof(uint32_t)),
                     d.indices->data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    b.vertexCount = static_cast<GLsizei>(d.vertices->size());
    b.indexCount = d.indices ? static_cast<GLsizei>(d.indices->size()) : 0;
}

const GlMeshCache::Buffers* GlMeshCache::Get(const MeshDraw& d) {
    if (!d.vertices || d.vertices->empty()) return nullptr;
    // A new entry starts with vao 0, which forces the upload below. The returned pointer holds
    // until EndFrame erases the entry.
    Buffers& b = entries_[d.key ? d.key : d.vertices];
    const uint64_t sum = Checksum(d);
    if (!b.vao || b.checksum != sum) {
        Upload(b, d);
        b.checksum = sum;
    }
    b.lastUsed = frame_;
    return &b;
}

void GlMeshCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A mesh last used in frame 1 goes when frame_ reaches 302, as 301 is the first difference
        // above 300.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
