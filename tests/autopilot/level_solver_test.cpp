// The level solver on hand-made layouts, and the ring geometry it shares with the game.
#include "autopilot/level_solver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "core/ring_geometry.h"

using namespace tarvex;
using Kind = RunOutcome::Kind;

namespace {

LevelData Level(std::vector<ObjectData> objects) {
    LevelData d;
    d.listObjectData = std::move(objects);
    return d;
}

ObjectData Static(float angle, bool inner) { return {ObjectType::TrisObstacle, angle, inner, 1.0f}; }
ObjectData KeyAt(float angle, bool inner) { return {ObjectType::Key, angle, inner, 1.0f}; }

// Three keys on the inner lane late in the round, after whatever the test puts in front.
std::vector<ObjectData> WithKeys(std::vector<ObjectData> objects) {
    for (float a : {100.0f, 80.0f, 60.0f}) objects.push_back(KeyAt(a, true));
    return objects;
}

}  // namespace

TEST(RingGeometry, RunnerCirclesClockwiseOnceARound) {
    EXPECT_FLOAT_EQ(ring::RunnerAngleAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ring::RunnerAngleAt(2.5f), -90.0f);
    EXPECT_NEAR(ring::FirstPassTime(270.0f), 2.5f, 1e-5f);
    EXPECT_NEAR(ring::FirstPassTime(90.0f), 7.5f, 1e-5f);
}

TEST(RingGeometry, PlacesBodiesOnTheirSide) {
    EXPECT_FLOAT_EQ(ring::BodyAt(Static(30.0f, true), 0.0f).radius, 2.0f - 0.1093f);
    EXPECT_FLOAT_EQ(ring::BodyAt(KeyAt(30.0f, false), 5.0f).radius, 2.0f + 0.1093f);
    // The slider starts inside whatever its entry says.
    EXPECT_FLOAT_EQ(ring::BodyAt({ObjectType::SphereObstacle, 30.0f, false, 1.0f}, 0.0f).radius, 2.0f - 0.16f);
}

TEST(RingGeometry, SwingSweepsNineDegreesEitherSide) {
    ObjectData swing{ObjectType::QuadObstacle, 90.0f, true, 1.0f};
    EXPECT_FLOAT_EQ(ring::BodyAt(swing, 0.0f).angle, 81.0f);
    EXPECT_NEAR(ring::BodyAt(swing, 1.5f).angle, 90.0f, 1e-4f);
    EXPECT_NEAR(ring::BodyAt(swing, 3.0f).angle, 99.0f, 1e-4f);
    EXPECT_NEAR(ring::BodyAt(swing, 6.0f).angle, 81.0f, 1e-4f);
    swing.speedFactor = 2.0f;
    EXPECT_NEAR(ring::BodyAt(swing, 1.5f).angle, 99.0f, 1e-4f);
}

TEST(RingGeometry, SliderRestsSlidesAndComesBack) {
    // Speed factor 2: pause 0.15 s, slide 0.55 s, rest 0.3 s, slide back.
    const float in = 2.0f - 0.16f, out = 2.0f + 0.16f;
    struct Case {
        float t, radius;
    } cases[] = {{0.0f, in},   {0.14f, in},  {0.15f + 0.275f, 2.0f},
                 {0.70f, out}, {0.99f, out}, {0.85f + 0.15f + 0.275f, 2.0f},
                 {1.70f, in},  {1.84f, in},  {1.85f + 0.275f, 2.0f}};
    for (const auto& c : cases) EXPECT_NEAR(ring::SlideRadiusAt(2.0f, c.t), c.radius, 1e-4f) << "t " << c.t;
}

TEST(RingGeometry, FlipEasesOutBetweenTheLanes) {
    EXPECT_FLOAT_EQ(ring::FlipRadius(true, 0.0f), 1.9f);
    EXPECT_NEAR(ring::FlipRadius(true, 0.075f), 1.9f + 0.2f * 0.75f, 1e-5f);  // out-quadratic at half time
    EXPECT_FLOAT_EQ(ring::FlipRadius(true, 0.15f), 2.1f);
    EXPECT_FLOAT_EQ(ring::FlipRadius(false, 0.2f), 1.9f);
}

