#include "platform/sdl/mesh_range_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <tuple>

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

// Marks the triangles of closed parts: parts (triangles joined through shared edges, corners
// matched by position) in which every edge is used exactly once in each direction, and which
// enclose a volume. Parts wound inside out are turned round.
void FindClosedParts(const std::vector<glm::vec3>& v, std::vector<uint32_t>& tris, std::vector<uint8_t>& closed) {
    const size_t n = tris.size() / 3;
    closed.assign(n, 0);
    if (n < 4) return;
    // Corners at the same place (seams, poles) become one: positions snapped to a fine grid.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (uint32_t i : tris) {
        lo = glm::min(lo, v[i]);
        hi = glm::max(hi, v[i]);
    }
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-6f});
    const float cell = extent * 1e-5f;
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> corner(tris.size());
    for (size_t c = 0; c < tris.size(); ++c) {
        const glm::vec3 p = (v[tris[c]] - lo) / cell;
        const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        corner[c] = ids.emplace(key, static_cast<int>(ids.size())).first->second;
    }
    // Each directed edge, and the triangle that uses it.
    std::map<std::pair<int, int>, std::vector<size_t>> edges;
    std::vector<uint8_t> usable(n, 1);
    for (size_t t = 0; t < n; ++t) {
        const int a = corner[t * 3], b = corner[t * 3 + 1], c = corner[t * 3 + 2];
        if (a == b || b == c || c == a) {
            usable[t] = 0;  // a sliver at snapping size: drawn always, no part of any surface
            continue;
        }
        edges[{a, b}].push_back(t);
        edges[{b, c}].push_back(t);
        edges[{c, a}].push_back(t);
    }
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<uint8_t> bad(n, 0);
    for (const auto& [e, ts] : edges) {
        auto back = edges.find({e.second, e.first});
        if (ts.size() != 1 || back == edges.end() || back->second.size() != 1) {
            for (size_t t : ts) bad[t] = 1;
            continue;
        }
        parent[static_cast<size_t>(Find(parent, static_cast<int>(ts[0])))] =
            Find(parent, static_cast<int>(back->second[0]));
    }
    // Per part: any bad triangle spoils it; the signed volume says which way it is wound.
    std::vector<double> volume(n, 0.0);
    std::vector<uint8_t> spoiled(n, 0);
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

}  // namespace

size_t MeshRangeCache::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.mesh) ^
           (std::hash<uint64_t>()((uint64_t(k.firstIndex) << 32) | k.indexCount) * 31u);
}

void MeshRangeCache::Build(Range& r, const MeshDraw& d) {
    const std::vector<glm::vec3>& v = *d.vertices;
    const auto nv = static_cast<uint32_t>(v.size());
    std::vector<uint32_t> tris;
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
    std::vector<uint32_t> kept;
    kept.reserve(tris.size());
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
    r.indices = std::move(kept);
}

const MeshRangeCache::Range* MeshRangeCache::Get(const MeshDraw& d) {
    if (!d.vertices || d.vertices->empty()) return nullptr;
    Range& r = entries_[Key{d.key ? d.key : d.vertices, d.indices ? d.firstIndex : 0, d.indices ? d.indexCount : 0}];
    const uint64_t sum = Checksum(d);
    if (!r.lastUsed || r.checksum != sum) {
        Build(r, d);
        r.checksum = sum;
    }
    r.lastUsed = frame_;
    return &r;
}

void MeshRangeCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
