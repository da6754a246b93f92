// A lane change in the real game scene: the arc trail streams while in the air, the dust
// puffs at the feet on landing and the lane lights up for a moment, all visual.
#include "feedback/flip_feedback.h"

#include <gtest/gtest.h>

#include "core/core_fixture.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::MakeLevel;

using FlipFeedbackTest = CoreTest;

// The checks follow one flip in order: before the tap, in the air, on landing, then the light
// going out. Each stage starts from the state the previous wait left, so the steps can't be
// reordered.
TEST_F(FlipFeedbackTest, AFlipTrailsAnArcThenPuffsDustAtTheFeetAndLightsTheLaneBriefly) {
    BootToLevel(1);
    UseLevel(MakeLevel({}));
    StartRun();
    auto* fx = Find<FlipFeedback>();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->dust && fx->arcTrail && fx->laneFlash && fx->feet);
    EXPECT_FALSE(fx->laneFlash->enabled()) << "dark before any flip";
    Step(20);
    Tap();
    Step(3);
    EXPECT_TRUE(fx->arcTrail->isEmitting()) << "trailing while in the air";
    EXPECT_FALSE(fx->dust->isPlaying()) << "no dust before the landing";
    ASSERT_TRUE(RunUntil([&] { return fx->dust->isPlaying(); }, 0.5)) << "no dust on landing";
    EXPECT_FALSE(fx->arcTrail->isEmitting()) << "the trail stops on landing";
    EXPECT_LT(glm::distance(fx->dust->transform()->position(), fx->feet->position()), 0.02f) << "at the feet";
    EXPECT_TRUE(fx->laneFlash->enabled());
    // The light's x scale is read as a radius and compared with the feet's distance from the z
    // axis, so feet at x 3, y 4 would need a scale of 5.
    const float r = fx->laneFlash->transform()->localScale().x;
    const glm::vec3 f = fx->feet->position();
    EXPECT_NEAR(r, glm::length(glm::vec2(f.x, f.y)), 0.02f) << "the lane under the feet";
    Step();
    EXPECT_GT(fx->dust->particleCount(), 4);
    // The clock is read one frame after the landing frame, and the limit below allows two frames
    // at 60 per second on top of the set time.
    const double landed = eng::Time::TimeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return !fx->laneFlash->enabled(); }, 1.0));
    EXPECT_LE(eng::Time::TimeAsDouble() - landed, fx->laneFlashSeconds + 2.0 / 60.0);
}

// The arguments are elapsed time, duration and starting opacity. A negative elapsed time gives 0,
// not the full opacity.
TEST(FlipFeedbackCurve, TheLaneLightFadesOutFromItsOpacity) {
    EXPECT_FLOAT_EQ(FlipFeedback::LaneFlashAt(0.0f, 0.2f, 0.5f), 0.5f);
    EXPECT_LT(FlipFeedback::LaneFlashAt(0.1f, 0.2f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(FlipFeedback::LaneFlashAt(0.2f, 0.2f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(FlipFeedback::LaneFlashAt(-1.0f, 0.2f, 0.5f), 0.0f);
}
