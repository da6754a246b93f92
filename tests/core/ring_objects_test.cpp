// Ring-track objects from the shipped templates: placement on the inner or outer lane,
// the swing, the slide and the key's spin, with their speed factors.
#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "core/object_base.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::RotationGap;

namespace {
// Distance of a body's centre from the border line, for static obstacles, swings and keys. With
// the border at 2.0 the inner lane is at 1.8907 and the outer at 2.1093. Slides use the larger
// margin below, giving 1.84 and 2.16.
constexpr float kMargin = 0.1093f;
constexpr float kSphereMargin = 0.16f;

// Frames for a duration on the 60 Hz clock.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 60.0f)); }

// The node's turn about the ring axis in (-180, 180].
float ZAngle(eng::Transform* t) {
    float z = t->eulerAngles().z;
    // Angles past the half turn become negative: 200 reads as -160, while 180 itself stays 180.
    // Without this, a comparison near zero could jump by a whole turn.
    if (z > 180.0f) z -= 360.0f;
    return z;
}

// Boots the game scene and spawns objects straight through the spawner, without starting a run. An
// object works in polar terms: its own node is turned to the ring angle, and the body below it is
// moved out along local x to the lane's radius. The tests therefore read the angle from the node
// and the lane from the body.
class RingObjectTest : public CoreTest {
  protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to be called here before the scene is
        // booted.
        CoreTest::SetUp();
        BootToLevel(1);
    }
    ObjectBase* Spawn(ObjectType type, float angle, bool isDown, float speedFactor = 1.0f) {
        return spawner()->SpawnObstacle(type, angle, isDown, speedFactor);
    }
    static eng::Transform* Body(ObjectBase* o) { return o->goObstacle->transform(); }
};

}  // namespace

// --- placement -----------------------------------------------------------------------------

namespace {

struct PlaceCase {
    const char* name;
    ObjectType type;
    bool isDown;
    float x;    // body's local x
    float yaw;  // body's local y rotation
};

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from the test
// base class through CoreTest and a second copy of that base would be ambiguous.
class PlacementTable : public RingObjectTest, public ::testing::WithParamInterface<PlaceCase> {};

}  // namespace

TEST_P(PlacementTable, TheBodySitsOnItsLaneTurnedToItsSide) {
    const PlaceCase c = GetParam();
    // The expected x values in the table are written for a border of 2.0. If the scene's border
    // changes, the test stops here rather than failing on each position.
    ASSERT_FLOAT_EQ(gm()->radiusBorder, 2.0f);
    ObjectBase* o = Spawn(c.type, 40.0f, c.isDown);
    ASSERT_NE(o, nullptr);
    eng::Transform* body = Body(o);
    EXPECT_TRUE(o->goObstacle->activeSelf()) << "the body is switched on by the spawn";
    EXPECT_EQ(o->transform()->parent(), spawner()->transform());
    EXPECT_NEAR(body->localPosition().x, c.x, 1e-5f);
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(body->localPosition().z, 0.0f);
    // The yaw turns the body to face its side of the border, 90 inside and -90 outside, with a
    // fixed 45 degree roll. Comparing rotations and not Euler angles avoids failing on two
    // spellings of the same turn.
    EXPECT_LT(RotationGap(body->localRotation(), eng::EulerToQuat({0.0f, c.yaw, 45.0f})), 0.05f);
    // A swing starts nine degrees before its angle, so at 40 its node stands at 31. Its distance
    // from the centre is still checked below, since turning about the ring axis does not change
    // it.
    if (c.type != ObjectType::QuadObstacle) {
        EXPECT_NEAR(ZAngle(o->transform()), 40.0f, 1e-3f);
    }
    // In the world, the body is at its angle on the ring.
    const glm::vec3 w = body->position();
    EXPECT_NEAR(glm::length(glm::vec2(w.x, w.y)), c.x, 1e-4f);
    if (c.type != ObjectType::QuadObstacle) {
        EXPECT_NEAR(glm::degrees(std::atan2(w.y, w.x)), 40.0f, 1e-3f);
    }
}

