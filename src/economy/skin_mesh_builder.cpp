/*
 * Turns a content list of parts into one mesh whose triangles are sorted by material slot and tied
 * to the bones of the runner's rig. For each part, Build checks the fields through PartReader,
 * which throws at the first bad one, then takes a shape, sizes, turns and places it, and appends
 * it under the bone BoneAt picks. Shapes other than boxes come from UnitShape and fill a cube of
 * side 1 about the origin, so scaling one by the part's size gives exactly the authored extents.
 * Boxes are made at their final size instead.
 */
#include "economy/skin_mesh_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>

namespace tarvex {

namespace {

constexpr float maxSize = 4.0f;    // runner units: the largest extent of one part
constexpr float maxOffset = 4.0f;  // runner units: how far from the feet a part may sit
constexpr float defaultTube = 0.25f;
constexpr float roundness = 0.2f;  // a box's edge radius, times its thinnest side
// Four steps give 5 x 5 points a face, so a box has 150 vertices and 192 triangles.
constexpr int boxSteps = 4;        // grid steps across each face of a rounded box

// A box of that size whose edges and corners are rounded with radius r: a subdivided cube
// whose points are pulled onto the rounded surface (normals point out of the inner box).
eng::Mesh MakeRoundedBox(glm::vec3 size, float r) {
    eng::Mesh m;
    const glm::vec3 half = size * 0.5f;
    // The inner box is the box shrunk by r on every side. For size (0.3, 0.4, 0.2) and r = 0.04
    // its half extents are (0.11, 0.16, 0.06). The floor at 0 keeps them from turning negative,
    // which would hand clamp a lower limit above its upper one.
    const glm::vec3 inner = glm::max(half - glm::vec3(r), glm::vec3(0.0f));
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // The cyclic choice keeps u x v pointing along +axis for all three axes (for axis 1, u
            // is z and v is x); the winding below relies on it.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // Each face has its own points, so its indices start at base. Points on a shared edge
            // are computed alike from both faces and get the same normal, which keeps the shading
            // smooth across the seam.
            const auto base = static_cast<uint32_t>(m.vertices.size());
            for (int i = 0; i <= boxSteps; ++i)
                for (int j = 0; j <= boxSteps; ++j) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * half[axis];
                    // i = 0 to 4 gives -1, -0.5, 0, 0.5 and 1 times the half extent.
                    p[u] = half[u] * (2.0f * static_cast<float>(i) / boxSteps - 1.0f);
                    p[v] = half[v] * (2.0f * static_cast<float>(j) / boxSteps - 1.0f);
                    // The nearest point of the inner box decides the direction: over the flat part
                    // p - core points straight out of the face, and near an edge or corner it
                    // leans diagonally.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 n = p - core;
                    const float len = glm::length(n);
                    // With a radius of about 0 the point lies on the inner box itself and there is
                    // no direction to normalise, so the face's own normal is used.
                    if (len > 1e-6f) {
                        n /= len;
                    } else {
                        n = glm::vec3(0.0f);
                        n[axis] = sign;
                    }
                    m.vertices.push_back(core + n * r);
                    m.normals.push_back(n);
                }
            const uint32_t row = boxSteps + 1;
            for (uint32_t i = 0; i < boxSteps; ++i)
                for (uint32_t j = 0; j < boxSteps; ++j) {
                    // a is grid point (i, j) and b is (i + 1, j), one row of 5 further on. For i =
                    // 1, j = 2 they are base + 7 and base + 12.
                    const uint32_t a = base + i * row + j, b = a + row;
                    // Wound outwards: u x v points along +axis.
                    if (sign > 0.0f)
                        for (uint32_t k : {a, b, b + 1, a, b + 1, a + 1}) m.indices.push_back(k);
                    else
                        for (uint32_t k : {a, b + 1, b, a, a + 1, b + 1}) m.indices.push_back(k);
                }
        }
    m.RecalculateBounds();
    return m;
}

