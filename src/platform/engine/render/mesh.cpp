/*
 * Builds meshes by formula and joins them into larger ones split by slot and bone. The simple
 * shapes are centred on the origin and end with RecalculateBounds. MakeKey and MakeCharacter place
 * such shapes with Append, which copies them in under a transform, keeps the slots' index ranges
 * in order and renews the bounds. MakeCharacter also gives its parts bones and ends with
 * GroupByBone; its proportions have to agree with BonePivot. Counts of sides, segments, rings or
 * points that are too small are raised to the least that makes a shape.
 */
#include "platform/engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {

// Adds its own four vertices even where a neighbour shares the corner, so that edges stay sharp.
// The callers pass the corners counter-clockwise as seen from the side n points to.
void Quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
    }
    // Splits along the diagonal from a to c, into a-b-c and a-c-d.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void Tri(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
    }
    for (uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

}  // namespace

// A mesh without sub-meshes counts as one that spans all indices, whatever i is; otherwise an i
// outside the list throws.
SubMesh Mesh::GetSubMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    return subMeshes.at(static_cast<size_t>(i));
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

// The joints fit MakeCharacter's proportions: its head is a sphere of radius 0.18 at height 0.92,
// so its lowest point, 0.74, is the head's pivot. Move a part there and its pivot has to move
// here. Left is +x.
glm::vec3 BonePivot(Bone b) {
    switch (b) {
        case Bone::body:
            return {0.0f, 0.36f, 0.0f};
        case Bone::head:
            return {0.0f, 0.74f, 0.0f};
        case Bone::armLeft:
            return {0.2f, 0.72f, 0.0f};
        case Bone::armRight:
            return {-0.2f, 0.72f, 0.0f};
        case Bone::legLeft:
            return {0.085f, 0.36f, 0.0f};
        case Bone::legRight:
            return {-0.085f, 0.36f, 0.0f};
    }
    return glm::vec3(0.0f);
}

const char* BoneName(Bone b) {
    // The order must follow the values of Bone. A bone counted in boneCount but not named here
    // would give a null pointer.
    static const char* names[boneCount] = {"body", "head", "armL", "armR", "legL", "legR"};
    return names[static_cast<int>(b)];
}

// Copies other in under the transform m, adding its triangles to the given slot. A bone passed
// here overrides the ones other carries. The other mesh must not be this one, since the loops run
// to its size while this one grows.
void Mesh::Append(const Mesh& other, const glm::mat4& m, int slot, std::optional<Bone> bone) {
    // Normals need the inverse transpose to stay perpendicular under uneven scale, such as that of
    // the character's feet; m must therefore be invertible.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Taken before the vertices are added, so that the copied indices can be moved up by it.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(glm::vec3(m * glm::vec4(other.vertices[i], 1.0f)));
        normals.push_back(glm::normalize(nm * other.normals[i]));
    }
    // The bone list stays empty until a part brings bones. From then on it has one entry per
    // vertex, and earlier vertices without a bone are given to the body.
    if (bone || !other.vertexBones.empty() || !vertexBones.empty()) {
        vertexBones.resize(base, Bone::body);
        for (size_t i = 0; i < other.vertices.size(); ++i)
            vertexBones.push_back(bone ? *bone : i < other.vertexBones.size() ? other.vertexBones[i] : Bone::body);
    }
    // The insertion below moves index ranges, so old spans no longer hold; call GroupByBone again
    // after the last Append.
    boneSpans.clear();
    // Sub-meshes are kept contiguous: indices of a slot go at the end of that slot's range.
    while (static_cast<int>(subMeshes.size()) <= slot) subMeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
    SubMesh& sm = subMeshes[static_cast<size_t>(slot)];
    // With slot 0 holding 30 indices and slot 1 starting at 30, adding 6 to slot 0 inserts them at
    // 30, and slot 1 then starts at 36.
    const auto at = static_cast<std::ptrdiff_t>(sm.indexStart + sm.indexCount);
    std::vector<uint32_t> add;
    add.reserve(other.indices.size());
    for (uint32_t i : other.indices) add.push_back(base + i);
    indices.insert(indices.begin() + at, add.begin(), add.end());
    sm.indexCount += static_cast<uint32_t>(add.size());
    for (size_t s = static_cast<size_t>(slot) + 1; s < subMeshes.size(); ++s)
        subMeshes[s].indexStart += static_cast<uint32_t>(add.size());
    RecalculateBounds();
}

