// The first-level guide at uneven frame times, as a window on a busy machine gets them: however
// long the frames, the game freezes in front of each of the level's obstacles before the runner
// touches it, with the obstacle still ahead of the probe, and the tap both unfreezes and flips.
// At steady frame rates the freeze comes where the guide's 0.1 ray alone puts it.
#include "core/core_fixture.h"
#include "support/uneven_frames.h"

using namespace testing_support;
using namespace tarvex;

namespace {

struct FrameCase {
    const char* name;
    std::vector<double> pattern;  // seconds a frame, repeated; empty: spread at random
    uint32_t seed = 0;
    float farthest = 0.5f;  // world units: the largest gap from the probe to the obstacle when frozen
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

UnevenFrames FramesOf(const FrameCase& c) {
    return c.pattern.empty() ? UnevenFrames::Spread(c.seed, 0.004, 0.34) : UnevenFrames::Repeating(c.pattern);
}

class GuideFrameRate : public CoreTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // World units from the probe to the obstacle ahead of it; negative when none is ahead
    // (a probe inside an obstacle sees none).
    float GapAhead() {
        eng::Transform* probe = player()->checkObstaclePointTransform.Get();
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(probe->position(), glm::normalize(probe->forward()), hit, 1.0f, 1 << 6))
            return -1.0f;
        return hit.distance;
    }
    size_t ObstacleContacts() {
        size_t n = 0;
        for (const auto& c : Traced("contact")) n += c.value("tag", "") == "Obstacle";
        return n;
    }
};

}  // namespace

TEST_P(GuideFrameRate, FreezesInFrontOfEveryObstacleBeforeTheRunnerTouchesIt) {
    const FrameCase& c = GetParam();
    BootToLevel(0);
    ASSERT_TRUE(player()->isLevelGuide || levelManager()->currentLevel == 0);
    UnevenFrames frames = FramesOf(c);
    gm()->PlayGame();
    const size_t obstacles = 3;  // the first level's
    for (size_t i = 0; i < obstacles; ++i) {
        SCOPED_TRACE("obstacle " + std::to_string(i + 1));
        const bool froze = frames.RunUntil(
            engine(), [&] { return player()->isShowingGuideTap || gm()->isGameOver; }, 12.0);
        ASSERT_TRUE(froze) << "neither a freeze nor a result in 12 s";
        ASSERT_FALSE(gm()->isGameOver) << "the runner hit an obstacle without a freeze (longest frame "
                                       << frames.longestRun() << " s)";
        EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
        EXPECT_EQ(ObstacleContacts(), 0u);
        const float gap = GapAhead();
        EXPECT_GT(gap, 0.0f) << "the runner stands in the obstacle";
        EXPECT_LE(gap, c.farthest) << "frozen too far from the obstacle";
        // Frozen: frames of any length move nothing.
        const glm::quat ring = player()->transform()->rotation();
        frames.RunUntil(
            engine(), [] { return false; }, 1.0);
        EXPECT_EQ(player()->transform()->rotation(), ring);
        EXPECT_EQ(ObstacleContacts(), 0u);
        const float lane = model()->localPosition().y;
        harness->Key("space");
        frames.RunUntil(
            engine(), [&] { return std::abs(model()->localPosition().y + lane) < 1e-5f; }, 1.0);
        EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
        EXPECT_NEAR(model()->localPosition().y, -lane, 1e-5f) << "the same tap flips";
        EXPECT_EQ(ObstacleContacts(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, GuideFrameRate,
                         // At 60 and 30 frames a second the guide looks no further than its 0.1 ray.
                         ::testing::Values(FrameCase{"steady_60", {1.0 / 60.0}, 0, 0.1f},
                                           FrameCase{"steady_30", {1.0 / 30.0}, 0, 0.1f}, FrameCase{"steady_10", {0.1}},
                                           FrameCase{"steady_at_the_clamp", {1.0 / 3.0}},
                                           FrameCase{"hitch_every_seventh",
                                                     {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 0.3}},
                                           FrameCase{"three_speeds", {0.011, 0.19, 0.05}}, FrameCase{"spread_1", {}, 1},
                                           FrameCase{"spread_2", {}, 2}, FrameCase{"spread_3", {}, 3},
                                           FrameCase{"spread_4", {}, 4}, FrameCase{"spread_5", {}, 5},
                                           FrameCase{"spread_6", {}, 6}, FrameCase{"spread_7", {}, 7},
                                           FrameCase{"spread_8", {}, 8}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