// Checks the values of one part and reports failures with the file, the object and the field. The
// field given at construction is the prefix, and Fail adds the key to it.
class PartReader {
  public:
    PartReader(const std::string& file, const std::string& object, std::string field) {
        ctx_.file = file;
        ctx_.object = object;
        ctx_.field = std::move(field);
    }
    [[noreturn]] void Fail(const std::string& key, const std::string& expected, eng::ContentValue got) const {
        // The key is added to a copy, so the reader keeps its prefix and can go on serving other
        // fields.
        eng::LinkContext c = ctx_;
        if (!key.empty()) c.field += "." + key;
        c.Fail(got.IsPresent() ? expected + "; got " + got.Shown() : expected);
    }
    // With positive set, the range is above 0 up to hi and lo is not used; otherwise both ends are
    // allowed. A bad element reports the whole list.
    glm::vec3 Vec3(eng::ContentValue v, const std::string& key, float lo, float hi, bool positive) const {
        const std::string expected = "a list of 3 numbers " + (positive ? std::string("above 0 and at most ") + Num(hi)
                                                                        : "from " + Num(lo) + " to " + Num(hi));
        if (!v.IsArray() || v.Size() != 3) Fail(key, expected, v);
        glm::vec3 out(0.0f);
        for (size_t i = 0; i < 3; ++i) {
            if (!v[i].IsNumber()) Fail(key, expected, v);
            const double d = v[i].AsDouble();
            // The test for a finite number is needed because NaN is false in every comparison and
            // would pass the range checks. Checking happens on the double, before it is narrowed.
            if (!std::isfinite(d) || d > hi || (positive ? d <= 0.0 : d < lo)) Fail(key, expected, v);
            out[static_cast<glm::length_t>(i)] = static_cast<float>(d);
        }
        return out;
    }

  private:
    static std::string Num(float f) { return fmt::format("{:g}", f); }
    eng::LinkContext ctx_;
};

// A shape fitted into the unit box [-0.5, 0.5] on each axis.
eng::Mesh Fitted(const eng::Mesh& shape) {
    eng::Mesh m;
    // The floor keeps the division below finite for a shape that is flat along an axis.
    const glm::vec3 size = glm::max(shape.bounds.size, glm::vec3(1e-6f));
    // The matrices apply right to left: the centre moves to the origin first, then the extents are
    // scaled to 1.
    const glm::mat4 fit =
        glm::scale(glm::mat4(1.0f), 1.0f / size) * glm::translate(glm::mat4(1.0f), -shape.bounds.center);
    m.Append(shape, fit, 0);
    return m;
}

// An upright cone: base circle at the bottom, tip at the top.
eng::Mesh MakeCone(int segments) {
    eng::Mesh m;
    const glm::vec3 tip(0.0f, 0.5f, 0.0f), centre(0.0f, -0.5f, 0.0f);
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 p0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0));
        const glm::vec3 p1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
        // The normal follows the winding p0, tip, p1 and points outwards and up. Each triangle has
        // its own three vertices, so the facets stay flat and the rim stays sharp.
        const glm::vec3 side = glm::normalize(glm::cross(tip - p0, p1 - p0));
        for (const auto& [p, n] :
             {std::pair{p0, side}, std::pair{tip, side}, std::pair{p1, side}, std::pair{p0, glm::vec3(0, -1, 0)},
              std::pair{p1, glm::vec3(0, -1, 0)}, std::pair{centre, glm::vec3(0, -1, 0)}}) {
            m.indices.push_back(static_cast<uint32_t>(m.vertices.size()));
            m.vertices.push_back(p);
            m.normals.push_back(n);
        }
    }
    m.RecalculateBounds();
    return m;
}

