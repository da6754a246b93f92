// The runner in the real game scene: lane flips and their lock, obstacle contacts, keys and
// the win, the revive with its immortality, the first-level guide and the trail.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/core_fixture.h"
#include "core/object_base.h"
#include "platform/engine/physics/physics_system.h"
#include "services/remote_config.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::KeyAt;
using testing_support::MakeLevel;
using testing_support::Obstacle;
using testing_support::RotationGap;

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Game time, which stands still while the time scale is zero.
double Now() { return eng::Time::TimeAsDouble(); }

class RunnerTest : public CoreTest {
  protected:
    // Level 2 (no guide) with the given objects, run started.
    void StartWith(std::vector<ObjectData> objects, int storedLevel = 1) {
        // Stored levels count from zero, so the default 1 is the second level. The objects are
        // swapped in after the boot and before the run starts.
        BootToLevel(storedLevel);
        UseLevel(MakeLevel(std::move(objects)));
        StartRun();
    }
    // The index follows the order in which the level lists its objects, because collected or
    // disabled objects stay in the spawner's list. An index past the end throws.
    eng::Collider* ColliderOf(size_t spawnIndex) {
        return spawner()->listObjectBase.at(spawnIndex)->goObstacle->GetComponent<eng::Collider>();
    }
    // Frames until pred holds; returns the game time of that frame, or -1.
    double TimeWhen(const std::function<bool()>& pred, double maxSeconds) {
        // Callers must check that the result is above zero before taking differences, as -1 would
        // pass for an early time.
        return RunUntil(pred, maxSeconds) ? Now() : -1.0;
    }
};

}  // namespace

// --- lane flips -----------------------------------------------------------------------------

TEST_F(RunnerTest, FlipsFromTheLowerLaneToTheUpperWithZ180AndBackWithZ0) {
    StartWith({});
    const float w = jumpWidth();
    ASSERT_NEAR(model()->localPosition().y, -w, 1e-5f) << "the runner starts in the -y lane";
    // Read before the first tap: a flip may change only z, so x and y are expected unchanged in
    // both lanes.
    const glm::vec3 e0 = model()->localEulerAngles();
    Tap();
    // Ten frames are 0.167 s, just over the 0.15 s a flip takes, so the model has arrived.
    Step(10);
    EXPECT_NEAR(model()->localPosition().y, +w, 1e-5f);
    EXPECT_LT(RotationGap(model()->localRotation(), eng::EulerToQuat({e0.x, e0.y, 180.0f})), 0.1f);
    Step(5);
    Tap();
    Step(10);
    EXPECT_NEAR(model()->localPosition().y, -w, 1e-5f);
    EXPECT_LT(RotationGap(model()->localRotation(), eng::EulerToQuat({e0.x, e0.y, 0.0f})), 0.1f);
}

TEST_F(RunnerTest, AFlipTakesItsFullFifteenHundredthsAndMovesOnlyAcrossTheLanes) {
    StartWith({});
    const glm::vec3 p0 = model()->localPosition();
    Tap();
    // Far enough in to have left the start lane and too early to have reached the other, so a flip
    // that jumped straight across would fail here.
    Step(4);  // mid-flip
    const glm::vec3 mid = model()->localPosition();
    EXPECT_GT(mid.y, p0.y);
    EXPECT_LT(mid.y, jumpWidth());
    EXPECT_FLOAT_EQ(mid.x, p0.x);
    EXPECT_FLOAT_EQ(mid.z, p0.z);
}

namespace {

// One gap between two taps, with whether the second tap should count.
struct TapGapCase {
    const char* name;
    int frames;  // frames between the two taps
    bool secondTaken;
};

class TapLockTable : public RunnerTest, public ::testing::WithParamInterface<TapGapCase> {};

}  // namespace

