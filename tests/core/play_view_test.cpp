// The play view: the theme chosen by the level, the follow point leading the runner with the
// camera turned to keep its way ahead up the screen, the key's capped swing (never edge-on
// to the camera) and the colliders the visuals leave as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/core_fixture.h"
#include "core/object_base.h"
#include "core/ring_geometry.h"
#include "core/world_theme.h"
#include "platform/engine/physics/sphere_collider.h"
#include "platform/engine/render/camera.h"

using namespace tarvex;
using testing_support::CoreTest;

namespace {

class PlayViewTest : public CoreTest {
  protected:
    WorldTheme* theme() { return Find<WorldTheme>(); }
    eng::Camera* camera() { return cameraManager()->cam.Get(); }
    // The runner's direction of travel in the world (it turns clockwise about the ring).
    glm::vec3 Travel() {
        const glm::vec3 r = cameraManager()->RunnerPoint();
        return glm::normalize(glm::vec3(r.y, -r.x, 0.0f));
    }
};

}  // namespace

TEST(WorldThemeIndex, ChangesEveryTenLevelsAndComesRound) {
    const struct {
        int level, theme;
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {40, 3}, {41, 4}, {60, 5}, {61, 0}, {80, 1}, {110, 4}, {111, 5}};
    for (const auto& c : cases) EXPECT_EQ(WorldTheme::ThemeIndex(c.level, 6), c.theme) << "LEVEL " << c.level;
    EXPECT_EQ(WorldTheme::ThemeIndex(25, 4, 5), 0) << "five levels a theme, four themes";
    EXPECT_EQ(WorldTheme::ThemeIndex(7, 0), -1) << "no themes";
}

TEST_F(PlayViewTest, TheLevelsThemeIsBuiltAndPaintsTheBackdrop) {
    BootToLevel(39);  // LEVEL 40
    ASSERT_NE(theme(), nullptr);
    EXPECT_EQ(theme()->themeIndex, 3);
    ASSERT_EQ(theme()->transform()->childCount(), 1);
    EXPECT_EQ(theme()->transform()->GetChild(0)->gameObject()->name(), theme()->listThemeTemplate[3].name());
    EXPECT_EQ(camera()->backgroundTop(), theme()->listBackgroundTop[3]);
    EXPECT_EQ(camera()->backgroundBottom(), theme()->listBackgroundBottom[3]);
}

TEST_F(PlayViewTest, TheFollowPointLeadsTheRunnerAndItsWayAheadRunsUpTheScreen) {
    BootToLevel(9);  // LEVEL 10, no guide
    EXPECT_EQ(cameraManager()->leadWeight(), 0.0f) << "the lobby frames the runner itself";
    StartRun();
    RunSeconds(2.0);
    CameraManager* cm = cameraManager();
    EXPECT_NEAR(cm->leadWeight(), 1.0f, 1e-5f);
    // The follow point turns with the runner after the frame's follow step: take the step now.
    cm->ApplyFollow();
    const glm::vec3 runner = cm->RunnerPoint(), follow = cm->goCameraFollow->position();
    const float ahead = glm::dot(follow - runner, Travel());
    EXPECT_GT(ahead, 0.4f) << "the view's centre lies ahead of the runner";
    const glm::vec3 cam = camera()->transform()->position();
    EXPECT_NEAR(cam.x, follow.x, 1e-4f);
    EXPECT_NEAR(cam.y, follow.y, 1e-4f);
    // The harness screen is portrait: the runner sits low and runs up the screen.
    const glm::vec3 s0 = camera()->WorldToScreenPoint(runner);
    const glm::vec3 s1 = camera()->WorldToScreenPoint(runner + Travel() * 0.1f);
    const glm::vec2 d = glm::normalize(glm::vec2(s1 - s0));
    EXPECT_GT(d.y, 0.99f) << "up the screen, not " << d.x << ", " << d.y;
    EXPECT_LT(s0.y, 1920.0f * 0.3f) << "in the lower part of the screen";
    // A second later the runner has moved on and the framing with it.
    RunSeconds(1.0);
    cm->ApplyFollow();
    const glm::vec3 s2 = camera()->WorldToScreenPoint(cm->RunnerPoint());
    EXPECT_NEAR(s2.x, s0.x, 2.0f);
    EXPECT_NEAR(s2.y, s0.y, 2.0f);
}

