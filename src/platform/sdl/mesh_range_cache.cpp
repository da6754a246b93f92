#include "platform/sdl/mesh_range_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace eng {

namespace {

// Cheap identity of the geometry: sizes plus the first, middle and last vertex and the first
// and last index. Catches a rebuilt mesh, or a new mesh at the address of a freed one,
// without hashing every vertex.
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

int Find(std::vector<int>& parent, int i) {
    while (parent[static_cast<size_t>(i)] != i)
        i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    return i;
}

}  // namespace

// Marks the triangles of closed parts: parts (triangles joined through shared edges, corners
// matched by position) in which every edge is used exactly once in each direction, and which
// enclose a volume. Parts wound inside out are turned round. Works in the cache's scratch
// buffers (sorted lists rather than maps), so that a new mesh costs only its entry's storage.
void MeshRangeCache::FindClosedParts(const std::vector<glm::vec3>& v, std::vector<uint32_t>& tris,
                                     std::vector<uint8_t>& closed) {
    const size_t n = tris.size() / 3;
    closed.assign(n, 0);
    if (n < 4) return;
    glm::vec3 lo;
    const float extent = SnapCorners(v, tris, lo);
    JoinParts(n);
    MarkClosedParts(v, tris, lo, extent, closed);
}

float MeshRangeCache::SnapCorners(const std::vector<glm::vec3>& v, const std::vector<uint32_t>& tris, glm::vec3& lo) {
    // Corners at the same place (seams, poles) become one: positions snapped to a fine grid.
    lo = glm::vec3(INFINITY);
    glm::vec3 hi(-INFINITY);
    for (uint32_t i : tris) {
        lo = glm::min(lo, v[i]);
        hi = glm::max(hi, v[i]);
    }
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f});
    const float cell = extent * 1e-5f;
    std::vector<Snapped>& snapped = scratch_.snapped;
    snapped.resize(tris.size());
    for (size_t c = 0; c < tris.size(); ++c) {
        const glm::vec3 p = (v[tris[c]] - lo) / cell;
        snapped[c] = {std::lround(p.x), std::lround(p.y), std::lround(p.z), c};
    }
    std::sort(snapped.begin(), snapped.end());
    std::vector<int>& corner = scratch_.corner;
    corner.resize(tris.size());
    int id = -1;
    for (size_t i = 0; i < snapped.size(); ++i) {
        const Snapped& s = snapped[i];
        if (i == 0 || s.x != snapped[i - 1].x || s.y != snapped[i - 1].y || s.z != snapped[i - 1].z) ++id;
        corner[s.corner] = id;
    }
    return extent;
}

void MeshRangeCache::JoinParts(size_t n) {
    // Each directed edge, and the triangle that uses it, sorted by edge.
    const std::vector<int>& corner = scratch_.corner;
    std::vector<Edge>& edges = scratch_.edges;
    edges.clear();
    std::vector<uint8_t>& usable = scratch_.usable;
    usable.assign(n, 1);
    for (size_t t = 0; t < n; ++t) {
        const int a = corner[t * 3], b = corner[t * 3 + 1], c = corner[t * 3 + 2];
        if (a == b || b == c || c == a) {
            usable[t] = 0;  // a sliver at snapping size: drawn always, no part of any surface
            continue;
        }
        edges.push_back({a, b, t});
        edges.push_back({b, c, t});
        edges.push_back({c, a, t});
    }
    std::sort(edges.begin(), edges.end());
    std::vector<int>& parent = scratch_.parent;
    parent.resize(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<uint8_t>& bad = scratch_.bad;
    bad.assign(n, 0);
    auto sameEdge = [](const Edge& e, int a, int b) { return e.a == a && e.b == b; };
    for (size_t i = 0; i < edges.size();) {
        size_t end = i + 1;
        while (end < edges.size() && sameEdge(edges[end], edges[i].a, edges[i].b)) ++end;
        const Edge reverse{edges[i].b, edges[i].a, 0};
        const auto back = std::lower_bound(edges.begin(), edges.end(), reverse);
        const bool backFound = back != edges.end() && sameEdge(*back, reverse.a, reverse.b);
        const bool backSingle = backFound && (back + 1 == edges.end() || !sameEdge(*(back + 1), reverse.a, reverse.b));
        if (end - i != 1 || !backSingle) {
            for (size_t j = i; j < end; ++j) bad[edges[j].triangle] = 1;
        } else {
            parent[static_cast<size_t>(Find(parent, static_cast<int>(edges[i].triangle)))] =
                Find(parent, static_cast<int>(back->triangle));
        }
        i = end;
    }
}

void MeshRangeCache::MarkClosedParts(const std::vector<glm::vec3>& v, std::vector<uint32_t>& tris, glm::vec3 lo,
                                     float extent, std::vector<uint8_t>& closed) {
    // Per part: any bad triangle spoils it; the signed volume says which way it is wound.
    const size_t n = closed.size();
    std::vector<int>& parent = scratch_.parent;
    const std::vector<uint8_t>& usable = scratch_.usable;
    const std::vector<uint8_t>& bad = scratch_.bad;
    std::vector<double>& volume = scratch_.volume;
    volume.assign(n, 0.0);
    std::vector<uint8_t>& spoiled = scratch_.spoiled;
    spoiled.assign(n, 0);
    for (size_t t = 0; t < n; ++t) {
        const auto r = static_cast<size_t>(Find(parent, static_cast<int>(t)));
        if (!usable[t]) continue;
        if (bad[t]) {
            spoiled[r] = 1;
            continue;
        }
        const glm::dvec3 a(v[tris[t * 3]] - lo), b(v[tris[t * 3 + 1]] - lo), c(v[tris[t * 3 + 2]] - lo);
        volume[r] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    const double minVolume = 1e-9 * static_cast<double>(extent) * extent * extent;
    for (size_t t = 0; t < n; ++t) {
        const auto r = static_cast<size_t>(Find(parent, static_cast<int>(t)));
        if (!usable[t] || spoiled[r] || std::abs(volume[r]) < minVolume) continue;
        closed[t] = 1;
        if (volume[r] < 0.0) std::swap(tris[t * 3 + 1], tris[t * 3 + 2]);
    }
}

size_t MeshRangeCache::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.mesh) ^
           (std::hash<uint64_t>()((uint64_t(k.firstIndex) << 32) | k.indexCount) * 31u);
}