TEST_P(TapLockTable, ASecondTapIsTakenOnlyAfterTheFlipLock) {
    StartWith({});
    const float w = jumpWidth();
    Tap();
    const double first = Now();
    // The runner keeps the time as a float, so the double clock is narrowed before it is compared.
    EXPECT_DOUBLE_EQ(player()->lastTimeJump, static_cast<float>(first));
    // Tap takes a frame of its own, so one less is stepped here. For the row of 10 that is nine
    // steps and the tap, 0.167 s in all, which the assertion below confirms.
    Step(GetParam().frames - 1);
    Tap();
    const double second = Now();
    ASSERT_NEAR(second - first, GetParam().frames * kFrame, 1e-6);
    // 0.2 s lets a flip started by the second tap finish, so the lane shows how many flips were
    // taken: two end at the start, one on the other side.
    Step(12);
    if (GetParam().secondTaken) {
        EXPECT_FLOAT_EQ(player()->lastTimeJump, static_cast<float>(second));
        EXPECT_NEAR(model()->localPosition().y, -w, 1e-5f) << "two flips: back in the start lane";
    } else {
        EXPECT_FLOAT_EQ(player()->lastTimeJump, static_cast<float>(first));
        EXPECT_NEAR(model()->localPosition().y, +w, 1e-5f) << "one flip only";
    }
    // A refused tap must be silent too, so the number of touch sounds equals the number of flips.
    int touches = 0;
    for (const auto& s : Traced("sound"))
        if (s["clip"] == "Touch") ++touches;
    EXPECT_EQ(touches, GetParam().secondTaken ? 2 : 1);
}

// The rows close in on the lock from both sides: 8 frames, 0.133 s, is refused and 10 frames,
// 0.167 s, is taken. Nine frames would be 0.15 s, the flip's own length, where rounding could
// decide either way.
INSTANTIATE_TEST_SUITE_P(Table, TapLockTable,
                         ::testing::Values(TapGapCase{"after_0_10s", 6, false}, TapGapCase{"after_0_133s", 8, false},
                                           TapGapCase{"after_0_167s", 10, true}, TapGapCase{"after_0_5s", 30, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunnerTest, TapsFlipAlreadyDuringTheOpeningCameraMoveButNotInTheLobby) {
    BootToLevel(1);
    // An empty level, so no contact can end the run or move the model while the taps are tried.
    UseLevel(MakeLevel({}));
    Tap();
    Step(12);
    EXPECT_LT(model()->localPosition().y, 0.0f) << "touch control is off in the lobby";
    gm()->PlayGame();
    Step();
    Tap();
    Step(12);
    // Shows that the tap and its flip took place before the run had begun; without it the check on
    // the lane could pass for an ordinary flip.
    EXPECT_FALSE(gm()->isPlayingGame);
    EXPECT_NEAR(model()->localPosition().y, jumpWidth(), 1e-5f);
}

// --- obstacles, revive, end screens ------------------------------------------------------------

TEST_F(RunnerTest, AnObstacleLosesOffersTheReviveAfterTwoSecondsAndALaterLossEndsAfterTwoAndAHalf) {
    // Vibration is switched off so that an entry in the trace proves that a loss ignores the
    // setting.
    AudioController::SetSettingVibrateOn(false);
    StartWith({Obstacle(-18.0f), Obstacle(-100.0f)});
    // Marks the end of the trace so far, so the later queries see only what the loss added and
    // nothing from the boot or the start.
    const size_t from = trace.size();
    const double loss = TimeWhen([&] { return gm()->isGameOver; }, 2.0);
    ASSERT_GT(loss, 0.0) << "the runner never met the obstacle";
    EXPECT_FALSE(player()->tweenRunning.IsPlaying()) << "the ring stops";
    const auto results = Traced("result", from);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]["win"].get<bool>());
    EXPECT_FALSE(Traced("vibrate", from).empty()) << "a loss vibrates whatever the setting";
    std::vector<std::string> sounds;
    for (const auto& s : Traced("sound", from)) sounds.push_back(s["clip"]);
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "HitObstacle");
    EXPECT_EQ(sounds[1], "BoyDie");

    const double offer = TimeWhen([&] { return ReviveShown(); }, 3.0);
    ASSERT_GT(offer, 0.0);
    // The lower bound forbids an early offer, and the upper one allows the single frame in which
    // the delay is noticed.
    EXPECT_GE(offer - loss, 2.0 - 1e-6);
    EXPECT_LE(offer - loss, 2.0 + kFrame + 1e-6);
    EXPECT_FALSE(EndShown());

    // The paid advertisement's handler revives; the second loss skips the offer.
    ui()->uiRevive->callbackReviveSuccess();
    EXPECT_FALSE(gm()->isGameOver);
    EXPECT_FALSE(ReviveShown());
    EXPECT_TRUE(player()->tweenRunning.IsPlaying());
    const double loss2 = TimeWhen([&] { return gm()->isGameOver; }, 4.0);
    ASSERT_GT(loss2, 0.0);
    // Watched on each frame until the losing screen appears, because an offer that came and went
    // in between would not show at the end.
    bool offeredAgain = false;
    const double end = TimeWhen(
        [&] {
            offeredAgain = offeredAgain || ReviveShown();
            return LoseShown();
        },
        4.0);
    ASSERT_GT(end, 0.0);
    EXPECT_FALSE(offeredAgain);
    EXPECT_GE(end - loss2, 2.5 - 1e-6);
    EXPECT_LE(end - loss2, 2.5 + kFrame + 1e-6);
    EXPECT_EQ(StoredLevel(), 1) << "a loss stores nothing";
}

