// Mesh: shared, immutable triangle geometry (positions, normals, indices) split into
// sub-meshes, one per material slot. Procedural shapes for everything the game draws.
// A character mesh may also be jointed: each vertex belongs to one rigid bone of the runner's
// rig (body, head, arms, legs), and GroupByBone() orders each sub-mesh's triangles by bone so
// that a renderer can move every bone's stretch of indices with its own matrix.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/physics/bounds.h"

namespace eng {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

// The runner's rig: rigid bones in the character frame (feet at y = 0, head centre at
// y = 0.9, arms at x = +-0.21, front towards +z). Left is +x.
enum class Bone : uint8_t { body = 0, head, armLeft, armRight, legLeft, legRight };
constexpr int boneCount = 6;
// The joint each bone turns about, in character units.
glm::vec3 BonePivot(Bone b);
const char* BoneName(Bone b);  // "body", "head", "armL", "armR", "legL", "legR"

// One stretch of a sub-mesh's indices that belongs to a single bone.
struct BoneSpan {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    int slot = 0;  // the sub-mesh (material slot) it lies in
    Bone bone = Bone::body;
};

class Mesh {
  public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;   // one per material slot; empty = one over all indices
    Bounds bounds;                    // local space
    std::vector<Bone> vertexBones;    // per vertex when jointed; empty = not jointed
    std::vector<BoneSpan> boneSpans;  // filled by GroupByBone; empty = drawn as one piece

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    void RecalculateBounds();
    // Appends another mesh's triangles, moved by m, as part of sub-mesh `slot`. With `bone`
    // given, the new vertices belong to it; otherwise they keep the other mesh's bones.
    void Append(const Mesh& other, const glm::mat4& m, int slot = 0, std::optional<Bone> bone = std::nullopt);
    // Orders each sub-mesh's triangles by the bone of their first corner and records the
    // spans. Does nothing for a mesh that is not jointed.
    void GroupByBone();

    // Unit-centred shapes. Sizes in local units.
    static Mesh MakeBox(const glm::vec3& size = glm::vec3(1.0f));
    // A regular prism with `sides` faces around the z axis (3 = a triangular obstacle).
    static Mesh MakePrism(int sides = 3, float radius = 0.5f, float depth = 1.0f);
    static Mesh MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // A capsule along y: a cylinder of `length` (between the two centres) with round ends.
    static Mesh MakeCapsule(float radius = 0.25f, float length = 0.5f, int segments = 24, int rings = 16);
    // Flat disc in the xy plane, seen from both sides.
    static Mesh MakeDisc(float radius = 0.5f, int segments = 48);
    // Flat annulus in the xy plane, seen from both sides.
    static Mesh MakeRing(float innerRadius, float outerRadius, int segments = 96);
    // Torus in the xy plane around the z axis.
    static Mesh MakeTorus(float majorRadius, float minorRadius, int segments = 96, int sides = 12);
    // A key: ring head, shaft and two teeth, about one unit long along x, rounded and thick
    // enough to read as solid metal.
    static Mesh MakeKey();
    // A jointed runner of rounded parts: slot 0 body and head, slot 1 arms, legs and belt.
    static Mesh MakeCharacter();
    // A star with `points` points in the xy plane, `depth` thick (confetti, sparkles).
    static Mesh MakeStar(int points = 5, float outer = 0.5f, float inner = 0.22f, float depth = 0.12f);
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace eng
