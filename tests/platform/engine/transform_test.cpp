/*
 * Checks the order and range of Euler angles and how local and world poses turn into each other
 * under a parent. The expected values are small enough to work out by hand, and the comparisons
 * allow for rounding, with a wider margin where angles are read back from a quaternion.
 */
#include <glm/gtc/epsilon.hpp>

#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

using TransformTest = EngineTest;

namespace {
void ExpectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    // If Y acted first, +Y would stay put and X would then send it to +Z, so +X comes out only
    // when X acts before Y.
    const glm::quat q = eng::EulerToQuat({90, 90, 0});
    // X 90 turns +Y to +Z; then Y 90 turns +Z to +X.
    ExpectVec(q * glm::vec3(0, 1, 0), {1, 0, 0});
    const glm::quat z = eng::EulerToQuat({0, 0, 90});
    ExpectVec(z * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(TransformTest, EulerRoundTripsIntoTheZeroTo360Range) {
    struct Case {
        glm::vec3 in, out;
    } cases[] = {{{0, 0, -90}, {0, 0, 270}},
                 {{10, 20, 30}, {10, 20, 30}},
                 {{0, 0, 360}, {0, 0, 0}},
                 {{-30, 0, 0}, {330, 0, 0}},
                 {{0, 450, 0}, {0, 90, 0}}};
    // Angles are compared as plain numbers, so 359.999 would not pass for an expected 0.
    for (auto& c : cases) ExpectVec(eng::QuatToEuler(eng::EulerToQuat(c.in)), c.out, 1e-3f);
}

TEST_F(TransformTest, WorldPoseFollowsParentsAndWorldSettersInvertIt) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale(glm::vec3(2.0f));
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform(), false);
    c->transform()->SetLocalPosition({1, 0, 0});
    // The local (1,0,0) is doubled to (2,0,0), turned to (0,2,0), then shifted to (10,2,0).
    ExpectVec(c->transform()->position(), {10, 2, 0});
    c->transform()->SetPosition({0, 0, 0});
    ExpectVec(c->transform()->position(), {0, 0, 0});
    // The way back: (0,0,0) less the parent's position is (-10,0,0), turned by -90 degrees it is
    // (0,10,0), and halved it is (0,5,0).
    ExpectVec(c->transform()->localPosition(), {0, 5, 0});
    c->transform()->SetEulerAngles({0, 0, 0});
    // The parent's 90 degrees must be cancelled by -90, which reads back as 270.
    ExpectVec(c->transform()->localEulerAngles(), {0, 0, 270}, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsWorldPoseByDefault) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({5, 5, 0});
    GameObject* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({1, 1, 0});
    c->transform()->SetParent(p->transform());
    ExpectVec(c->transform()->position(), {1, 1, 0});
    // Parent at 5, child staying at 1 in the world: 1 - 5 = -4 on both axes.
    ExpectVec(c->transform()->localPosition(), {-4, -4, 0});
}