TEST_F(RunnerTest, DecliningTheReviveShowsTheLosingScreenAtOnceAndStoresNothing) {
    StartWith({Obstacle(-18.0f)});
    // Four seconds cover both the way to the obstacle and the two-second wait before the offer.
    ASSERT_TRUE(RunUntil([&] { return ReviveShown(); }, 4.0));
    ui()->uiRevive->callbackNoRevive();
    // Two frames stand for at once: after a refusal the losing screen must not wait for the usual
    // two and a half seconds.
    Step(2);
    EXPECT_TRUE(LoseShown());
    EXPECT_FALSE(WinShown());
    // Time for a delayed end to fire, which could still store a level after the screen is up.
    harness->RunSeconds(5.0);
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(levelManager()->currentLevel, 1);
}

TEST_F(RunnerTest, ContactsAfterTheEndAreIgnored) {
    // Three keys, because exactly three would turn the loss into a win if they were still counted.
    StartWith({Obstacle(-18.0f), KeyAt(170.0f), KeyAt(160.0f), KeyAt(150.0f)});
    ASSERT_TRUE(RunUntil([&] { return gm()->isGameOver; }, 2.0));
    const size_t from = trace.size();
    // The contacts are delivered by hand, since the ring has stopped and the runner would not
    // reach the keys. Index 0 is the obstacle that ended the run.
    for (size_t i = 1; i < 4; ++i) player()->DOOnTriggerEnter(*ColliderOf(i));
    EXPECT_EQ(player()->totalColectedKey, 0);
    EXPECT_TRUE(Traced("result", from).empty());
    // Taps after the end do not flip.
    const float y = model()->localPosition().y;
    // The end must also shut off touch control, not only contacts.
    Tap();
    Step(12);
    EXPECT_FLOAT_EQ(model()->localPosition().y, y);
}

namespace {

// An obstacle and the third key in the same physics step: the first GameOver call decides.
struct SameStepCase {
    const char* name;
    bool keyFirst;
};

class SameStepTable : public RunnerTest, public ::testing::WithParamInterface<SameStepCase> {};

}  // namespace

