// What the game's thread hands the renderer for a view's meshes: world-space triangles,
// without those that cannot show.
#include "platform/sdl/mesh_builder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/mesh.h"

namespace {

using eng::Mesh;

// An orthographic view 10 x 10 units round the origin, looking down +z from z = -10.
glm::mat4 ViewProj() {
    const glm::mat4 proj = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.1f, 100.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    return proj * view;
}

// A flat strip of `n` unit squares along x from x0, facing the camera (open: no back-face test).
Mesh Strip(int n, float x0) {
    Mesh m;
    for (int i = 0; i <= n; ++i) {
        m.vertices.push_back({x0 + static_cast<float>(i), -0.5f, 0.0f});
        m.vertices.push_back({x0 + static_cast<float>(i), 0.5f, 0.0f});
    }
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<uint32_t>(i * 2);
        for (uint32_t k : {b, b + 2, b + 1, b + 1, b + 2, b + 3}) m.indices.push_back(k);
    }
    return m;
}

eng::MeshDraw Draw(const Mesh& m, glm::vec3 at, float alpha = 1.0f) {
    eng::MeshDraw d;
    d.key = &m;
    d.vertices = &m.vertices;
    d.indices = &m.indices;
    d.model = glm::translate(glm::mat4(1.0f), at);
    d.color = eng::Color(1.0f, 1.0f, 1.0f, alpha);
    return d;
}

size_t Triangles(const eng::ViewDraw& v) { return v.geometry.indices.size() / 3; }

struct OutsideCase {
    const char* where;
    glm::vec3 at;
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.where; }

class MeshOutsideTheView : public testing::TestWithParam<OutsideCase> {};

TEST_P(MeshOutsideTheView, AddsNothing) {
    const Mesh box = Mesh::MakeBox(glm::vec3(2.0f));
    eng::MeshBuilder builder;
    eng::ViewDraw v;
    v.viewProj = ViewProj();
    v.meshes = {Draw(box, GetParam().at), Draw(box, GetParam().at, 0.5f)};
    builder.Build(v);
    EXPECT_TRUE(v.geometry.vertices.empty()) << GetParam().where;
    EXPECT_EQ(Triangles(v), 0u) << GetParam().where;
}

INSTANTIATE_TEST_SUITE_P(Sides, MeshOutsideTheView,
                         testing::Values(OutsideCase{"left", {-7.5f, 0, 0}}, OutsideCase{"right", {7.5f, 0, 0}},
                                         OutsideCase{"above", {0, 7.5f, 0}}, OutsideCase{"below", {0, -7.5f, 0}},
                                         OutsideCase{"behind the camera", {0, 0, -20}},
                                         OutsideCase{"beyond the far plane", {0, 0, 120}}));

TEST(MeshBuilderTest, AMeshInsideTheViewLosesOnlyItsFacesThatPointAway) {
    const Mesh box = Mesh::MakeBox(glm::vec3(2.0f));
    eng::MeshBuilder builder;
    eng::ViewDraw v;
    v.viewProj = ViewProj();
    v.meshes = {Draw(box, {0, 0, 0})};
    builder.Build(v);
    EXPECT_EQ(Triangles(v), 10u) << "head-on: the far face goes; the sides, seen edge-on, stay";
    EXPECT_EQ(v.geometry.opaqueIndices, 30u);
    EXPECT_EQ(v.geometry.vertices.size(), box.vertices.size());
}

TEST(MeshBuilderTest, AMeshAcrossTheEdgeKeepsOnlyTrianglesThatReachIntoTheView) {
    // 20 squares from x = -2 to 18: the view ends at x = 5, so squares 0..6 reach into it
    // (the one from 4 to 5 and the one from 5 to 6 touch the edge and stay).
    const Mesh strip = Strip(20, -2.0f);
    eng::MeshBuilder builder;
    eng::ViewDraw v;
    v.viewProj = ViewProj();
    v.meshes = {Draw(strip, {0, 0, 0})};
    builder.Build(v);
    EXPECT_EQ(Triangles(v), 16u);
    for (uint32_t i : v.geometry.indices) EXPECT_LE(v.geometry.vertices[i].pos.x, 6.0f + 1e-4f);
}

TEST(MeshBuilderTest, OpaqueTrianglesComeFirstThenSeeThroughOnes) {
    const Mesh strip = Strip(2, -1.0f);
    eng::MeshBuilder builder;
    eng::ViewDraw v;
    v.viewProj = ViewProj();
    v.meshes = {Draw(strip, {0, 2, 0}, 0.5f), Draw(strip, {0, -2, 0}), Draw(strip, {0, 0, 0}, 0.0f)};
    builder.Build(v);
    ASSERT_EQ(Triangles(v), 8u) << "the fully transparent one is left out";
    EXPECT_EQ(v.geometry.opaqueIndices, 12u);
    EXPECT_FLOAT_EQ(v.geometry.vertices[v.geometry.indices.front()].rgba().a, 1.0f);
    EXPECT_NEAR(v.geometry.vertices[v.geometry.indices.back()].rgba().a, 0.5f, 1e-4f);
}

}  // namespace

namespace {

// The box with its triangles' corners swapped (wound inside out), or without its +x face.
Mesh InsideOut(Mesh m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
    return m;
}
Mesh Open(Mesh m) {
    m.indices.erase(m.indices.begin(), m.indices.begin() + 6);
    return m;
}

// Triangles whose corners all lie on the box's far face (z = +1, away from the camera).
size_t FarTriangles(const eng::ViewDraw& v) {
    size_t n = 0;
    const auto& g = v.geometry;
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        bool far = true;
        for (size_t k = 0; k < 3; ++k) far = far && g.vertices[g.indices[t + k]].pos.z > 0.999f;
        n += far ? 1 : 0;
    }
    return n;
}

}  // namespace

// Whether a mesh is a closed surface decides whether its far faces are dropped: a box wound
// inside out is turned round, a box with a face missing keeps every face. One builder sees all
// of them in turn, as the game's builder sees mesh after mesh.
TEST(MeshBuilderTest, OnlyClosedPartsLoseTheirFarFaces) {
    const Mesh box = Mesh::MakeBox(glm::vec3(2.0f));
    const Mesh insideOut = InsideOut(box), open = Open(box);
    const struct Case {
        const char* name;
        const Mesh* mesh;
        size_t triangles, far;
    } cases[] = {{"closed", &box, 10u, 0u},
                 {"inside out", &insideOut, 10u, 0u},
                 {"open", &open, 10u, 2u},
                 {"closed again", &box, 10u, 0u}};
    eng::MeshBuilder builder;
    for (const Case& c : cases) {
        eng::ViewDraw v;
        v.viewProj = ViewProj();
        v.meshes = {Draw(*c.mesh, {0, 0, 0})};
        builder.Build(v);
        EXPECT_EQ(Triangles(v), c.triangles) << c.name;
        EXPECT_EQ(FarTriangles(v), c.far) << c.name;
    }
}
