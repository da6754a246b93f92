// The mesh range cache keeps what it worked out for a scene's meshes ahead of their first
// draw for as long as they wait, drops entries of meshes no longer drawn after a while, and
// forgets prepared entries never drawn when asked (the scene they were made for is gone).
#include "platform/sdl/mesh_range_cache.h"

#include <gtest/gtest.h>

#include "platform/engine/render/mesh.h"

namespace {

// A unit square of two triangles.
eng::Mesh Square(float x0) {
    eng::Mesh m;
    m.vertices = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

eng::MeshDraw Draw(const eng::Mesh& m) {
    eng::MeshDraw d;
    d.key = &m;
    d.vertices = &m.vertices;
    d.indices = &m.indices;
    return d;
}

void Frames(eng::MeshRangeCache& cache, int n) {
    for (int i = 0; i < n; ++i) cache.EndFrame();
}

constexpr int kLongerThanAnyKeep = 2000;  // frames: far beyond how long an unused entry is kept

}  // namespace

TEST(MeshRangeCacheTest, APreparedMeshWaitsForItsFirstDrawHoweverLong) {
    eng::MeshRangeCache cache;
    const eng::Mesh waiting = Square(0), drawn = Square(5);
    const eng::MeshRangeCache::Range* prepared = cache.Prepare(Draw(waiting));
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->indices.size(), 6u);
    cache.Get(Draw(drawn));
    Frames(cache, kLongerThanAnyKeep);
    EXPECT_EQ(cache.size(), 1u) << "the drawn mesh, unused since, is dropped; the prepared one stays";
    EXPECT_EQ(cache.Get(Draw(waiting)), prepared) << "its first draw finds the prepared entry";
    Frames(cache, kLongerThanAnyKeep);
    EXPECT_EQ(cache.size(), 0u) << "once drawn it is kept only while it is drawn";
}

TEST(MeshRangeCacheTest, DroppingPreparedEntriesKeepsThoseDrawnSince) {
    eng::MeshRangeCache cache;
    const eng::Mesh neverDrawn = Square(0), drawnSince = Square(5);
    cache.Prepare(Draw(neverDrawn));
    cache.Prepare(Draw(drawnSince));
    cache.Get(Draw(drawnSince));
    cache.DropPrepared();
    EXPECT_EQ(cache.size(), 1u);
    cache.Prepare(Draw(drawnSince));  // prepared again while in use: it stays an ordinary entry
    cache.DropPrepared();
    EXPECT_EQ(cache.size(), 1u);
}