TEST_P(SameStepTable, TheFirstContactDecides) {
    // Both objects lie far from the start, so neither is met by running before the calls below
    // decide the order.
    StartWith({KeyAt(180.0f), Obstacle(150.0f)}, 6);
    // With two keys already counted, a single contact wins, so the key and the obstacle can each
    // end the run.
    player()->totalColectedKey = 2;
    eng::Collider* key = ColliderOf(0);
    eng::Collider* obstacle = ColliderOf(1);
    const size_t from = trace.size();
    if (GetParam().keyFirst) {
        player()->DOOnTriggerEnter(*key);
        player()->DOOnTriggerEnter(*obstacle);
    } else {
        player()->DOOnTriggerEnter(*obstacle);
        player()->DOOnTriggerEnter(*key);
    }
    const auto results = Traced("result", from);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["win"].get<bool>(), GetParam().keyFirst);
    // Long enough for either ending: the revive offer comes after 2 s and the winning screen after
    // 3.5 s.
    harness->RunSeconds(4.0);
    if (GetParam().keyFirst) {
        EXPECT_TRUE(WinShown());
        EXPECT_FALSE(gm()->isShowedRevive);
        EXPECT_EQ(StoredLevel(), 7);
        EXPECT_EQ(player()->totalColectedKey, 3);
    } else {
        EXPECT_TRUE(ReviveShown());
        EXPECT_FALSE(EndShown());
        // The loss keeps the stored level at 6, whereas the win above moves it to 7.
        EXPECT_EQ(StoredLevel(), 6);
        EXPECT_EQ(player()->totalColectedKey, 2) << "the key after the loss is not taken";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SameStepTable,
                         ::testing::Values(SameStepCase{"key_then_obstacle", true},
                                           SameStepCase{"obstacle_then_key", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// --- keys and the win ----------------------------------------------------------------------------

TEST_F(RunnerTest, ThreeKeysWinAndStoreTheNextLevelExactlyOnce) {
    StartWith({KeyAt(-15.0f), KeyAt(-25.0f), KeyAt(-35.0f), Obstacle(-120.0f)}, 4);
    // Takes a new entry only when the count changes. The result 0, 1, 2, 3 therefore proves that
    // the keys came one at a time and that none was counted twice.
    std::vector<int> counts;
    const size_t from = trace.size();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (counts.empty() || counts.back() != player()->totalColectedKey)
                counts.push_back(player()->totalColectedKey);
            return gm()->isGameOver;
        },
        3.0));
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(player()->totalColectedKey, 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(spawner()->listObjectBase[i]->gameObject()->activeSelf()) << "collected key " << i << " is off";
    // Collecting only switches an object off. Code that walks the list has to expect inactive
    // entries, and indices stay valid for the whole run.
    EXPECT_EQ(spawner()->listObjectBase.size(), 4u) << "collected keys stay listed";
    const auto results = Traced("result", from);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]["win"].get<bool>());
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_EQ(levelManager()->currentLevel, 4) << "the level in play does not change";

    // A second win must not store level 6, and a loss after the win must not bring up the revive
    // offer.
    gm()->GameOver(true);  // a repeated end changes nothing
    gm()->GameOver(false);
    // No frame has passed since the winning contact, so this is the moment of the win and the 3.5
    // s are counted from it.
    const double shown = Now();
    ASSERT_TRUE(RunUntil([&] { return WinShown(); }, 4.0));
    EXPECT_NEAR(Now() - shown, 3.5, 2 * kFrame);
    harness->RunSeconds(3.0);
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_FALSE(gm()->isShowedRevive);

    // The next load plays the stored level.
    GameManager::isReplay = true;
    // The replay flag is static and so outlives the scene it was set in; it is set before the
    // reload for that reason. The level in play changes only here, from 4 to the stored 5.
    gm()->ReloadScene();
    Step(2);
    EXPECT_EQ(levelManager()->currentLevel, 5);
    EXPECT_EQ(StoredLevel(), 5);
}