// Sorts the triangles by bone inside each sub-mesh and records each run as a span. The sub-mesh
// ranges themselves don't change. The character gets 8 spans: body and head in slot 0, all six
// bones in slot 1.
void Mesh::GroupByBone() {
    boneSpans.clear();
    // Unless every vertex has a bone, the mesh is left as it is, without spans.
    if (vertexBones.size() != vertices.size()) return;
    for (int s = 0; s < subMeshCount(); ++s) {
        const SubMesh sm = GetSubMesh(s);
        std::vector<std::array<uint32_t, 3>> tris;
        for (uint32_t t = sm.indexStart; t + 2 < sm.indexStart + sm.indexCount; t += 3)
            tris.push_back({indices[t], indices[t + 1], indices[t + 2]});
        // A triangle goes by the bone of its first vertex, which suits parts added whole under one
        // bone. The stable sort keeps the earlier order within a bone.
        std::stable_sort(tris.begin(), tris.end(),
                         [this](const auto& a, const auto& b) { return vertexBones[a[0]] < vertexBones[b[0]]; });
        // The triangles were copied out above, so writing them back over the same range loses
        // none.
        uint32_t at = sm.indexStart;
        for (const auto& t : tris) {
            const Bone bone = vertexBones[t[0]];
            // The slot is compared too, because one slot can end with the bone the next begins
            // with.
            if (boneSpans.empty() || boneSpans.back().slot != s || boneSpans.back().bone != bone)
                boneSpans.push_back({at, 0, s, bone});
            for (uint32_t i : t) indices[at++] = i;
            boneSpans.back().indexCount += 3;
        }
    }
}

Mesh Mesh::MakeBox(const glm::vec3& size) {
    Mesh m;
    m.name = "box";
    const glm::vec3 h = size * 0.5f;
    const float x = h.x, y = h.y, z = h.z;
    // Six separate faces give 24 vertices, so each corner has three, one for each normal.
    Quad(m, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, {1, 0, 0});
    Quad(m, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-1, 0, 0});
    Quad(m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0, 1, 0});
    Quad(m, {-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0});
    Quad(m, {x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}, {0, 0, 1});
    Quad(m, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, {0, 0, -1});
    m.RecalculateBounds();
    return m;
}

// The prism's axis is z, and radius reaches to the corners, not to the middle of the sides.
Mesh Mesh::MakePrism(int sides, float radius, float depth) {
    sides = std::max(sides, 3);
    Mesh m;
    m.name = "prism";
    const float hz = depth * 0.5f;
    std::vector<glm::vec3> ring;
    for (int i = 0; i < sides; ++i) {
        // Starting at a quarter turn puts the first corner at the top, on +y.
        const float a =
            glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        ring.push_back({radius * std::cos(a), radius * std::sin(a), 0.0f});
    }
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a = ring[static_cast<size_t>(i)], b = ring[static_cast<size_t>((i + 1) % sides)];
        // The sum of two neighbouring corners points through the middle of the side between them,
        // which is the flat side's normal.
        const glm::vec3 n = glm::normalize(glm::vec3((a + b).x, (a + b).y, 0.0f));
        Quad(m, a + glm::vec3(0, 0, -hz), b + glm::vec3(0, 0, -hz), b + glm::vec3(0, 0, hz), a + glm::vec3(0, 0, hz),
             n);
    }
    // Both caps are fans from corner 0, with sides - 2 triangles each: 4 for a hexagon. The back
    // cap swaps b and c so that it faces the other way.
    for (int i = 1; i + 1 < sides; ++i) {
        const auto a = ring[0], b = ring[static_cast<size_t>(i)], c = ring[static_cast<size_t>(i + 1)];
        Tri(m, a + glm::vec3(0, 0, hz), b + glm::vec3(0, 0, hz), c + glm::vec3(0, 0, hz), {0, 0, 1});
        Tri(m, a - glm::vec3(0, 0, hz), c - glm::vec3(0, 0, hz), b - glm::vec3(0, 0, hz), {0, 0, -1});
    }
    m.RecalculateBounds();
    return m;
}

// Rows run from the pole at +y down to the one at -y, and each direction n serves as both normal
// and position.
Mesh Mesh::MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    m.name = "sphere";
    for (int r = 0; r <= rings; ++r) {
        const float v = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first, so the index loop needs no wrap-around. With 4
        // segments and 2 rings there are 3 rows of 5 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float u = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
            m.vertices.push_back(n * radius);
            m.normals.push_back(n);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b are the same column in neighbouring rows. At the poles one triangle of each
            // pair shrinks to almost nothing, as a whole row lies at one point there.
            const uint32_t a = r * row + s, b = a + row;
            for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
        }
    m.RecalculateBounds();
    return m;
}