TEST(LevelSolver, DoingNothingHitsTheFirstObstacleOnTheStartLane) {
    const bool start = ring::Authored().runnerStartsInner;  // the runner's start lane
    LevelData level = Level(WithKeys({Static(200.0f, !start), Static(250.0f, start)}));
    RunOutcome r = LevelSolver().Replay(level, {});
    EXPECT_EQ(r.kind, Kind::Loss);
    EXPECT_EQ(r.hitObject, 1);
    EXPECT_NEAR(r.time, ring::FirstPassTime(250.0f), 0.15f);
}

TEST(LevelSolver, FindsTapsThatWinAndTheyReplayToAWin) {
    const bool start = ring::Authored().runnerStartsInner;  // the runner's start lane
    LevelData level = Level({Static(300.0f, start),
                             KeyAt(280.0f, !start),
                             Static(240.0f, !start),
                             KeyAt(220.0f, start),
                             {ObjectType::QuadObstacle, 180.0f, start, 1.5f},
                             KeyAt(120.0f, !start)});
    LevelSolver solver;
    SolveResult s = solver.Solve(level);
    ASSERT_TRUE(s.winnable) << s.reason;
    EXPECT_GE(s.tapTimes.size(), 3u);
    EXPECT_NEAR(s.winTime, ring::FirstPassTime(120.0f), 0.2f);
    RunOutcome r = solver.Replay(level, s.tapTimes);
    EXPECT_EQ(r.kind, Kind::Win);
    EXPECT_EQ(r.keys, 3);
    EXPECT_NEAR(r.time, s.winTime, 1e-4f);
}

TEST(LevelSolver, AWallAcrossBothLanesIsUnwinnable) {
    SolveResult s = LevelSolver().Solve(Level(WithKeys({Static(200.0f, true), Static(200.0f, false)})));
    EXPECT_FALSE(s.winnable);
    EXPECT_NE(s.reason.find("obstacle"), std::string::npos) << s.reason;
}

TEST(LevelSolver, NeedsThreeKeys) {
    SolveResult s = LevelSolver().Solve(Level({KeyAt(100.0f, true), KeyAt(80.0f, true)}));
    EXPECT_FALSE(s.winnable);
    EXPECT_NE(s.reason.find("2 keys"), std::string::npos) << s.reason;
}

TEST(LevelSolver, ObstaclesOnAlternateLanesNeedRoomForAFlip) {
    // The runner moves 5.4 degrees during one flip: 4 degrees apart is a wall, 16 is a slalom.
    SolveResult tight = LevelSolver().Solve(Level(WithKeys({Static(200.0f, true), Static(196.0f, false)})));
    EXPECT_FALSE(tight.winnable);
    SolveResult roomy = LevelSolver().Solve(Level(WithKeys({Static(200.0f, true), Static(184.0f, false)})));
    EXPECT_TRUE(roomy.winnable) << roomy.reason;
}

TEST(LevelSolver, AKeyOnTheOtherLaneIsMissedAndTakenNextRound) {
    // Keys on both lanes at the same angle cannot both be taken in one pass.
    LevelData level = Level({KeyAt(200.0f, true), KeyAt(200.0f, false), KeyAt(100.0f, true)});
    SolveResult s = LevelSolver().Solve(level);
    ASSERT_TRUE(s.winnable) << s.reason;
    EXPECT_GT(s.winTime, ring::Authored().timePerRound);
    EXPECT_NEAR(s.winTime, ring::Authored().timePerRound + ring::FirstPassTime(200.0f), 0.2f);
}

TEST(LevelSolver, ASliderIsPassedOnTheLaneItLeft) {
    // Passing a slider needs the lane opposite the ball at the moment of passing; at 240
    // degrees the runner comes by while the ball rests on the inner side.
    LevelData level = Level(WithKeys({{ObjectType::SphereObstacle, 240.0f, true, 2.0f}}));
    SolveResult s = LevelSolver().Solve(level);
    ASSERT_TRUE(s.winnable) << s.reason;
    EXPECT_EQ(LevelSolver().Replay(level, s.tapTimes).kind, Kind::Win);
    // Staying on the inner lane meets the ball.
    EXPECT_EQ(LevelSolver().Replay(level, {}).kind, Kind::Loss);
}

TEST(LevelSolver, TapsInsideTheFlipLockAreIgnored) {
    LevelData level = Level(WithKeys({}));
    LevelSolver solver;
    EXPECT_EQ(solver.Replay(level, {1.0f, 1.1f}).flips, 1);   // second tap 0.1 s later: ignored
    EXPECT_EQ(solver.Replay(level, {1.0f, 1.16f}).flips, 2);  // 0.16 s later: accepted
}

