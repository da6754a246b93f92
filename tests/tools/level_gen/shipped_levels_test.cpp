// The shipped level records: every one proven winnable, the first one teaching through the
// guide, difficulty rising, colours that keep UI text readable.
#include <build_config.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "autopilot/level_solver.h"
#include "core/level_data.h"

using namespace tarvex;

namespace {

// Checks the level records in the content folder by playing them through the solver and by
// measuring their objects and colours. The folder is loaded once, on the first call, and the tests
// share that library. Winnability is tested in two steps: a search for tap times, then a replay of
// those times. The remaining tests compare object counts, speeds and accent colours across the
// records, whose order in the list is the order of play.
const std::vector<LevelData>& Shipped() {
    static LevelLibrary lib = LevelLibrary::LoadFolder(std::string(TARVEX_CONTENT_DIR) + "/levels");
    return lib.records();
}

// The predicate is a plain function pointer, so lambdas passed here cannot capture anything.
int Count(const LevelData& l, bool (*pred)(const ObjectData&)) {
    return static_cast<int>(std::count_if(l.listObjectData.begin(), l.listObjectData.end(), pred));
}

// Relative luminance: sRGB channels are made linear before weighting. The weights sum to 1, so
// white gives 1 and black 0.
float Luminance(const eng::Color& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

}  // namespace

TEST(ShippedLevels, EveryRecordIsProvenWinnable) {
    LevelSolver solver;
    for (size_t i = 0; i < Shipped().size(); ++i) {
        SolveResult s = solver.Solve(Shipped()[i]);
        // Stops at the first unwinnable record, since the checks below rely on the tap times
        // found.
        ASSERT_TRUE(s.winnable) << LevelLibrary::RecordFileName(static_cast<int>(i)) << ": " << s.reason;
        EXPECT_LT(s.winTime, 10.0f) << "record " << i + 1 << " should be won in its first round";
        EXPECT_EQ(solver.Replay(Shipped()[i], s.tapTimes).kind, RunOutcome::Kind::Win) << "record " << i + 1;
        // An empty tap list must not win, otherwise the record would play itself.
        EXPECT_NE(solver.Replay(Shipped()[i], {}).kind, RunOutcome::Kind::Win) << "record " << i + 1 << " needs taps";
    }
}

TEST(ShippedLevels, FirstLevelIsWonByFollowingTheGuide) {
    const LevelData& first = Shipped()[0];
    EXPECT_EQ(Count(first, [](const ObjectData& o) { return o.type == ObjectType::Key; }), 3);
    EXPECT_EQ(Count(first, [](const ObjectData& o) { return IsMoving(o.type); }), 0);
    EXPECT_LE(Count(first, [](const ObjectData& o) { return IsObstacle(o.type); }), 4);
    LevelSolver solver;
    // The guide stops the runner in front of each obstacle; the run is won by tapping there,
    // whether the stop comes at the full ray length or a physics step later.
    for (float ray : {ring::guideRayLength, ring::guideRayLength - 0.03f}) {
        RunOutcome r = solver.PlayGuided(first, ray);
        EXPECT_EQ(r.kind, RunOutcome::Kind::Win) << "ray " << ray;
        EXPECT_GE(r.flips, 1);
    }
    // Stricter than the check on every record: here doing nothing has to end in a loss, not merely
    // fail to win.
    EXPECT_EQ(solver.Replay(first, {}).kind, RunOutcome::Kind::Loss);
}

TEST(ShippedLevels, DifficultyRisesToSwingingAndSlidingAtDoubleSpeed) {
    const auto& all = Shipped();
    // Stays 0 for a level without moving objects, which passes an upper limit but fails a lower
    // one.
    auto maxSpeed = [](const LevelData& l) {
        float m = 0.0f;
        for (const ObjectData& o : l.listObjectData)
            if (IsMoving(o.type)) m = std::max(m, o.speedFactor);
        return m;
    };
    for (const LevelData& l : all)
        EXPECT_EQ(Count(l, [](const ObjectData& o) { return o.type == ObjectType::Key; }), 3);
    int early = 0, late = 0;
    // Compares records 1 to 10 with 101 to 110, so the list must hold at least 110. A lead of more
    // than 20 means over two extra obstacles per level on average.
    for (int i = 0; i < 10; ++i) early += Count(all[i], [](const ObjectData& o) { return IsObstacle(o.type); });
    for (int i = 100; i < 110; ++i) late += Count(all[i], [](const ObjectData& o) { return IsObstacle(o.type); });
    EXPECT_GT(late, early + 20);
    for (int i = 100; i < 110; ++i) {
        EXPECT_GE(Count(all[i], [](const ObjectData& o) { return o.type == ObjectType::QuadObstacle; }) +
                      Count(all[i], [](const ObjectData& o) { return o.type == ObjectType::SphereObstacle; }),
                  3);
        EXPECT_GE(maxSpeed(all[i]), 1.8f) << "record " << i + 1;
        EXPECT_LE(maxSpeed(all[i]), 2.1f) << "record " << i + 1;
    }
    EXPECT_LE(maxSpeed(all[0]), 1.0f);
}

TEST(ShippedLevels, AccentColoursKeepWhiteAndDarkTextReadable) {
    const float dark = Luminance(eng::Color(0.125f, 0.125f, 0.125f));
    for (size_t i = 0; i < Shipped().size(); ++i) {
        const eng::Color& c = Shipped()[i].accentColor;
        float y = Luminance(c);
        // Contrast is (lighter + 0.05) / (darker + 0.05), with white at 1. This limit keeps y at
        // or below 0.30, and the next one, with dark at about 0.014, keeps it above roughly 0.2.
        EXPECT_GE(1.05f / (y + 0.05f), 3.0f) << "white text on record " << i + 1;
        EXPECT_GE((y + 0.05f) / (dark + 0.05f), 4.0f) << "dark text on record " << i + 1;
        EXPECT_EQ(c.a, 1.0f);
        // Neighbouring levels differ visibly.
        if (i > 0) {
            const eng::Color& p = Shipped()[i - 1].accentColor;
            EXPECT_GT(std::fabs(c.r - p.r) + std::fabs(c.g - p.g) + std::fabs(c.b - p.b), 0.15f) << "record " << i + 1;
        }
    }
}