// The unit shapes, made once.
const eng::Mesh* UnitShape(const std::string& name, float tube) {
    static const eng::Mesh box = eng::Mesh::MakeBox(glm::vec3(1.0f));
    static const eng::Mesh sphere = eng::Mesh::MakeSphere(0.5f, 16, 10);
    static const eng::Mesh cylinder = [] {
        eng::Mesh upright;
        // The prism runs along z, and a quarter turn about x stands it upright.
        upright.Append(eng::Mesh::MakePrism(16, 0.5f, 1.0f),
                       glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
        return Fitted(upright);
    }();
    static const eng::Mesh cone = MakeCone(16);
    static const eng::Mesh capsule = Fitted(eng::Mesh::MakeCapsule(0.25f, 0.5f, 12, 8));
    static const eng::Mesh wedge = Fitted(eng::Mesh::MakePrism(3, 0.5f, 1.0f));
    if (name == "box") return &box;
    if (name == "sphere") return &sphere;
    if (name == "capsule") return &capsule;
    if (name == "cylinder") return &cylinder;
    if (name == "cone") return &cone;
    if (name == "wedge") return &wedge;
    if (name == "ring") {
        // Rings differ by their tube; the few the catalogue uses are kept.
        static std::map<float, eng::Mesh> rings;
        // The tube's proportion cannot be had by scaling one ring, so each width has its own mesh.
        // Map entries stay where they are when others are added, so pointers returned earlier
        // remain valid.
        if (auto it = rings.find(tube); it != rings.end()) return &it->second;
        eng::Mesh flat;
        // The outer radius stays 0.5 for any tube: 0.25 gives a minor radius of 0.125 and a major
        // radius of 0.375.
        const float minor = tube * 0.5f;
        flat.Append(eng::Mesh::MakeTorus(0.5f - minor, minor, 32, 8),
                    glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
        return &rings.emplace(tube, Fitted(flat)).first->second;
    }
    // Build reports a null result as an unknown shape.
    return nullptr;
}

// The bone a part moves with, by where its centre sits on the runner's frame: beside the
// body at arm height an arm, low and off the middle a leg, from the neck up the head.
eng::Bone BoneAt(glm::vec3 at) {
    const bool left = at.x > 0.0f;
    // The order of the tests settles the overlaps. A centre at (0.2, 0.3) in x and y also fits the
    // leg test but goes to the arm, and (0.2, 0.8) goes to the arm rather than the head.
    if (std::abs(at.x) >= 0.14f && at.y > 0.15f && at.y < 0.85f) return left ? eng::Bone::armLeft : eng::Bone::armRight;
    if (at.y < 0.36f && std::abs(at.x) > 0.03f) return left ? eng::Bone::legLeft : eng::Bone::legRight;
    if (at.y >= 0.74f) return eng::Bone::head;
    return eng::Bone::body;
}

// The mirror image across x = 0, wound the other way round so that it faces outwards still.
eng::Mesh Mirrored(const eng::Mesh& m) {
    eng::Mesh out = m;
    for (glm::vec3& v : out.vertices) v.x = -v.x;
    for (glm::vec3& n : out.normals) n.x = -n.x;
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);
    out.RecalculateBounds();
    return out;
}

}  // namespace