TEST(LevelSolver, GuidedPlayFlipsInFrontOfEachObstacle) {
    const bool start = ring::Authored().runnerStartsInner;  // the runner's start lane
    LevelData level = Level({Static(290.0f, start), KeyAt(262.0f, !start), Static(210.0f, !start), KeyAt(182.0f, start),
                             Static(130.0f, start), KeyAt(102.0f, !start)});
    RunOutcome r = LevelSolver().PlayGuided(level);
    EXPECT_EQ(r.kind, Kind::Win);
    EXPECT_EQ(r.flips, 3);
    // A key placed right behind an obstacle on the same lane is lost by the guide's flip.
    LevelData trap = Level({Static(290.0f, start), KeyAt(280.0f, start), KeyAt(200.0f, !start), KeyAt(150.0f, !start)});
    EXPECT_NE(LevelSolver().PlayGuided(trap).kind, Kind::Win);
}

// --- searches from the middle of a run -------------------------------------------------------

TEST(LevelSolverFromAState, TheStartOfARunPlansAsTheWholeLevel) {
    const LevelData& level = Level(
        {Static(300.0f, false), KeyAt(280.0f, true), Static(240.0f, true), KeyAt(220.0f, false), KeyAt(120.0f, true)});
    LevelSolver solver;
    const SolveResult whole = solver.Solve(level);
    const SolveResult fromStart = solver.Solve(level, RunStart{});
    ASSERT_TRUE(whole.winnable) << whole.reason;
    EXPECT_EQ(fromStart.tapTimes, whole.tapTimes);
    EXPECT_EQ(fromStart.winTime, whole.winTime);
}

// The search only looks closely where the runner passes an object: a runner whole rounds on
// (its angle far from the objects' in number, the same on the ring) meets every key and
// obstacle as at the start, the swing across the 180-degree seam included.
TEST(LevelSolverFromAState, WholeRoundsOnTheRunnerMeetsTheSameObjects) {
    const bool start = ring::Authored().runnerStartsInner;  // the runner's start lane
    const LevelData level = Level({Static(300.0f, start),
                                   KeyAt(280.0f, !start),
                                   Static(240.0f, !start),
                                   KeyAt(220.0f, start),
                                   {ObjectType::QuadObstacle, 180.0f, start, 1.5f},
                                   KeyAt(120.0f, !start)});
    const LevelSolver solver;
    const SolveResult first = solver.Solve(level);
    const RunOutcome idle = solver.Replay(level, {});
    ASSERT_TRUE(first.winnable) << first.reason;
    ASSERT_EQ(idle.kind, Kind::Loss);
    const float sample = solver.options().step;
    for (float rounds : {-3.0f, -1.0f, 2.0f}) {
        RunStart later;
        later.runnerAngle = 360.0f * rounds;
        const SolveResult s = solver.Solve(level, later);
        ASSERT_TRUE(s.winnable) << rounds << " rounds: " << s.reason;
        EXPECT_EQ(s.tapTimes.size(), first.tapTimes.size()) << rounds << " rounds";
        EXPECT_NEAR(s.winTime, first.winTime, 2.0f * sample) << rounds << " rounds";
        EXPECT_EQ(solver.Replay(level, s.tapTimes, later).kind, Kind::Win) << rounds << " rounds";
        const RunOutcome r = solver.Replay(level, {}, later);
        EXPECT_EQ(r.kind, Kind::Loss) << rounds << " rounds";
        EXPECT_EQ(r.hitObject, idle.hitObject) << rounds << " rounds";
        EXPECT_NEAR(r.time, idle.time, 2.0f * sample) << rounds << " rounds";
    }
}