void MeshRangeCache::Build(Range& r, const MeshDraw& d) {
    const std::vector<glm::vec3>& v = *d.vertices;
    const auto nv = static_cast<uint32_t>(v.size());
    std::vector<uint32_t>& tris = scratch_.tris;
    if (d.indices) {
        const auto total = static_cast<uint32_t>(d.indices->size());
        const uint32_t first = std::min(d.firstIndex, total);
        const uint32_t count = d.indexCount ? std::min(d.indexCount, total - first) : total - first;
        tris.assign(d.indices->begin() + first, d.indices->begin() + first + count / 3 * 3);
    } else {
        tris.resize(nv / 3 * 3);
        std::iota(tris.begin(), tris.end(), 0u);
    }
    // Drop triangles with a corner outside the vertices or two corners at the same place:
    // they cover no pixels.
    std::vector<uint32_t>& kept = scratch_.kept;
    kept.clear();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (a >= nv || b >= nv || c >= nv || v[a] == v[b] || v[b] == v[c] || v[c] == v[a]) continue;
        kept.insert(kept.end(), {a, b, c});
    }
    FindClosedParts(v, kept, r.closed);
    uint32_t lo = nv, hi = 0;
    r.boundsMin = glm::vec3(INFINITY);
    r.boundsMax = glm::vec3(-INFINITY);
    for (uint32_t i : kept) {
        lo = std::min(lo, i);
        hi = std::max(hi, i);
        r.boundsMin = glm::min(r.boundsMin, v[i]);
        r.boundsMax = glm::max(r.boundsMax, v[i]);
    }
    if (kept.empty()) {
        lo = hi = 0;
        r.boundsMin = r.boundsMax = glm::vec3(0.0f);
    }
    for (uint32_t& i : kept) i -= lo;
    r.firstVertex = lo;
    r.vertexCount = kept.empty() ? 0 : hi - lo + 1;
    r.indices.assign(kept.begin(), kept.end());
}

MeshRangeCache::Range* MeshRangeCache::Entry(const MeshDraw& d, bool& built) {
    built = false;
    if (!d.vertices || d.vertices->empty()) return nullptr;
    Range& r = entries_[Key{d.key ? d.key : d.vertices, d.indices ? d.firstIndex : 0, d.indices ? d.indexCount : 0}];
    const uint64_t sum = Checksum(d);
    if (!r.lastUsed || r.checksum != sum) {
        Build(r, d);
        r.checksum = sum;
        built = true;
    }
    r.lastUsed = frame_;
    return &r;
}

const MeshRangeCache::Range* MeshRangeCache::Get(const MeshDraw& d) {
    bool built;
    Range* r = Entry(d, built);
    if (r) r->prepared = false;
    return r;
}

const MeshRangeCache::Range* MeshRangeCache::Prepare(const MeshDraw& d) {
    bool built;
    Range* r = Entry(d, built);
    if (r && built) r->prepared = true;
    return r;
}

void MeshRangeCache::DropPrepared() {
    std::erase_if(entries_, [](const auto& e) { return e.second.prepared; });
}

void MeshRangeCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.prepared && frame_ - it->second.lastUsed > kKeepFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