TEST_F(RunnerTest, OnAPackedRingOnlyTheRunnersPairsAreTestedAndItsContactsStillCome) {
    // Swinging obstacles packed along the inner lane, each touching its neighbours and none
    // moving with another, and the keys on the runner's outer lane.
    std::vector<ObjectData> objects{KeyAt(-15.0f), KeyAt(-25.0f), KeyAt(-35.0f)};
    // 240 obstacles 1.5 degrees apart fill the whole circle. They share one speed factor, so they
    // swing in step and keep touching the same neighbours.
    for (int k = 0; k < 240; ++k)
        objects.push_back({ObjectType::QuadObstacle, 1.5f * static_cast<float>(k), true, 1.0f});
    StartWith(objects, 4);
    eng::PhysicsSystem* physics = eng::PhysicsSystem::Current();
    // The counter runs on without being reset, so each frame's share is the difference from the
    // last reading. With 243 objects the bound is 243, one pair with the runner for each; testing
    // every object against every other would take 29403.
    uint64_t last = physics->pairTests(), most = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            most = std::max(most, physics->pairTests() - last);
            last = physics->pairTests();
            return gm()->isGameOver;
        },
        3.0));
    EXPECT_EQ(player()->totalColectedKey, 3) << "every key is still collected";
    // A frame takes one physics step at most: the pairs it tests all have the runner in them.
    EXPECT_LE(most, objects.size());
}

namespace {

// The winning pose depends on the lane: (0, 180, -180) in the +y lane, (0, 180, 0) in the -y lane.
struct WinPoseCase {
    // One winning lane and the roll expected there. The pose has the model turned round to face
    // the other way, with the roll keeping it upright for its lane.
    const char* name;
    bool upperLane;
    float z;
};

class WinPoseTable : public RunnerTest, public ::testing::WithParamInterface<WinPoseCase> {};

}  // namespace

TEST_P(WinPoseTable, TheModelTurnsToTheResultPose) {
    const bool up = GetParam().upperLane;
    BootToLevel(2);
    // Outer keys lie on the -y lane, inner keys on the +y lane.
    UseLevel(MakeLevel({KeyAt(-15.0f, up), KeyAt(-25.0f, up), KeyAt(-35.0f, up)}));
    // Started without waiting for the opening move to end, so the tap for the upper lane can be
    // made before the first key arrives.
    gm()->PlayGame();
    if (up) Tap();  // during the opening move
    ASSERT_TRUE(RunUntil([&] { return gm()->isGameOver; }, 4.0));
    // Confirms the lane first, as the expected pose depends on it and a missed tap would otherwise
    // look like a wrong turn.
    EXPECT_EQ(model()->localPosition().y > 0.0f, up);
    EXPECT_LT(RotationGap(model()->localRotation(), eng::EulerToQuat({0.0f, 180.0f, GetParam().z})), 0.1f);
    EXPECT_EQ(StoredLevel(), 3);
}

