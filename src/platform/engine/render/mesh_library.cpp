/*
 * Turns a text such as "box:1:2:3" into a mesh and keeps the result in one process-wide map, so
 * that a later request for the same text returns the same shared object. Get looks in the map
 * first; on a miss Build splits off the kind, has Numbers parse the rest, checks the values and
 * calls the matching Mesh factory. Register writes into the same map, so a registered name is
 * found before any parsing, even if it equals a built-in kind. The map has no lock, so calls must
 * not overlap on several threads.
 */
#include "platform/engine/render/mesh_library.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {

// Most segments or sides a generated mesh may have: its vertex count grows with them.
constexpr float kMaxMeshDivisions = 1024.0f;

// Created on first use, so Get and Register also work during static initialisation.
std::map<std::string, MeshPtr>& Cache() {
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

std::vector<float> Numbers(const std::string& setup, const std::string& kind, size_t from) {
    std::vector<float> out;
    size_t pos = from;
    // The <= lets a trailing colon count as an empty last part: "box:" starts at position 4 of 4
    // and is rejected below.
    while (pos <= setup.size()) {
        const size_t next = setup.find(':', pos);
        const std::string part = setup.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        size_t used = 0;
        float v = 0.0f;
        try {
            v = std::stof(part, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stof stops at the first character it cannot use and accepts "inf" and "nan", so both the
        // used length and finiteness are checked.
        if (part.empty() || used != part.size() || !std::isfinite(v))
            throw std::invalid_argument("mesh '" + setup + "': '" + part + "' is not a number (" + kind + ")");
        out.push_back(v);
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return out;
}

Mesh Build(const std::string& setup) {
    const size_t colon = setup.find(':');
    const std::string kind = setup.substr(0, colon);
    const std::vector<float> a = colon == std::string::npos ? std::vector<float>{} : Numbers(setup, kind, colon + 1);
    auto need = [&](size_t lo, size_t hi, const char* form) {
        if (a.size() < lo || a.size() > hi) throw std::invalid_argument("mesh '" + setup + "': expected " + form);
        for (float v : a)
            if (!(v > 0.0f)) throw std::invalid_argument("mesh '" + setup + "': sizes must be above 0");
    };
    // Reads an optional count. Call need() first: it has ruled out values of 0 and below, so a
    // whole number here is at least 1.
    auto i = [&](size_t k, int d) {
        if (k >= a.size()) return d;
        if (a[k] != std::floor(a[k]) || a[k] > kMaxMeshDivisions)
            throw std::invalid_argument("mesh '" + setup + "': counts must be whole numbers up to " +
                                        std::to_string(static_cast<int>(kMaxMeshDivisions)));
        return static_cast<int>(a[k]);
    };
    auto f = [&](size_t k, float d) { return k < a.size() ? a[k] : d; };
    if (kind == "box") {
        need(0, 3, "box or box:W:H:D");
        // A single number makes a cube: "box:2" is 2 x 2 x 2.
        if (a.size() == 1) return Mesh::MakeBox(glm::vec3(a[0]));
        if (a.size() == 2) throw std::invalid_argument("mesh '" + setup + "': expected box or box:W:H:D");
        return Mesh::MakeBox({f(0, 1), f(1, 1), f(2, 1)});
    }
    if (kind == "prism") {
        need(0, 3, "prism:SIDES(:RADIUS:DEPTH)");
        return Mesh::MakePrism(i(0, 3), f(1, 0.5f), f(2, 1.0f));
    }
    if (kind == "sphere") {
        need(0, 1, "sphere or sphere:RADIUS");
        return Mesh::MakeSphere(f(0, 0.5f));
    }
    if (kind == "ring") {
        need(0, 3, "ring:INNER:OUTER(:SEGMENTS)");
        // Compares with the defaults filled in, so "ring:3" fails against the default outer radius
        // 2.4.
        if (f(0, 1.6f) >= f(1, 2.4f))
            throw std::invalid_argument("mesh '" + setup + "': inner radius must be below outer");
        return Mesh::MakeRing(f(0, 1.6f), f(1, 2.4f), i(2, 96));
    }
    if (kind == "torus") {
        need(0, 4, "torus:MAJOR:MINOR(:SEGMENTS:SIDES)");
        return Mesh::MakeTorus(f(0, 2.0f), f(1, 0.05f), i(2, 96), i(3, 12));
    }
    if (kind == "capsule") {
        need(0, 2, "capsule or capsule:RADIUS:LENGTH");
        return Mesh::MakeCapsule(f(0, 0.25f), f(1, 0.5f));
    }
    if (kind == "disc") {
        need(0, 1, "disc or disc:RADIUS");
        return Mesh::MakeDisc(f(0, 0.5f));
    }
    if (kind == "star") {
        need(0, 1, "star or star:POINTS");
        return Mesh::MakeStar(std::max(i(0, 5), 3));
    }
    if (kind == "key" && a.empty()) return Mesh::MakeKey();
    if (kind == "character" && a.empty()) return Mesh::MakeCharacter();
    throw std::invalid_argument("unknown mesh '" + setup +
                                "' (known: box, prism, sphere, capsule, disc, star, ring, torus, key, character, or "
                                "a registered name)");
}

}  // namespace

// The exact text is the key, so "box" and "box:1:1:1" are two separate meshes. If Build throws,
// nothing has been stored.
MeshPtr MeshLibrary::Get(const std::string& setup) {
    auto& cache = Cache();
    if (auto it = cache.find(setup); it != cache.end()) return it->second;
    Mesh m = Build(setup);
    m.name = setup;
    auto ptr = std::make_shared<const Mesh>(std::move(m));
    cache[setup] = ptr;
    return ptr;
}

// Replaces an earlier entry of that name; holders of the old pointer keep the old mesh.
void MeshLibrary::Register(const std::string& name, MeshPtr mesh) { Cache()[name] = std::move(mesh); }

}  // namespace eng
