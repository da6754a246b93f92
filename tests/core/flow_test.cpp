// One attempt from the lobby to the run: PlayGame zooms the camera out and the run starts
// 0.9 s later with the level's objects spawned in list order; a replay skips the lobby.
#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "core/object_base.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::KeyAt;
using testing_support::MakeLevel;
using testing_support::Obstacle;

namespace {

// One frame at 60 frames a second. The timing checks use it as slack, because a start can only be
// seen at the end of a frame and so up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

class FlowTest : public CoreTest {};

}  // namespace

// Five seconds is several times the 0.9 s start delay, so a run that began without PlayGame would
// show up here.
TEST_F(FlowTest, TheLobbyWaitsWithNothingSpawnedAndTheRingStill) {
    BootToLevel(1);
    harness->RunSeconds(5.0);
    EXPECT_TRUE(ui()->uiLobby->gameObject()->activeInHierarchy());
    EXPECT_FALSE(gm()->isPlayingGame);
    EXPECT_TRUE(spawner()->listObjectBase.empty());
    EXPECT_FALSE(player()->tweenRunning.IsActive());
    // The child count is checked as well as the list, so an object parented to the spawner but
    // never listed would also fail.
    EXPECT_EQ(spawner()->transform()->childCount(), 0);
}

TEST_F(FlowTest, TheRunStartsNineTenthsOfASecondAfterPlayGameNotBefore) {
    BootToLevel(1);
    const size_t entries = levelManager()->levelData.listObjectData.size();
    // The level needs real content, or the size comparison after the start would prove little.
    ASSERT_GT(entries, 3u);
    const double t0 = harness->realtime();
    gm()->PlayGame();
    double started = -1.0;
    // The 1.5 s cap ends the loop when the run never starts. In that case started keeps its -1 and
    // the assertion after the loop fails.
    while (harness->realtime() - t0 < 1.5) {
        Step();
        // This test comes before the two assertions on purpose: the frame that starts the run
        // already has its objects and a turning ring, so it must leave the loop before they are
        // checked.
        if (gm()->isPlayingGame) {
            started = harness->realtime();
            break;
        }
        ASSERT_TRUE(spawner()->listObjectBase.empty()) << "spawned before the run at " << harness->realtime() - t0;
        ASSERT_FALSE(player()->tweenRunning.IsActive()) << "ring turning before the run";
    }
    ASSERT_GT(started, 0.0);
    // The accepted window runs from 0.9 s to about 0.917 s. The 1e-6 absorbs rounding in the
    // summed frame times.
    EXPECT_GE(started - t0, 0.9 - 1e-6);
    EXPECT_LE(started - t0, 0.9 + kFrame + 1e-6);
    EXPECT_TRUE(player()->tweenRunning.IsPlaying());
    EXPECT_EQ(spawner()->listObjectBase.size(), entries);
    // The ring turns from then on.
    const glm::quat before = player()->transform()->rotation();
    Step(30);
    EXPECT_GT(testing_support::RotationGap(before, player()->transform()->rotation()), 5.0f);
}

TEST_F(FlowTest, ObjectsAreSpawnedUnderTheSpawnerInListOrder) {
    BootToLevel(1);
    // The list mixes all four types, both isDown values and one speed factor other than 1, and it
    // isn't grouped by type, so spawning type by type would break the order checks.
    const std::vector<ObjectData> entries = {{ObjectType::Key, 200.0f, true, 1.0f},
                                             {ObjectType::TrisObstacle, 150.0f, false, 1.0f},
                                             {ObjectType::SphereObstacle, 120.0f, false, 1.0f},
                                             {ObjectType::QuadObstacle, 100.0f, true, 1.5f},
                                             {ObjectType::TrisObstacle, 60.0f, true, 1.0f},
                                             {ObjectType::Key, 30.0f, false, 1.0f}};
    // The record must be replaced after the boot, which loads the scene and its managers, and
    // before StartRun, because the objects are spawned when the run starts.
    UseLevel(MakeLevel(entries));
    StartRun();
    const auto& spawned = spawner()->listObjectBase;
    ASSERT_EQ(spawned.size(), entries.size());
    eng::Transform* root = spawner()->transform();
    ASSERT_EQ(static_cast<size_t>(root->childCount()), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ObjectBase* o = spawned[i].Get();
        ASSERT_NE(o, nullptr) << i;
        EXPECT_EQ(root->GetChild(static_cast<int>(i)), o->transform()) << "child " << i;
        const char* kind = entries[i].type == ObjectType::Key              ? "Key"
                           : entries[i].type == ObjectType::QuadObstacle   ? "Quad"
                           : entries[i].type == ObjectType::SphereObstacle ? "Sphere"
                                                                           : "Tris";
        // Each cast is compared with the entry's type in both directions, so a wrong extra match
        // fails as well as a missing one. A Tris entry has to fail all three casts.
        EXPECT_EQ(dynamic_cast<Key*>(o) != nullptr, entries[i].type == ObjectType::Key) << kind << " " << i;
        EXPECT_EQ(dynamic_cast<QuadObstacle*>(o) != nullptr, entries[i].type == ObjectType::QuadObstacle) << i;
        EXPECT_EQ(dynamic_cast<SphereObstacle*>(o) != nullptr, entries[i].type == ObjectType::SphereObstacle) << i;
        EXPECT_FLOAT_EQ(o->speedFactor, entries[i].speedFactor) << i;
        // The 10 degree tolerance is half the smallest gap between neighbouring entries (120 and
        // 100), so swapping those two would put each one 20 degrees off.
        EXPECT_NEAR(o->transform()->eulerAngles().z, entries[i].angleSpawn, 10.0f) << i;
    }
}