// The capsule stands along y, and length is the straight part alone: the full height is length + 2
// * radius.
Mesh Mesh::MakeCapsule(float radius, float length, int segments, int rings) {
    segments = std::max(segments, 3);
    // Rounded down to an even number so that one ring falls exactly on the equator: 7 becomes 6.
    rings = std::max(rings / 2 * 2, 2);
    Mesh m;
    m.name = "capsule";
    // A sphere split at its equator, the halves pushed apart by the length.
    for (int r = 0; r <= rings + 1; ++r) {
        // The equator is made twice. With 6 rings, rows 3 and 4 both use ring 3, one lifted and
        // one lowered, and the strip between them is the straight wall.
        const int ring = r <= rings / 2 ? r : r - 1;
        const float v = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float lift = r <= rings / 2 ? length * 0.5f : -length * 0.5f;
        for (int s = 0; s <= segments; ++s) {
            const float u = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
            m.vertices.push_back(n * radius + glm::vec3(0.0f, lift, 0.0f));
            m.normals.push_back(n);
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    // One strip more than a sphere has, because of the doubled equator.
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings + 1); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s, b = a + row;
            for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
        }
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::MakeDisc(float radius, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    m.name = "disc";
    // The two faces lie in the same plane but have their own vertices, since their normals are
    // opposite.
    for (int face = 0; face < 2; ++face) {
        const glm::vec3 n(0, 0, face == 0 ? -1.0f : 1.0f);
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back(glm::vec3(0.0f));
        m.normals.push_back(n);
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back(glm::vec3(std::cos(a), std::sin(a), 0.0f) * radius);
            m.normals.push_back(n);
        }
        // Vertex centre + 1 begins the rim, which repeats its first point at the end, so b needs
        // no wrap-around.
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = centre + 1 + s, b = a + 1;
            if (face == 0)
                for (uint32_t i : {centre, a, b}) m.indices.push_back(i);
            else
                for (uint32_t i : {centre, b, a}) m.indices.push_back(i);
        }
    }
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::MakeRing(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    m.name = "ring";
    for (int face = 0; face < 2; ++face) {
        const glm::vec3 n(0, 0, face == 0 ? -1.0f : 1.0f);
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 d{std::cos(a), std::sin(a), 0.0f};
            m.vertices.push_back(d * innerRadius);
            m.vertices.push_back(d * outerRadius);
            m.normals.push_back(n);
            m.normals.push_back(n);
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // Inner and outer vertices alternate, so segment 0 uses inner 0 and 2 and outer 1 and
            // 3, counted from base.
            const uint32_t i0 = base + 2 * s, o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
            if (face == 0)
                for (uint32_t i : {i0, o0, o1, i0, o1, i1}) m.indices.push_back(i);
            else
                for (uint32_t i : {i0, o1, o0, i0, i1, o1}) m.indices.push_back(i);
        }
    }
    m.RecalculateBounds();
    return m;
}