// The two slide rows expect the same place, 1.84 with yaw 90: a slide begins on the inner side
// whatever isDown says. The lambda turns each row's name into the test's suffix, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacementTable,
    ::testing::Values(PlaceCase{"static_inner", ObjectType::TrisObstacle, true, 2.0f - kMargin, 90.0f},
                      PlaceCase{"static_outer", ObjectType::TrisObstacle, false, 2.0f + kMargin, -90.0f},
                      PlaceCase{"swing_inner", ObjectType::QuadObstacle, true, 2.0f - kMargin, 90.0f},
                      PlaceCase{"swing_outer", ObjectType::QuadObstacle, false, 2.0f + kMargin, -90.0f},
                      PlaceCase{"key_inner", ObjectType::Key, true, 2.0f - kMargin, 90.0f},
                      PlaceCase{"key_outer", ObjectType::Key, false, 2.0f + kMargin, -90.0f},
                      PlaceCase{"slide_inner", ObjectType::SphereObstacle, true, 2.0f - kSphereMargin, 90.0f},
                      PlaceCase{"slide_outer_entry_starts_inside", ObjectType::SphereObstacle, false,
                                2.0f - kSphereMargin, 90.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RingObjectTest, TheRadiusComesFromTheFlowController) {
    // Changed after the boot and before the spawn, so the new value counts only if the spawn reads
    // it at that moment. Expected are 3.0 - 0.1093 = 2.8907 and 3.0 - 0.16 = 2.84.
    gm()->radiusBorder = 3.0f;
    EXPECT_NEAR(Body(Spawn(ObjectType::TrisObstacle, 0.0f, true))->localPosition().x, 3.0f - kMargin, 1e-5f);
    EXPECT_NEAR(Body(Spawn(ObjectType::SphereObstacle, 0.0f, false))->localPosition().x, 3.0f - kSphereMargin, 1e-5f);
}

TEST_F(RingObjectTest, AStaticObstacleNeverMoves) {
    ObjectBase* o = Spawn(ObjectType::TrisObstacle, 25.0f, false);
    const glm::vec3 p = Body(o)->position();
    const glm::quat r = Body(o)->rotation();
    harness->RunSeconds(4.0);
    // Compared exactly, so even a tiny drift over the four seconds fails.
    EXPECT_EQ(Body(o)->position(), p);
    EXPECT_EQ(Body(o)->rotation(), r);
}

// --- the swing -----------------------------------------------------------------------------

namespace {

class SwingTable : public RingObjectTest, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(SwingTable, SweepsFromNineBeforeToNineAfterItsAngleAndBack) {
    const float f = GetParam();
    // Seconds for one sweep of 18 degrees: 3 at factor 1, 1.5 at factor 2. That is on average 0.1
    // or 0.2 degrees a frame, so the tolerance of 0.25 used below allows a little more than one
    // frame of travel.
    const float sweep = 3.0f / f;
    ObjectBase* o = Spawn(ObjectType::QuadObstacle, 90.0f, false, f);
    EXPECT_NEAR(ZAngle(o->transform()), 81.0f, 1e-3f);
    Step(Frames(sweep / 2.0f));
    EXPECT_NEAR(ZAngle(o->transform()), 90.0f, 0.25f);
    Step(Frames(sweep / 2.0f));
    EXPECT_NEAR(ZAngle(o->transform()), 99.0f, 0.25f) << "after " << sweep << " s";
    // Both start at the opposite extreme, so the first sample replaces them. The loop covers the
    // return sweep frame by frame and catches an overshoot that the samples at the ends would
    // miss.
    float lo = 180.0f, hi = -180.0f;
    for (int i = 0; i < Frames(sweep); ++i) {
        Step();
        lo = std::min(lo, ZAngle(o->transform()));
        hi = std::max(hi, ZAngle(o->transform()));
    }
    EXPECT_NEAR(ZAngle(o->transform()), 81.0f, 0.25f) << "back after two sweeps";
    EXPECT_GE(lo, 81.0f - 0.25f);
    EXPECT_LE(hi, 99.0f + 1e-3f);
    // The body keeps its lane while swinging.
    EXPECT_NEAR(Body(o)->localPosition().x, 2.0f + kMargin, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(SpeedFactor, SwingTable, ::testing::Values(1.0f, 2.0f));

// --- the slide -----------------------------------------------------------------------------

namespace {

// One point of the slide's timetable. Time is stored multiplied by the speed factor, so the same
// table serves every factor: 0.85 is reached after 0.85 s at factor 1 and after 0.425 s at factor
// 2.
struct SlidePoint {
    float scaledTime;  // seconds times the speed factor
    float x;           // expected body x
};

class SlideTable : public RingObjectTest, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(SlideTable, RestsSlidesAcrossBothLanesRestsAndComesBack) {
    const float f = GetParam();
    ObjectBase* o = Spawn(ObjectType::SphereObstacle, 200.0f, false, f);
    eng::Transform* body = Body(o);
    const glm::quat rot = body->localRotation();
    // The points below follow from the pass lengths. The slide's middle is at 0.3 + 0.55 = 0.85
    // and its end at 1.4. The second pass starts at 1.7, rests until 2.0, is half way at 2.55 and
    // back inside at 3.1. The third starts at 3.4 and is half way at 4.25.
    const float in = 2.0f - kSphereMargin, out = 2.0f + kSphereMargin;
    // One pass: 0.3 rest, 1.1 slide, 0.3 rest; the next pass runs backwards.
    const std::vector<SlidePoint> points = {{0.0f, in},  {0.28f, in},   {0.85f, 2.0f}, {1.4f, out}, {1.7f, out},
                                            {2.0f, out}, {2.55f, 2.0f}, {3.1f, in},    {3.4f, in},  {4.25f, 2.0f}};
    int frame = 0;
    for (const SlidePoint& p : points) {
        // Each target is counted from the spawn and only the difference is stepped, so rounding to
        // whole frames does not add up. At factor 1, 0.28 s gives frame 17 and 0.85 s frame 51,
        // hence 34 steps between them.
        const int target = Frames(p.scaledTime / f);
        Step(target - frame);
        frame = target;
        // One frame of travel at most: 0.32 / 1.1 s / 60 times the factor.
        EXPECT_NEAR(body->localPosition().x, p.x, 0.0049f * f + 1e-4f) << "t*f = " << p.scaledTime;
    }
    EXPECT_EQ(body->localRotation(), rot) << "the body does not turn while sliding";
    EXPECT_NEAR(ZAngle(o->transform()), -160.0f, 1e-3f) << "nor does its node";
}

INSTANTIATE_TEST_SUITE_P(SpeedFactor, SlideTable, ::testing::Values(1.0f, 2.0f));

// --- the key's spin --------------------------------------------------------------------------

namespace {

class KeySpinTable : public RingObjectTest, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(KeySpinTable, SwingsToAndFroEveryOneAndAHalfSecondsWhateverTheSpeedFactor) {
    // The cast is needed because the model holder belongs to Key and not to the base class. That
    // holder is what swings; the body above it stays on its lane.
    auto* key = dynamic_cast<Key*>(Spawn(ObjectType::Key, 300.0f, true, GetParam()));
    ASSERT_NE(key, nullptr);
    eng::Transform* model = key->trfModelHolder.Get();
    ASSERT_NE(model, nullptr);
    const float lo = Key::swingFaceOn - Key::swingAngle, hi = Key::swingFaceOn + Key::swingAngle;
    EXPECT_LT(RotationGap(model->localRotation(), eng::EulerToQuat({0.0f, 0.0f, lo})), 1e-3f);
    // Eased in and out: half way (0.375 s) at the face-on turn, the far end at 0.75 s, back at 1.5 s.
    const struct {
        // Frames since the spawn, deliberately not divided by the speed factor: both parameters
        // must meet the same marks. Half way falls at 22.5 frames, so the mark at 23 is slightly
        // past it and expects 1.7 degrees beyond face-on.
        int frames;
        float z;
    } marks[] = {{0, lo}, {23, Key::swingFaceOn + 1.7f}, {45, hi}, {90, lo}, {135, hi}, {180, lo}};
    int at = 0;
    for (const auto& m : marks) {
        Step(m.frames - at);
        at = m.frames;
        EXPECT_LT(RotationGap(model->localRotation(), eng::EulerToQuat({0.0f, 0.0f, m.z})), 4.0f)
            << "after " << m.frames << " frames";
    }
    // The key's body stays where it was placed.
    EXPECT_NEAR(key->goObstacle->transform()->localPosition().x, 2.0f - kMargin, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(SpeedFactor, KeySpinTable, ::testing::Values(1.0f, 2.0f));

TEST_F(RingObjectTest, ObjectsKeepMovingAfterTheRunEndsAndStopWhileTheGuideFreezes) {
    ObjectBase* swing = Spawn(ObjectType::QuadObstacle, 90.0f, false, 1.0f);
    gm()->isGameOver = true;
    // Half a second at about six degrees a second takes the swing from 81 to roughly 84, well past
    // the bound of 81.5.
    Step(30);
    const float z = ZAngle(swing->transform());
    EXPECT_GT(z, 81.5f);
    eng::Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(ZAngle(swing->transform()), z) << "tweens run on game time";
    // Restored before going on, because the last check needs the swing to resume from where it
    // stood, with no jump for the time spent frozen.
    eng::Time::SetTimeScale(1.0f);
    Step(30);
    EXPECT_GT(ZAngle(swing->transform()), z + 2.0f);
}

TEST_F(RingObjectTest, DisableObjectSwitchesTheWholeObjectOff) {
    ObjectBase* key = Spawn(ObjectType::Key, 10.0f, false);
    key->DisableObject();
    EXPECT_FALSE(key->gameObject()->activeSelf());
    // The body's own switch is not touched; it goes dark because its parent is off. The object
    // also stays in the spawner's list, so the list's size says nothing about how many objects are
    // still active.
    EXPECT_FALSE(key->goObstacle->activeInHierarchy());
    EXPECT_EQ(spawner()->listObjectBase.size(), 1u);
}