TEST(LevelSolverFromAState, APlanFromMidRunCountsFromItsStartAndReplaysToAWin) {
    // The run 4 s in: the runner at -144 degrees (216), one key taken, two to go; the
    // swinging obstacle has moved for 4 s too.
    LevelData left = Level({{ObjectType::QuadObstacle, 200.0f, false, 1.5f},
                            KeyAt(180.0f, false),
                            Static(150.0f, false),
                            KeyAt(120.0f, true)});
    RunStart start;
    start.runnerAngle = ring::RunnerAngleAt(4.0f);
    start.objectTime = 4.0f;
    start.keysToWin = 2;
    start.firstTap = 0.05f;
    LevelSolver solver;
    const SolveResult s = solver.Solve(left, start);
    ASSERT_TRUE(s.winnable) << s.reason;
    ASSERT_FALSE(s.tapTimes.empty());
    EXPECT_GE(s.tapTimes.front(), start.firstTap - 1e-4f);
    // The last key, at 120 degrees, is passed (120 - 216) / -36 = 2.67 s after the start.
    EXPECT_NEAR(s.winTime, (120.0f - 216.0f) / (ring::runnerTurnDegrees / ring::Authored().timePerRound), 0.2f);
    const RunOutcome r = solver.Replay(left, s.tapTimes, start);
    EXPECT_EQ(r.kind, Kind::Win);
    EXPECT_EQ(r.keys, 2);
    // The schedule counts from that state: played from the run's start it does not win.
    RunStart atTheStart;
    atTheStart.keysToWin = 2;
    EXPECT_NE(solver.Replay(left, s.tapTimes, atTheStart).kind, Kind::Win);
}

namespace {

// One start state 3 s into a run, 4.8 degrees (0.13 s) before a static obstacle on the outer lane.
struct StartCase {
    const char* name;
    bool inner;       // lane the runner is in or flipping to
    float sinceFlip;  // seconds since its last flip began
    float firstTap;   // seconds before a tap can be read
    bool winnable;
};

class StartTable : public ::testing::TestWithParam<StartCase> {};

}  // namespace

