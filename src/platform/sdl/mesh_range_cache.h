// MeshRangeCache: what the mesh batch needs to know about each drawn stretch of a mesh's
// triangles, worked out once per geometry: the span of vertices it uses, its triangles
// relative to that span (zero-area ones dropped), and which triangles belong to closed,
// consistently wound parts, whose far sides can never be seen from outside and so need not
// be drawn when opaque. Entries of meshes not drawn for a while are dropped.
#pragma once

#include <compare>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/draw_list.h"

namespace eng {

class MeshRangeCache {
  public:
    struct Range {
        uint32_t firstVertex = 0, vertexCount = 0;
        // Triangles, indices relative to firstVertex. Triangles of closed parts are turned
        // so that their corners run anticlockwise seen from outside.
        std::vector<uint32_t> indices;
        std::vector<uint8_t> closed;                 // per triangle: 1 = part of a closed surface
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // mesh units, of the triangles' vertices
        uint64_t checksum = 0;
        uint64_t lastUsed = 0;
        bool prepared = false;  // worked out ahead (Prepare) and not drawn since: kept until it is
    };

    // Null when the draw has no geometry.
    const Range* Get(const MeshDraw& d);
    // Works out a draw's range before it is first drawn (a scene's meshes as it loads, shown
    // or not), so that the frame that first draws it builds nothing. Kept, however long it
    // waits, until it is drawn or DropPrepared is called.
    const Range* Prepare(const MeshDraw& d);
    // Forgets prepared entries that were never drawn (the scene they were made for is gone).
    void DropPrepared();
    // Ends a frame: drops entries unused for kKeepFrames frames.
    void EndFrame();
    size_t size() const { return entries_.size(); }

  private:
    struct Key {
        const void* mesh = nullptr;
        uint32_t firstIndex = 0, indexCount = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // The entry of `d`, worked out again (`built`) when new or its mesh changed; null for no mesh.
    Range* Entry(const MeshDraw& d, bool& built);
    void Build(Range& r, const MeshDraw& d);
    void FindClosedParts(const std::vector<glm::vec3>& v, std::vector<uint32_t>& tris, std::vector<uint8_t>& closed);
    // FindClosedParts' steps, through scratch_: each corner's snapped position's id (corner),
    // returning the extent of the triangles and their least corner (lo); the triangles joined
    // into parts through their edges (parent, usable, bad); the closed parts marked and turned.
    float SnapCorners(const std::vector<glm::vec3>& v, const std::vector<uint32_t>& tris, glm::vec3& lo);
    void JoinParts(size_t triangles);
    void MarkClosedParts(const std::vector<glm::vec3>& v, std::vector<uint32_t>& tris, glm::vec3 lo, float extent,
                         std::vector<uint8_t>& closed);

    // A triangle corner snapped to the grid, and a directed edge with its triangle: sorted to
    // find equal corners and matching edges.
    struct Snapped {
        long x = 0, y = 0, z = 0;
        size_t corner = 0;
        auto operator<=>(const Snapped&) const = default;
    };
    struct Edge {
        int a = 0, b = 0;
        size_t triangle = 0;
        auto operator<=>(const Edge&) const = default;
    };
    // What a build works in, kept from build to build: only a new entry's own storage is new.
    struct Scratch {
        std::vector<uint32_t> tris, kept;
        std::vector<Snapped> snapped;
        std::vector<int> corner, parent;
        std::vector<Edge> edges;
        std::vector<uint8_t> usable, bad, spoiled;
        std::vector<double> volume;
    };

    std::unordered_map<Key, Range, KeyHash> entries_;
    Scratch scratch_;
    uint64_t frame_ = 1;
    static constexpr uint64_t kKeepFrames = 300;
};

}  // namespace eng
