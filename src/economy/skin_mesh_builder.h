// Skin meshes: a skin's mesh put together from simple parts placed on the runner's frame,
// the frame of the classic "character" mesh: feet at y = 0, the head's centre at y = 0.9,
// arms at x = ±0.21, the front towards +z, one unit of height about 1/6 of a lane's width
// on screen. Parts of slot 0 take the skin's first material, parts of slot 1 the second,
// parts of slot 2 the eyes' dark and slot 3 their white shine (one pair for every skin).
// Each part moves with one bone of the runner's rig, chosen by where its centre sits: beside
// the body at arm height (|x| >= 0.14, 0.15 < y < 0.85) an arm, low and off the middle
// (y < 0.36, |x| > 0.03) a leg, from y = 0.74 up the head, else the body; a mirrored copy
// takes the other side's limb. So every skin runs, jumps and dances as the classic one does.
// One build style for all: boxes have rounded edges (a fifth of their thinnest side), and the
// head's parts are drawn a little larger than authored (headScale, about the neck).
//
// A part in content:
//   {"shape": "box", "size": [0.3, 0.4, 0.2], "at": [0, 0.55, 0], "rot": [0, 0, 15],
//    "slot": 1, "mirror": true, "tube": 0.25}
//   shape   box (edges rounded); sphere (an ellipsoid for unequal sizes); capsule (upright,
//           round ends); cylinder and cone (upright, the
//           cone's tip up); wedge (a triangular prism, its ridge up, running along z);
//           ring (a torus lying flat, "tube" = the tube's width over the ring's width)
//   size    the part's extents in runner units before it is turned; each above 0, at most 4
//   at      the centre (default [0, 0, 0]), each from -4 to 4
//   rot     Euler degrees, applied Z, then X, then Y (default [0, 0, 0])
//   slot    0 to 3 (default 0): the skin's two materials, the eyes, their shine
//   mirror  also the part's mirror image on the other side (x -> -x) (default false)
//
// Depends on eng (meshes, content values, Euler angles).
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

class SkinMeshBuilder {
  public:
    // The mesh of the parts, named `meshName`, with both material slots present. A part that
    // is not as above throws eng::ContentError naming `file`, `object` and the field
    // ("mesh[3].size").
    static eng::MeshPtr Build(eng::ContentValue parts, const std::string& meshName, const std::string& file,
                              const std::string& object);

    // The shapes a part may have, for messages and tests.
    static constexpr const char* shapeNames = "box, sphere, capsule, cylinder, cone, wedge, ring";

    static constexpr int eyeSlot = 2;           // the slot of the eyes' dark
    static constexpr int shineSlot = 3;         // the slot of the eyes' white glint
    static constexpr float headScale = 1.15f;   // the head's parts, times their authored size
    static constexpr float neckHeight = 0.76f;  // runner units: where the head grows from

    // The materials of the eye slots, shared by every skin: {eyes, shine}.
    static std::vector<eng::MaterialPtr> FaceMaterials();
};

}  // namespace tarvex