TEST_P(StartTable, TheRunnersLaneAndFlipDecideWhatIsStillPossible) {
    const StartCase& c = GetParam();
    const float angle = ring::RunnerAngleAt(3.0f);  // -108 degrees
    LevelData left =
        Level({Static(angle - 4.8f + 360.0f, false), KeyAt(120.0f, true), KeyAt(100.0f, true), KeyAt(80.0f, true)});
    RunStart start;
    start.runnerAngle = angle;
    start.objectTime = 3.0f;
    start.inner = c.inner;
    start.sinceFlip = c.sinceFlip;
    start.firstTap = c.firstTap;
    const SolveResult s = LevelSolver().Solve(left, start);
    EXPECT_EQ(s.winnable, c.winnable) << c.name << ": " << s.reason;
    if (s.winnable) {
        EXPECT_EQ(LevelSolver().Replay(left, s.tapTimes, start).kind, Kind::Win) << c.name;
    } else {
        EXPECT_NE(s.reason.find("obstacle"), std::string::npos) << s.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartTable,
                         ::testing::Values(StartCase{"settled outside, no tap before the obstacle", false, 1.0f, 0.2f,
                                                     false},
                                           StartCase{"settled outside, a tap at once", false, 1.0f, 0.0f, true},
                                           StartCase{"flipping inside, halfway", true, 0.07f, 0.2f, true},
                                           StartCase{"flipping outside, just begun", false, 0.0f, 0.0f, false},
                                           StartCase{"settled inside", true, 1.0f, 0.2f, true}),
                         [](const ::testing::TestParamInfo<StartCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(LevelSolverFromAState, AnImmortalRunnerLeavesTheObstacleItIsInside) {
    // Revived where it lost: inside the obstacle at 200 degrees on its lane.
    const float angle = 200.0f - 360.0f + 1.0f;
    LevelData left = Level({Static(200.0f, false), KeyAt(150.0f, false), KeyAt(120.0f, true), KeyAt(90.0f, false)});
    RunStart start;
    start.runnerAngle = angle;
    start.objectTime = 4.5f;
    start.firstTap = 0.02f;
    EXPECT_FALSE(LevelSolver().Solve(left, start).winnable) << "a mortal runner inside an obstacle has lost";
    start.immortal = true;
    const SolveResult s = LevelSolver().Solve(left, start);
    ASSERT_TRUE(s.winnable) << s.reason;
    EXPECT_EQ(LevelSolver().Replay(left, s.tapTimes, start).kind, Kind::Win);
    // Only the obstacle it is inside is let through: one further along still counts.
    LevelData wall = left;
    wall.listObjectData.push_back(Static(195.0f, true));
    wall.listObjectData.push_back(Static(195.0f, false));
    EXPECT_FALSE(LevelSolver().Solve(wall, start).winnable);
}

TEST(LevelSolverFromAState, KeysAlreadyTakenAreNotNeededAgain) {
    LevelData left = Level({KeyAt(100.0f, true)});
    RunStart start;
    start.keysToWin = 1;
    const SolveResult s = LevelSolver().Solve(left, start);
    ASSERT_TRUE(s.winnable) << s.reason;
    EXPECT_NEAR(s.winTime, ring::FirstPassTime(100.0f), 0.2f);
    start.keysToWin = 2;
    EXPECT_FALSE(LevelSolver().Solve(left, start).winnable);
    start.keysToWin = 0;
    const SolveResult done = LevelSolver().Solve(left, start);
    EXPECT_TRUE(done.winnable);
    EXPECT_TRUE(done.tapTimes.empty());
}

namespace {

void ExpectSameSolution(const SolveResult& kept, const SolveResult& fresh, const std::string& what) {
    EXPECT_EQ(kept.winnable, fresh.winnable) << what;
    EXPECT_EQ(kept.winTime, fresh.winTime) << what;
    EXPECT_EQ(kept.tapTimes, fresh.tapTimes) << what;
    EXPECT_EQ(kept.bestKeys, fresh.bestKeys) << what;
    EXPECT_EQ(kept.reason, fresh.reason) << what;
}

}  // namespace

// The autopilot keeps one scratch and one result from plan to plan: whatever was solved before
// (a bigger level, fewer keys left, a loss) must not leak into the next answer.
TEST(LevelSolver, AKeptScratchAnswersAsAFreshSearch) {
    const LevelData roomy = Level(WithKeys({Static(200.0f, true), Static(184.0f, false)}));
    const LevelData wall = Level(WithKeys({Static(200.0f, true), Static(200.0f, false)}));
    const LevelData slider = Level(WithKeys({{ObjectType::SphereObstacle, 220.0f, true, 1.0f}}));
    const LevelData twoKeys = Level({KeyAt(100.0f, true), KeyAt(80.0f, true)});
    RunStart midRun;
    midRun.runnerAngle = -40.0f;
    midRun.objectTime = 1.2f;
    midRun.inner = false;
    midRun.sinceFlip = 0.05f;
    midRun.keysToWin = 2;
    midRun.firstTap = 1.0f / 60.0f;
    RunStart immortal = midRun;
    immortal.immortal = true;
    const struct Case {
        const char* name;
        const LevelData* level;
        RunStart start;
    } cases[] = {{"roomy", &roomy, {}},      {"wall", &wall, {}},         {"slider", &slider, {}},
                 {"two keys", &twoKeys, {}}, {"mid-run", &roomy, midRun}, {"immortal", &wall, immortal},
                 {"roomy again", &roomy, {}}};
    const LevelSolver solver;
    SolverScratch scratch;
    SolveResult kept;
    solver.Reserve(roomy, scratch, kept);
    for (const Case& c : cases) {
        solver.Solve(*c.level, c.start, scratch, kept);
        ExpectSameSolution(kept, solver.Solve(*c.level, c.start), c.name);
        EXPECT_EQ(solver.Replay(*c.level, kept.tapTimes, c.start, scratch).kind,
                  solver.Replay(*c.level, kept.tapTimes, c.start).kind)
            << c.name;
    }
}

// After Reserve, searching and replaying the level from any start reuses the room it made.
TEST(LevelSolver, ReserveMakesRoomForEverySearchOfTheLevel) {
    const LevelData level = Level(WithKeys({Static(200.0f, true), Static(184.0f, false), Static(150.0f, true)}));
    const LevelSolver solver;
    SolverScratch scratch;
    SolveResult out;
    solver.Reserve(level, scratch, out);
    const int16_t* parent = scratch.parent.data();
    const float* taps = out.tapTimes.data();
    for (int keys = 3; keys >= 1; --keys) {
        RunStart s;
        s.keysToWin = keys;
        s.objectTime = 0.5f * static_cast<float>(3 - keys);
        solver.Solve(level, s, scratch, out);
        solver.Replay(level, out.tapTimes, s, scratch);
        EXPECT_EQ(scratch.parent.data(), parent) << keys << " keys to win";
        EXPECT_EQ(out.tapTimes.data(), taps) << keys << " keys to win";
    }
}