// The ring lies in the xy plane around z. majorRadius runs to the middle of the tube, so the outer
// edge is at majorRadius + minorRadius.
Mesh Mesh::MakeTorus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Mesh m;
    m.name = "torus";
    for (int s = 0; s <= segments; ++s) {
        const float u = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 radial{std::cos(u), std::sin(u), 0.0f};
        for (int k = 0; k <= sides; ++k) {
            const float v = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
            // The tube's circle is spanned by the outward direction and z, both of unit length, so
            // n needs no normalizing.
            const glm::vec3 n = radial * std::cos(v) + glm::vec3(0, 0, std::sin(v));
            m.vertices.push_back(radial * majorRadius + n * minorRadius);
            m.normals.push_back(n);
        }
    }
    const auto row = static_cast<uint32_t>(sides + 1);
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            const uint32_t a = s * row + k, b = a + row;
            for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::MakeKey() {
    Mesh m;
    m.name = "key";
    const glm::mat4 id(1.0f);
    // Capsules stand along y; this quarter turn lays the shaft along x.
    const glm::mat4 alongX = glm::rotate(id, glm::half_pi<float>(), glm::vec3(0, 0, 1));
    // A chunky bow, a round shaft with a collar, and two blunt teeth.
    m.Append(MakeTorus(0.17f, 0.07f, 28, 10), glm::translate(id, {-0.28f, 0.0f, 0.0f}));
    m.Append(MakeCapsule(0.055f, 0.5f, 12, 6), glm::translate(id, {0.12f, 0.0f, 0.0f}) * alongX);
    // Turned about y so that the collar's hole lies along x and the shaft passes through it.
    m.Append(MakeTorus(0.06f, 0.03f, 16, 6),
             glm::translate(id, {-0.06f, 0.0f, 0.0f}) * glm::rotate(id, glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    // The tooth's top is at -0.03, inside the shaft of radius 0.055, so no gap shows between them.
    m.Append(MakeBox({0.08f, 0.16f, 0.09f}), glm::translate(id, {0.32f, -0.11f, 0.0f}));
    m.Append(MakeBox({0.07f, 0.11f, 0.09f}), glm::translate(id, {0.19f, -0.09f, 0.0f}));
    // Without sub-meshes, GetSubMesh gives the whole key as one piece.
    m.subMeshes.clear();
    return m;
}

// The character stands on y = 0, faces +z and is put together from overlapping parts, each given
// whole to one bone so that it can turn about its pivot.
Mesh Mesh::MakeCharacter() {
    Mesh m;
    m.name = "character";
    const glm::mat4 id(1.0f);
    auto at = [&id](glm::vec3 p) { return glm::translate(id, p); };
    // Slot 0: a round body and a big head; slot 1: limbs, belt and headband.
    m.Append(MakeCapsule(0.14f, 0.2f, 20, 12), at({0.0f, 0.55f, 0.0f}), 0, Bone::body);
    m.Append(MakeSphere(0.18f, 24, 14), at({0.0f, 0.92f, 0.0f}), 0, Bone::head);
    // A torus lies around z; the quarter turn about x lays the belt level around the body. The
    // headband below gets 80 degrees, which leaves it tilted by 10.
    m.Append(MakeTorus(0.135f, 0.028f, 24, 6),
             at({0.0f, 0.45f, 0.0f}) * glm::rotate(id, glm::half_pi<float>(), glm::vec3(1, 0, 0)), 1, Bone::body);
    m.Append(MakeTorus(0.17f, 0.03f, 24, 6),
             at({0.0f, 0.99f, 0.0f}) * glm::rotate(id, glm::radians(80.0f), glm::vec3(1, 0, 0)), 1, Bone::head);
    for (float side : {1.0f, -1.0f}) {
        // +x is the left side, as in BonePivot.
        const bool left = side > 0.0f;
        m.Append(MakeCapsule(0.058f, 0.24f, 12, 8), at({side * 0.08f, 0.2f, 0.0f}), 1,
                 left ? Bone::legLeft : Bone::legRight);
        // The flattened sphere is 0.0525 high from its middle, so at height 0.05 the sole is about
        // on the ground. The stretch and offset along z make the foot point forward.
        m.Append(MakeSphere(0.07f, 12, 8), at({side * 0.08f, 0.05f, 0.035f}) * glm::scale(id, {1.0f, 0.75f, 1.3f}), 1,
                 left ? Bone::legLeft : Bone::legRight);
        m.Append(MakeCapsule(0.048f, 0.2f, 12, 8), at({side * 0.2f, 0.58f, 0.0f}), 1,
                 left ? Bone::armLeft : Bone::armRight);
    }
    // Has to follow the last Append, which clears the spans.
    m.GroupByBone();
    return m;
}

// The rim lies at z = 0 and the two centres at half the depth on either side, so depth is the full
// thickness in the middle.
Mesh Mesh::MakeStar(int points, float outer, float inner, float depth) {
    points = std::max(points, 3);
    Mesh m;
    m.name = "star";
    const float hz = depth * 0.5f;
    const int corners = points * 2;
    std::vector<glm::vec3> rim;
    for (int i = 0; i < corners; ++i) {
        const float a =
            glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(corners);
        // Even corners are tips and odd ones notches: 5 points make 10 corners, 36 degrees apart,
        // with the first tip at the top.
        const float r = i % 2 ? inner : outer;
        rim.push_back({r * std::cos(a), r * std::sin(a), 0.0f});
    }
    // Each face a fan from a raised centre, so the star has a ridge that catches the light.
    for (float face : {1.0f, -1.0f}) {
        const glm::vec3 c(0.0f, 0.0f, face * hz);
        for (int i = 0; i < corners; ++i) {
            const glm::vec3 a = rim[static_cast<size_t>(i)], b = rim[static_cast<size_t>((i + 1) % corners)];
            // The rim runs the same way for both faces, so the back face's cross product points
            // inward and is turned round; its triangles swap a and b to match.
            glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            if (n.z * face < 0.0f) n = -n;
            if (face > 0.0f)
                Tri(m, a, b, c, n);
            else
                Tri(m, b, a, c, n);
        }
    }
    m.RecalculateBounds();
    return m;
}

}  // namespace eng