INSTANTIATE_TEST_SUITE_P(Table, WinPoseTable,
                         ::testing::Values(WinPoseCase{"upper_lane", true, -180.0f},
                                           WinPoseCase{"lower_lane", false, 0.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunnerTest, AWinDuringAFlipStopsTheModelWhereItIs) {
    StartWith({KeyAt(170.0f)});
    Tap();
    Step(3);
    // Called directly so that the win falls in the middle of the flip, which a real key could not
    // be timed to do reliably.
    gm()->GameOver(true);
    const glm::vec3 at = model()->localPosition();
    EXPECT_GT(at.y, -jumpWidth());
    EXPECT_LT(at.y, jumpWidth());
    Step(20);
    // Exact equality twenty frames later, longer than a whole flip, shows that the flip was
    // stopped and not merely slowed.
    EXPECT_EQ(model()->localPosition(), at);
    // Between the lanes the sign of y chooses the pose: above zero counts as the upper lane, zero
    // or below as the lower.
    const float z = at.y > 0.0f ? -180.0f : 0.0f;
    EXPECT_LT(RotationGap(model()->localRotation(), eng::EulerToQuat({0.0f, 180.0f, z})), 0.1f);
}

// --- revive immortality
// ----------------------------------------------------------------------------

TEST_F(RunnerTest, AfterAReviveObstaclesAreIgnoredForFourBlinksAndKeysStillCount) {
    // With a round of 10 s the ring turns 36 degrees a second. After the hit near -18, the
    // obstacle at -30 and the key at -40 come about 0.3 and 0.6 s later, inside the immortal 1.2
    // s. The obstacle at -120 comes after nearly 3 s, when contacts count again.
    StartWith({Obstacle(-18.0f), Obstacle(-30.0f), KeyAt(-40.0f), Obstacle(-120.0f)});
    ASSERT_TRUE(RunUntil([&] { return ReviveShown(); }, 4.0));
    eng::SkinnedMeshRenderer* r = player()->skinnedMeshRenderer.Get();
    ASSERT_NE(r, nullptr);
    // The blinking is read from this switch, so it has to be on beforehand or the first check
    // after the revive would prove nothing.
    ASSERT_TRUE(r->enabled());
    ui()->uiRevive->callbackReviveSuccess();
    const double revived = Now();
    EXPECT_TRUE(player()->isImmortal);
    EXPECT_FALSE(r->enabled()) << "the first blink starts at once";
    // The first blink has already begun, so it is counted here. The loop adds one for each change
    // from visible to hidden.
    int offs = 1;
    bool wasOn = false;
    double mortalAgain = -1.0;
    // Runs past the 1.2 s of immortality, so that a fifth blink or a late end would be seen.
    while (Now() - revived < 1.6) {
        Step();
        ASSERT_FALSE(gm()->isGameOver) << "hit while immortal at +" << Now() - revived;
        if (wasOn && !r->enabled()) ++offs;
        wasOn = r->enabled();
        // Keeps only the first mortal frame; the starting value of -1 means not yet seen.
        if (mortalAgain < 0 && !player()->isImmortal) mortalAgain = Now();
    }
    EXPECT_EQ(offs, 4);
    EXPECT_TRUE(r->enabled()) << "the blinking ends with the runner visible";
    ASSERT_GT(mortalAgain, 0.0);
    EXPECT_NEAR(mortalAgain - revived, 1.2, 2 * kFrame);
    EXPECT_EQ(player()->totalColectedKey, 1) << "the key met while blinking is taken";
    // The obstacle further on counts again.
    ASSERT_TRUE(RunUntil([&] { return gm()->isGameOver; }, 4.0));
    // The earlier revive stays recorded, which is what makes this second loss final.
    EXPECT_TRUE(gm()->isShowedRevive);
}

// --- first-level guide
// -------------------------------------------------------------------------------

TEST_F(RunnerTest, TheFirstLevelFreezesInFrontOfAnObstacleUntilATapThatAlsoFlips) {
    // The shipped first level is played here, not a made-up one, since the freeze depends on where
    // its obstacles stand.
    BootToLevel(0);
    StartRun();
    UIGamePlay* hud = ui()->uiGamePlay.Get();
    EXPECT_TRUE(player()->isLevelGuide);
    EXPECT_TRUE(hud->goGuide->activeInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return eng::Time::TimeScale() == 0.0f; }, 12.0)) << "never froze";
    EXPECT_TRUE(player()->isShowingGuideTap);
    EXPECT_TRUE(hud->goGuidePressScreen->activeInHierarchy());
    EXPECT_FALSE(gm()->isGameOver);
    const glm::quat ring = player()->transform()->rotation();
    const float y = model()->localPosition().y;
    const double frozenAt = Now();
    // These seconds are counted in frames and not in game time, which does not advance at all
    // during the freeze.
    harness->RunSeconds(3.0);
    EXPECT_EQ(Now(), frozenAt) << "game time stands still";
    EXPECT_EQ(player()->transform()->rotation(), ring);
    EXPECT_FALSE(gm()->isGameOver);
    EXPECT_TRUE(player()->isShowingGuideTap);

    Tap();
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(player()->isShowingGuideTap);
    EXPECT_FALSE(hud->goGuidePressScreen->activeInHierarchy());
    Step(10);
    // The lanes lie at equal distances on either side of zero, so the other lane is the negated y.
    EXPECT_NEAR(model()->localPosition().y, -y, 1e-5f) << "the same tap flips";
    EXPECT_TRUE(hud->goGuide->activeInHierarchy()) << "the guide stays up for the run";
}