TEST_F(PlayViewTest, TheResultZoomCentresTheRunnerAgain) {
    BootToLevel(9);
    StartRun();
    RunSeconds(1.0);
    cameraManager()->ZoomToPlayerEndGame();
    RunSeconds(0.6);
    EXPECT_NEAR(cameraManager()->leadWeight(), 0.0f, 1e-5f);
    // Centred on the figure: its middle, the authored lift from its feet towards its head.
    CameraManager* cm = cameraManager();
    const glm::vec3 runner = cm->RunnerPoint(), follow = cm->goCameraFollow->position();
    ASSERT_GT(cm->figureLiftEndgame, 0.0f);
    EXPECT_NEAR(glm::length(follow - (runner + cm->FigureHead() * cm->figureLiftEndgame)), 0.0f, 1e-4f);
}

TEST_F(PlayViewTest, TheResultShowsTheFigureUprightOnEitherLane) {
    // On the inner lane the figure stands on its head as the lobby's view sees it: the result
    // turns the view half round; on the outer lane it leaves the view as it is.
    for (bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inner lane" : "outer lane");
        BootToLevel(9);
        StartRun();
        RunSeconds(1.0);
        if (inner) Tap();
        RunSeconds(0.3);
        CameraManager* cm = cameraManager();
        cm->ZoomToPlayerEndGame();
        RunSeconds(0.6);
        cm->ApplyFollow();
        EXPECT_NEAR(cm->uprightRoll(), inner ? 180.0f : 0.0f, 1e-3f);
        const eng::Transform* model = cm->trfRunnerModel.Get();
        ASSERT_NE(model, nullptr);
        const glm::vec3 p = model->position();
        // The figure's head points along its model's -y.
        const glm::vec3 head = model->rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
        const glm::vec3 s0 = camera()->WorldToScreenPoint(p), s1 = camera()->WorldToScreenPoint(p + head * 0.1f);
        EXPECT_GT(s1.y - s0.y, 0.0f) << "the figure's head is above its feet on the screen";
        // The next run turns the view back.
        cm->DOStartGame(nullptr);
        RunSeconds(0.8);
        EXPECT_NEAR(cm->uprightRoll(), 0.0f, 1e-3f);
    }
}

TEST_F(PlayViewTest, AKeyNeverTurnsEdgeOnToTheCamera) {
    BootToLevel(9);
    auto* key = dynamic_cast<Key*>(spawner()->SpawnObstacle(ObjectType::Key, 200.0f, false, 1.0f));
    ASSERT_NE(key, nullptr);
    eng::Transform* face = key->trfModelHolder->Find("Face");
    ASSERT_NE(face, nullptr);
    float least = 1.0f, most = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        // The key lies flat in its mesh's xy plane: how much of its face the camera (along z) sees.
        const float seen = std::abs((face->rotation() * glm::vec3(0.0f, 0.0f, 1.0f)).z);
        least = std::min(least, seen);
        most = std::max(most, seen);
        Step();
    }
    EXPECT_GT(least, 0.6f) << "never thinner than 60 % of its face";
    EXPECT_GT(most, 0.99f) << "and facing the camera once a swing";
}

TEST_F(PlayViewTest, TheVisualsLeaveTheCollidersAsTheyWere) {
    const ring::Geometry g = ring::Geometry::Read(eng::Application::contentPath());
    EXPECT_FLOAT_EQ(g.keyColliderRadius, 0.08f);
    EXPECT_FLOAT_EQ(g.trisColliderRadius, 0.07f);
    EXPECT_FLOAT_EQ(g.quadColliderRadius, 0.07f);
    EXPECT_FLOAT_EQ(g.sphereColliderRadius, 0.07f);
    BootToLevel(9);
    for (ObjectType type :
         {ObjectType::TrisObstacle, ObjectType::QuadObstacle, ObjectType::SphereObstacle, ObjectType::Key}) {
        ObjectBase* o = spawner()->SpawnObstacle(type, 120.0f, true, 1.0f);
        ASSERT_NE(o, nullptr);
        eng::Transform* body = o->goObstacle->transform();
        // One collider, on the body, wherever the outline, the glow or the bob sit.
        int colliders = 0;
        std::function<void(eng::Transform*)> count = [&](eng::Transform* t) {
            if (t->gameObject()->GetComponent<eng::SphereCollider>()) {
                ++colliders;
                EXPECT_EQ(t, body) << ObjectTypeName(type);
            }
            for (int i = 0; i < t->childCount(); ++i) count(t->GetChild(i));
        };
        count(o->transform());
        EXPECT_EQ(colliders, 1) << ObjectTypeName(type);
        const glm::vec3 before = body->position();
        Step(20);
        if (type == ObjectType::TrisObstacle || type == ObjectType::Key) {
            EXPECT_LT(glm::length(body->position() - before), 1e-5f) << ObjectTypeName(type) << " body stays put";
        }
        if (o->trfRim) {
            EXPECT_GT(o->trfRim->position().z, body->position().z) << "drawn behind the body";
        }
    }
}
