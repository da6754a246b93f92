// MeshBuilder: the CPU half of mesh drawing, run on the game's thread. It moves each of a
// view's meshes to world space and gathers them, with their colour per vertex, into the
// view's MeshGeometry: opaque meshes first, then see-through ones, each in the order given.
// Faces of closed opaque surfaces that point away from the camera are left out: nearer
// faces of the same surface cover them. So are meshes, and triangles of meshes that cross
// the edge of the view, wholly outside one side of the view volume: they cannot show.
#pragma once

#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/mesh_range_cache.h"

namespace eng {

class MeshBuilder {
  public:
    // Fills v.geometry from v.meshes (which it leaves as they are).
    void Build(ViewDraw& v);
    // Ends a frame: forgets geometry not drawn for a while.
    void EndFrame() { ranges_.EndFrame(); }
    // A scene loaded: `draws` are all of its meshes, shown or not. Their ranges are worked
    // out now and every view's buffers are given room for all of them at once, so that a
    // mesh first shown later in the level allocates nothing. Replaces the last scene's.
    void PrepareScene(const std::vector<MeshDraw>& draws);

  private:
    // Where the camera is, for telling faces that point away from it.
    struct Eye {
        bool atInfinity = true;
        glm::vec3 position{0.0f};  // world units (perspective)
        glm::vec3 toEye{0.0f};     // orthographic: direction towards the camera
    };
    void Append(const MeshDraw& m, const glm::mat4& viewProj, const Eye& eye, bool cull, MeshGeometry& out);

    MeshRangeCache ranges_;
    std::vector<uint8_t> outside_;  // per vertex of the mesh in hand: sides of the view it is beyond
    size_t sceneVertices_ = 0;      // vertices of all the loaded scene's meshes (PrepareScene)
    size_t sceneIndices_ = 0;       // and their indices
};

}  // namespace eng
