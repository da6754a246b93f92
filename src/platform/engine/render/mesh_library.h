// Mesh library: meshes named the way content names them, built once and shared.
//   "box", "box:W:H:D", "prism", "prism:SIDES", "sphere", "sphere:RADIUS", "capsule",
//   "capsule:RADIUS:LENGTH", "disc", "disc:RADIUS", "star", "star:POINTS", "ring",
//   "ring:INNER:OUTER:SEGMENTS", "torus:MAJOR:MINOR:SEGMENTS:SIDES", "key", "character"
// Other meshes can be registered under a name of their own.
#pragma once

#include <string>

#include "platform/engine/render/mesh.h"

namespace eng {

class MeshLibrary {
  public:
    // The mesh for a name; throws std::invalid_argument saying what is wrong with it.
    static MeshPtr Get(const std::string& setup);
    static void Register(const std::string& name, MeshPtr mesh);
};

}  // namespace eng
