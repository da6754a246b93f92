// GlMeshCache: GPU buffers for meshes, uploaded on first use and again when the geometry
// changes; buffers of meshes not drawn for a while are freed.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl_api.h"

namespace eng {

class GlMeshCache {
public:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei vertexCount = 0, indexCount = 0;
        uint64_t checksum = 0;
        uint64_t lastUsed = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Buffers* Get(const MeshDraw& d);
    // Ends a frame: frees buffers unused for kKeepFrames frames.
    void EndFrame();
    size_t size() const { return entries_.size(); }

private:
    static void Free(Buffers& b);
    static void Upload(Buffers& b, const MeshDraw& d);

    std::unordered_map<const void*, Buffers> entries_;
    uint64_t frame_ = 1;
    static constexpr uint64_t kKeepFrames = 300;
};

}  // namespace eng