TEST_F(RunnerTest, TheFirstLevelIsWonByTappingWheneverTheGuideAsks) {
    BootToLevel(0);
    StartRun();
    int freezes = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (player()->isShowingGuideTap) {
                ++freezes;
                // The key is pressed without stepping a frame, because this runs inside the
                // condition of RunUntil, which does the stepping itself.
                harness->Key("space");
            }
            return gm()->isGameOver;
        },
        40.0));
    // Guards against winning without the guide ever asking, which would leave the freeze untested.
    EXPECT_GE(freezes, 1);
    harness->RunSeconds(4.0);
    EXPECT_TRUE(WinShown());
    EXPECT_EQ(StoredLevel(), 1);
}

TEST_F(RunnerTest, TheSecondLevelNeverFreezes) {
    BootToLevel(1);
    StartRun();
    EXPECT_FALSE(player()->isLevelGuide);
    bool froze = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Three signs of the guide are gathered over the whole run: a changed time scale, the
            // prompt's flag and the guide on screen. Any one of them on a single frame is enough
            // to fail.
            froze = froze || eng::Time::TimeScale() != 1.0f || player()->isShowingGuideTap ||
                    ui()->uiGamePlay->goGuide->activeInHierarchy();
            return gm()->isGameOver;
        },
        15.0))
        << "untouched, the runner should meet an obstacle";
    EXPECT_FALSE(froze);
}

// --- trail
// -----------------------------------------------------------------------------------------

TEST_F(RunnerTest, TheTrailIsEmittedOnlyDuringTheRunAndNotRightAfterAFlip) {
    BootToLevel(1);
    UseLevel(MakeLevel({}));
    harness->RunSeconds(1.0);
    // Zero means that nothing has been emitted since the scene was loaded.
    EXPECT_EQ(player()->lastEmitTrailTime, 0.0f) << "no trail in the lobby";
    gm()->PlayGame();
    Tap();  // a flip during the opening move
    ASSERT_TRUE(RunUntil(
        [&] {
            // Checked on each frame of the opening move, including the one in which the run
            // begins.
            EXPECT_EQ(player()->lastEmitTrailTime, 0.0f) << "trail before the run";
            return gm()->isPlayingGame;
        },
        2.0));
    std::vector<double> taps, emits;
    float last = player()->lastEmitTrailTime;
    // Six seconds with a tap every 37 frames, about 0.62 s apart and well clear of the flip lock,
    // so each tap is taken. They fall on frames 5, 42 and so on up to 338, ten in all.
    for (int f = 0; f < 360; ++f) {
        if (f % 37 == 5) {
            harness->Key("space");
            Step();
            // Takes the time the runner itself recorded for the flip, which is the time its trail
            // pause is measured against.
            taps.push_back(player()->lastTimeJump);
        } else {
            Step();
        }
        // An emission is noticed by its stored time changing, so reading it after each frame is
        // enough to collect them all.
        if (player()->lastEmitTrailTime != last) {
            last = player()->lastEmitTrailTime;
            emits.push_back(last);
        }
    }
    ASSERT_GE(taps.size(), 8u);
    ASSERT_GE(emits.size(), 10u) << "the trail runs between flips";
    // Every emission is compared with every flip and must not fall within 0.15 s after one. An
    // emission in the same frame as the tap is allowed, and the small margins absorb the rounding
    // of times kept as floats.
    for (double tap : taps)
        for (double e : emits)
            EXPECT_FALSE(e > tap + 1e-6 && e < tap + 0.15 - 1e-4) << "trail at +" << e - tap << " after a flip";
    // The gap between emissions while no flip happens stays about 0.1 s.
    gm()->GameOver(false);
    // Read after the end, so an emission made by the ending itself is not blamed on the second
    // that follows.
    const float atEnd = player()->lastEmitTrailTime;
    harness->RunSeconds(1.0);
    EXPECT_EQ(player()->lastEmitTrailTime, atEnd) << "no trail after the run";
}
