// Mesh: shared, immutable triangle geometry (positions, normals, indices) split into
// sub-meshes, one per material slot. Procedural shapes for everything the game draws.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/physics/bounds.h"

namespace eng {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
  public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // one per material slot; empty = one over all indices
    Bounds bounds;                   // local space

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    void RecalculateBounds();
    // Appends another mesh's triangles, moved by m, as part of sub-mesh `slot`.
    void Append(const Mesh& other, const glm::mat4& m, int slot = 0);

    // Unit-centred shapes. Sizes in local units.
    static Mesh MakeBox(const glm::vec3& size = glm::vec3(1.0f));
    // A regular prism with `sides` faces around the z axis (3 = a triangular obstacle).
    static Mesh MakePrism(int sides = 3, float radius = 0.5f, float depth = 1.0f);
    static Mesh MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Flat annulus in the xy plane, seen from both sides.
    static Mesh MakeRing(float innerRadius, float outerRadius, int segments = 96);
    // Torus in the xy plane around the z axis.
    static Mesh MakeTorus(float majorRadius, float minorRadius, int segments = 96, int sides = 12);
    // A key: ring head, shaft and two teeth, about one unit long along x.
    static Mesh MakeKey();
    // A runner made of parts: slot 0 body and head, slot 1 arms and legs.
    static Mesh MakeCharacter();
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace eng
