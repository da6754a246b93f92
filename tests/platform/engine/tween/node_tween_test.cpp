// Tweens of nodes: positions, rotations (shortest way and full turns), scales, punches.
#include "platform/engine/tween/tween_support.h"

using namespace testing_support;
using namespace tween_test;
using eng::Ease;
using eng::LoopType;
using eng::RotateMode;

namespace {

using NodeTweenTest = EngineTest;

// The steps run at 60 frames a second, so the 0.5 s move takes 30 frames: 15 to the halfway check,
// 14 more to one frame short of the end, then the last.
TEST_F(NodeTweenTest, MoveFollowsOutQuadByDefaultAndEndsExactlyInItsLastFrame) {
    eng::Transform* t = NewNode();
    t->SetPosition({1.0f, 0.0f, 0.0f});
    int completions = 0;
    eng::DOMove(t, {3.0f, 4.0f, -2.0f}, 0.5f).OnComplete([&] { ++completions; });
    Step(Frames(0.25));
    // Half the time: OutQuad has covered three quarters of the way.
    EXPECT_NEAR(t->position().x, 1.0f + 2.0f * 0.75f, 1e-4f);
    EXPECT_NEAR(t->position().y, 4.0f * 0.75f, 1e-4f);
    Step(Frames(0.25) - 1);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(t->position().y, 4.0f);
    Step();
    EXPECT_EQ(completions, 1);
    // Exact equality: the end value itself must be stored, not a sum that comes close to it.
    EXPECT_EQ(t->position(), glm::vec3(3.0f, 4.0f, -2.0f));
    // Steps well past the end to show that the completion does not run again.
    Step(10);
    EXPECT_EQ(completions, 1);
}

// Both nodes get the same numbers but in different spaces. With the parent at x = 10, the world
// move must end at local x = 2, while the local move ends at local x = 12.
TEST_F(NodeTweenTest, WorldAndLocalMovesUnderAMovedParent) {
    eng::Transform* parent = NewNode("parent");
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    eng::Transform* a = NewNode("a");
    eng::Transform* b = NewNode("b");
    a->SetParent(parent, false);
    b->SetParent(parent, false);
    eng::DOMove(a, {12.0f, 1.0f, 0.0f}, 0.2f);
    eng::DOLocalMove(b, {12.0f, 1.0f, 0.0f}, 0.2f);
    Step(Frames(0.2));
    EXPECT_NEAR(glm::distance(a->position(), glm::vec3(12.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(a->localPosition(), glm::vec3(2.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(b->localPosition(), glm::vec3(12.0f, 1.0f, 0.0f));
}

// Two tweens write to one position at the same time, so each may touch only its own axis. Storing
// a whole vector taken at the start would undo the other tween's progress.
TEST_F(NodeTweenTest, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
    eng::Transform* t = NewNode();
    t->SetLocalPosition({0.0f, 0.1f, 5.0f});
    eng::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    eng::DOLocalMoveY(t, -0.1f, 0.25f).SetEase(Ease::Linear);
    Step(Frames(0.25));
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    // The shorter Y tween has just ended and is exact, while X is halfway. Y must then hold for
    // the rest of the X tween.
    EXPECT_EQ(t->localPosition().y, -0.1f);
    EXPECT_EQ(t->localPosition().z, 5.0f);
    Step(Frames(0.25));
    EXPECT_EQ(t->localPosition(), glm::vec3(1.0f, -0.1f, 5.0f));
}

// A swinging obstacle at 90 degrees: 81 -> 99 and back, linear, endless Yoyo.
struct SwingCase {
    // Divides the sweep time: 6 / (2 * 1) = 3 s and 6 / (2 * 2) = 1.5 s. The sweep field repeats
    // that result, so the two must be changed together.
    float speedFactor;
    float sweep;  // seconds of one sweep
};

class SwingTest : public EngineTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingTest, SweepsBetween81And99DegreesEndlessly) {
    const SwingCase c = GetParam();
    eng::Transform* t = NewNode();
    t->SetEulerAngles({0.0f, 0.0f, 81.0f});
    eng::DORotate(t, {0.0f, 0.0f, 99.0f}, 6.0f / (2.0f * c.speedFactor))
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    // Whole odd sweeps end at 99 and whole even ones at 81; the halves pass 90 in both directions.
    const struct {
        double at;  // in sweeps
        float z;
    } samples[] = {{0.5, 90.0f}, {1.0, 99.0f}, {1.5, 90.0f}, {2.0, 81.0f}, {2.5, 90.0f}, {3.0, 99.0f}, {4.0, 81.0f}};
    // Frames stepped so far. Each sample steps the difference from a total counted from the start,
    // so rounding to whole frames does not add up over the samples.
    int stepped = 0;
    for (const auto& s : samples) {
        Step(Frames(s.at * c.sweep) - stepped);
        stepped = Frames(s.at * c.sweep);
        EXPECT_ANGLE_NEAR(t->eulerAngles().z, s.z, 2e-3f) << "after " << s.at << " sweeps";
        EXPECT_NEAR(t->eulerAngles().x, 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedFactors, SwingTest, ::testing::Values(SwingCase{1.0f, 3.0f}, SwingCase{2.0f, 1.5f}));

// From 350 to 10 the short way is 20 degrees up through zero, so halfway reads 0. Blending the
// plain numbers would read 180 there.
TEST_F(NodeTweenTest, FastRotationTakesTheShortestWayAcrossZero) {
    eng::Transform* t = NewNode();
    t->SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    eng::DOLocalRotate(t, {0.0f, 0.0f, 10.0f}, 1.0f).SetEase(Ease::Linear);
    Step(Frames(0.5));
    EXPECT_ANGLE_NEAR(t->localEulerAngles().z, 0.0f, 1e-3f);
    Step(Frames(0.5));
    EXPECT_ANGLE_NEAR(t->localEulerAngles().z, 10.0f, 1e-3f);
}

// At 180 degrees both ways round are equally long, so only the end is checked, not the path.
TEST_F(NodeTweenTest, LaneFlipTurnsHalfWayRoundZKeepingXAndY) {
    eng::Transform* t = NewNode();
    t->SetLocalEulerAngles({30.0f, 90.0f, 0.0f});
    eng::DOLocalRotate(t, {30.0f, 90.0f, 180.0f}, 0.15f).SetEase(Ease::Linear);
    Step(Frames(0.15));
    const glm::quat expected = eng::EulerToQuat({30.0f, 90.0f, 180.0f});
    // Compares rotations and not Euler angles, because different angles can describe the same
    // turn; the absolute value accepts q and -q alike.
    EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(NodeTweenTest, KeySpinsFullTurnsThatRestartFromZero) {
    eng::Transform* t = NewNode();
    t->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    eng::DOLocalRotate(t, {0.0f, 0.0f, 360.0f}, 1.5f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    // The speed is 360 / 1.5 = 240 degrees a second, or 4 a frame. The samples at 1.5 s and 3 s
    // are taken one frame late, where a new loop that began from zero reads 4.
    const struct {
        double at;
        float z;
    } samples[] = {{0.25, 60.0f}, {0.75, 180.0f}, {1.0, 240.0f},           {1.5 + 1.0 / 60.0, 4.0f},
                   {1.75, 60.0f}, {2.25, 180.0f}, {3.0 + 1.0 / 60.0, 4.0f}};
    int stepped = 0;
    for (const auto& s : samples) {
        Step(Frames(s.at) - stepped);
        stepped = Frames(s.at);
        EXPECT_ANGLE_NEAR(t->localEulerAngles().z, s.z, 2e-3f) << "at " << s.at << " s";
    }
}

// As a rotation, 360 degrees equals the start, so the shortest way is no turn at all. Halfway
// through, the full-turn mode would read 180 instead.
TEST_F(NodeTweenTest, ShortestWayModeWouldNotTurnAFullCircle) {
    eng::Transform* t = NewNode();
    eng::DOLocalRotate(t, {0.0f, 0.0f, 360.0f}, 1.5f).SetEase(Ease::Linear);
    Step(Frames(0.75));
    EXPECT_ANGLE_NEAR(t->localEulerAngles().z, 0.0f, 1e-3f);
}

// Checks each frame's step and not only some poses, so a jump or a turn the other way where loops
// meet is caught.
TEST_F(NodeTweenTest, IncrementalTurnKeepsTurningTheSameWayAcrossLoops) {
    eng::Transform* runner = NewNode("runner");
    eng::DORotate(runner, {0.0f, 0.0f, -360.0f}, 2.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    float last = runner->eulerAngles().z;
    // 9 s is 540 frames, or four and a half loops of 120 frames, which crosses four loop ends.
    for (int frame = 1; frame <= Frames(9.0); ++frame) {
        Step();
        const float z = runner->eulerAngles().z;
        // -360 degrees per 2 s is -3 degrees per frame, also where one loop meets the next.
        ASSERT_NEAR(AngleDelta(last, z), -3.0f, 2e-3f) << "frame " << frame;
        // Moves on with the measured angle, so each difference covers a single frame.
        last = z;
    }
    EXPECT_ANGLE_NEAR(last, 360.0f - 0.5f * 360.0f, 2e-3f);  // 4.5 turns
}

// The Y tween must leave the uneven X and Z scales of the second node as they were.
TEST_F(NodeTweenTest, ScaleUniformAndPerAxis) {
    eng::Transform* a = NewNode("a");
    eng::Transform* b = NewNode("b");
    b->SetLocalScale({1.0f, 2.0f, 3.0f});
    eng::DOScale(a, 1.2f, 0.35f).SetEase(Ease::OutSine);
    eng::DOScaleY(b, 0.5f, 0.35f);
    Step(Frames(0.35));
    EXPECT_EQ(a->localScale(), glm::vec3(1.2f));
    EXPECT_EQ(b->localScale(), glm::vec3(1.0f, 0.5f, 3.0f));
}

// The sweeps take 21 frames each. After one out and one back, the third goes out again, and 7
// frames into it the scale is 1 + 0.2 * 0.5 = 1.1.
TEST_F(NodeTweenTest, PulseLoopsForwardAndBack) {
    eng::Transform* t = NewNode();
    eng::DOScale(t, 1.2f, 0.35f).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
    Step(Frames(0.35));
    EXPECT_NEAR(t->localScale().x, 1.2f, 1e-5f);
    Step(Frames(0.35));
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
    Step(Frames(0.35 / 3.0));  // a third of the way: sin(pi / 6) = one half
    EXPECT_NEAR(t->localScale().x, 1.1f, 2e-3f);
}

TEST_F(NodeTweenTest, PunchSwingsOutAndReturnsExactlyToTheStartScale) {
    // The punch is added to the start scale, not multiplied with it: the second case starts at 0.5
    // on Y and should peak near 1.6. Measuring the peak from the start makes one expected value
    // fit both.
    for (const glm::vec3 startScale : {glm::vec3(1.0f), glm::vec3(2.0f, 0.5f, 1.0f)}) {
        eng::Transform* t = NewNode();
        t->SetLocalScale(startScale);
        int completions = 0;
        eng::DOPunchScale(t, glm::vec3(1.1f), 0.35f, 2, 1.0f).OnComplete([&] { ++completions; });
        float peak = 0.0f;
        // Stops one frame early so that the completion can be seen to come in the last frame. The
        // peak falls on frame 7 of 21.
        for (int f = 0; f < Frames(0.35) - 1; ++f) {
            Step();
            peak = std::max(peak, t->localScale().y - startScale.y);
        }
        // Two segments: out to +1.1 in the first third of the time, back in the rest.
        EXPECT_NEAR(peak, 1.1f, 1e-3f);
        EXPECT_EQ(completions, 0);
        Step();
        EXPECT_EQ(completions, 1);
        // The start scale must come back exactly, or repeated punches would slowly change the
        // node's size.
        EXPECT_EQ(t->localScale(), startScale);
    }
}

// With a vibrato of 10 the swing must also go below the start: under 0.7 means more than 0.3 below
// the initial 1, for a punch of 0.5.
TEST_F(NodeTweenTest, PunchWithMoreVibratoSwingsPastTheStart) {
    eng::Transform* t = NewNode();
    eng::DOPunchScale(t, glm::vec3(0.5f, 0.0f, 0.0f), 1.0f, 10, 1.0f);
    float low = 1.0f;
    for (int f = 0; f < Frames(1.0); ++f) {
        Step();
        low = std::min(low, t->localScale().x);
    }
    EXPECT_LT(low, 0.7f);
    // X is back at its start exactly, and Y and Z, punched by zero, still hold theirs.
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
}

}  // namespace