TEST_F(FlowTest, TheCameraOvershootsThePlaySizeAndSettlesOnItAtSevenTenths) {
    BootToLevel(1);
    eng::Camera* cam = cameraManager()->cam.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), cameraManager()->orthoSizeLobby);
    // The literal 1.0 in the checks below stands for this play size, so it is pinned first.
    EXPECT_FLOAT_EQ(cameraManager()->orthoSizeIngame, 1.0f);
    gm()->PlayGame();
    float peak = 0.0f;
    // Frames 1 to 41 end at about 0.683 s. The size passes 1.0 on its way to the peak and back,
    // but no frame may land exactly on it.
    for (int f = 1; f < 42; ++f) {
        Step();
        peak = std::max(peak, cam->orthographicSize());
        EXPECT_NE(cam->orthographicSize(), 1.0f) << "settled early, frame " << f;
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_LT(peak, 1.1f);
    Step();  // 0.7 s
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 1.0f);
    Step(60);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 1.0f);
    // The camera keeps over the follow point while the run is on. It moves before the ring
    // tween of the same frame, so it may trail by one frame of travel (about 0.021).
    for (int k = 0; k < 120; ++k) {
        Step();
        const glm::vec3 f = cameraManager()->goCameraFollow->position();
        const glm::vec3 c = cam->transform()->position();
        // Only x and y are compared, so the camera's distance in depth doesn't count. The limit
        // leaves a little room above the one-frame lag.
        ASSERT_LT(glm::length(glm::vec2(c.x - f.x, c.y - f.y)), 0.025f) << "frame " << k;
    }
}

TEST_F(FlowTest, TheLevelColourIsOnTheSceneryAndTheCameraBeforeTheFirstFrame) {
    // The level is stored directly instead of through BootToLevel, which would also run the first
    // frame; the colours have to be right before it.
    eng::StoredSettings::SetInt(KeyGame::CURRENT_LEVEL_KEY, 7);
    BootToGame();
    const eng::Color accent = levelManager()->levelData.accentColor;
    EXPECT_EQ(levelManager()->GetLevelDataID(), 7);
    ASSERT_FALSE(gm()->listMapMesh.empty());
    for (auto& r : gm()->listMapMesh) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->material()->color, accent);
    }
    EXPECT_EQ(cameraManager()->cam->backgroundColor(), accent);
}

namespace {

// A replay starts play on the game scene's first frame: the lobby is never up in a frame,
// and music track 0 starts once.
struct ReplayCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool throughReload;  // the end screen's path (synchronous reload) or a fresh start-up
};

class ReplayTable : public CoreTest, public ::testing::WithParamInterface<ReplayCase> {};

}  // namespace

TEST_P(ReplayTable, SkipsTheLobbyAndStartsMusicOnce) {
    if (GetParam().throughReload) {
        BootToLevel(1);
        // The flag is static, so it can be set before the load and still be there for the new
        // scene's managers.
        GameManager::isReplay = true;
        gm()->ReloadScene();
    } else {
        GameManager::isReplay = true;
        harness->LoadScene(0);
        ASSERT_TRUE(RunUntil([&] { return eng::SceneManager::GetActiveSceneIndex() == 1; }, 5.0));
    }
    // The reload happens at the end of the next frame.
    if (GetParam().throughReload) Step();
    // Taken after the reload, so the music that the first boot started isn't counted.
    const size_t from = trace.size();
    const double t0 = harness->realtime();
    bool lobbySeen = false;
    double started = -1.0;
    // The loop runs the full 3 s even after the run has started, so a late lobby or a second music
    // start is still caught.
    while (harness->realtime() - t0 < 3.0) {
        Step();
        if (ui()->uiLobby->gameObject()->activeInHierarchy()) lobbySeen = true;
        if (started < 0 && gm()->isPlayingGame) started = harness->realtime();
    }
    EXPECT_FALSE(lobbySeen);
    EXPECT_TRUE(ui()->uiGamePlay->gameObject()->activeInHierarchy());
    ASSERT_GT(started, 0.0);
    // Allows 0.9 s to about 0.933 s, centred one frame after 0.9 s because the move begins during
    // the first frame stepped here.
    EXPECT_NEAR(started - t0, 0.9 + kFrame, kFrame + 1e-6) << "the camera move starts on the first frame";
    int musicStarts = 0;
    for (const auto& s : Traced("sound", from))
        if (s["action"] == "play" && s["clip"] == "music_0") ++musicStarts;
    EXPECT_EQ(musicStarts, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayTable,
                         ::testing::Values(ReplayCase{"after_reload", true}, ReplayCase{"at_start_up", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FlowTest, WithoutReplayTheLobbyShowsAndMusicStartsOnTheFirstFrame) {
    // Taken before the boot, so the count covers the whole start-up including the single frame
    // BootToLevel runs.
    const size_t from = trace.size();
    BootToLevel(1);
    EXPECT_TRUE(ui()->uiLobby->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ui()->uiGamePlay->gameObject()->activeInHierarchy());
    int musicStarts = 0;
    for (const auto& s : Traced("sound", from))
        if (s["action"] == "play" && s["clip"] == "music_0") ++musicStarts;
    EXPECT_EQ(musicStarts, 1);
    // Two seconds is well past the 0.9 s delay, so a run started without PlayGame would be seen.
    harness->RunSeconds(2.0);
    EXPECT_FALSE(gm()->isPlayingGame);
}