eng::MeshPtr SkinMeshBuilder::Build(eng::ContentValue parts, const std::string& meshName, const std::string& file,
                                    const std::string& object) {
    // This reader reports faults of the list as a whole; each part gets its own below.
    const PartReader whole(file, object, "mesh");
    if (!parts.IsArray() || parts.Size() == 0)
        whole.Fail("", "a mesh name or a non-empty list of parts {shape, size, at, rot, slot, mirror}", parts);
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = meshName;
    for (size_t i = 0; i < parts.Size(); ++i) {
        const eng::ContentValue p = parts[i];
        const PartReader r(file, object, "mesh[" + std::to_string(i) + "]");
        if (!p.IsObject()) r.Fail("", "a part {shape, size, at, rot, slot, mirror}", p);
        // Unknown fields are refused before any is read, so a misspelt optional field fails
        // instead of silently leaving its default in force.
        p.ForEachMember([&](const std::string& key, eng::ContentValue v) {
            static const char* known[] = {"shape", "size", "at", "rot", "slot", "mirror", "tube"};
            if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; }))
                r.Fail(key, "no such field (a part has shape, size, at, rot, slot, mirror, tube)", v);
        });
        const eng::ContentValue shapeValue = p.Find("shape");
        if (!shapeValue.IsString()) r.Fail("shape", std::string("one of ") + shapeNames, shapeValue);
        const std::string shape = shapeValue.AsString();
        float tube = defaultTube;
        if (eng::ContentValue t = p.Find("tube"); t.IsPresent()) {
            if (shape != "ring") r.Fail("tube", "no tube: only a ring has one", t);
            // Written as not above 0, the test refuses NaN as well.
            if (!t.IsNumber() || !(t.AsDouble() > 0.0) || t.AsDouble() > 1.0)
                r.Fail("tube", "a number above 0 and at most 1", t);
            tube = static_cast<float>(t.AsDouble());
        }
        // The lookup waits until tube is known, because a ring's mesh depends on it.
        const eng::Mesh* unit = UnitShape(shape, tube);
        if (!unit) r.Fail("shape", std::string("one of ") + shapeNames, shapeValue);
        // Size has no default, unlike at and rot.
        const glm::vec3 size = r.Vec3(p.Find("size"), "size", 0.0f, maxSize, true);
        glm::vec3 at(0.0f), rot(0.0f);
        if (eng::ContentValue v = p.Find("at"); v.IsPresent()) at = r.Vec3(v, "at", -maxOffset, maxOffset, false);
        if (eng::ContentValue v = p.Find("rot"); v.IsPresent()) rot = r.Vec3(v, "rot", -360.0f, 360.0f, false);
        int slot = 0;
        if (eng::ContentValue v = p.Find("slot"); v.IsPresent()) {
            if (!v.IsInteger() || v.AsInt64() < 0 || v.AsInt64() > shineSlot) r.Fail("slot", "0, 1, 2 or 3", v);
            slot = static_cast<int>(v.AsInt64());
        }
        bool mirror = false;
        if (eng::ContentValue v = p.Find("mirror"); v.IsPresent()) {
            if (!v.IsBool()) r.Fail("mirror", "true or false", v);
            mirror = v.AsBool();
        }
        // Only the authored centre counts, not the size or rotation, so a whole part follows one
        // bone.
        const eng::Bone bone = BoneAt(at);
        // The head grows about the neck, so that it stays on the shoulders.
        const glm::mat4 head = bone == eng::Bone::head ? glm::translate(glm::mat4(1.0f), {0.0f, neckHeight, 0.0f}) *
                                                             glm::scale(glm::mat4(1.0f), glm::vec3(headScale)) *
                                                             glm::translate(glm::mat4(1.0f), {0.0f, -neckHeight, 0.0f})
                                                       : glm::mat4(1.0f);
        // Read right to left, the part turns about its own centre, moves to its place, and then
        // grows if it belongs to the head. A head part at y = 0.9 ends at 0.76 + 0.14 * 1.15 =
        // 0.921.
        const glm::mat4 turn = head * glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(eng::EulerToQuat(rot));
        eng::Mesh placed;
        if (shape == "box") {
            // The radius comes from the thinnest side, 0.04 for (0.3, 0.4, 0.2). Scaling a ready
            // rounded box would stretch its edges unevenly.
            const float thinnest = std::min({size.x, size.y, size.z});
            placed.Append(MakeRoundedBox(size, roundness * thinnest), turn, 0);
        } else {
            // Size is applied first, along the part's own axes, so a later turn does not skew it.
            placed.Append(*unit, turn * glm::scale(glm::mat4(1.0f), size), 0);
        }
        // The points are already in the runner's frame, hence the identity matrix.
        mesh->Append(placed, glm::mat4(1.0f), slot, bone);
        // Mirroring the placed mesh mirrors its rotation too. The bone is looked up again with x
        // negated: a part at (0.21, 0.55, 0) moves with armLeft and its copy with armRight.
        if (mirror) mesh->Append(Mirrored(placed), glm::mat4(1.0f), slot, BoneAt({-at.x, at.y, at.z}));
    }
    // Every slot exists, so that the renderer's materials always have their ranges.
    while (mesh->subMeshes.size() < shineSlot + 1)
        mesh->subMeshes.push_back({static_cast<uint32_t>(mesh->indices.size()), 0});
    mesh->GroupByBone();
    return mesh;
}

std::vector<eng::MaterialPtr> SkinMeshBuilder::FaceMaterials() {
    // The order follows eyeSlot and shineSlot, so these two belong directly after the skin's own
    // two materials.
    return {eng::MaterialLibrary::Define("runner-eyes", eng::Color(0.09f, 0.08f, 0.16f, 1.0f), 0.6f),
            eng::MaterialLibrary::Define("runner-eye-shine", eng::Color::White())};
}

}  // namespace tarvex
