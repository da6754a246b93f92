// A hit in the real game scene: the camera shakes and comes to rest on time, the runner
// flashes white and gets its colours back, the figure is knocked back clear of the obstacle
// while the collider's node stays where the contact was, and a revive puts it all back.
#include "feedback/runner_impact.h"

#include <gtest/gtest.h>

#include "core/core_fixture.h"
#include "core/object_base.h"
#include "feedback/effect_manager.h"

using namespace tarvex;
using testing_support::CoreTest;
using testing_support::MakeLevel;
using testing_support::Obstacle;

namespace {

class RunnerImpactTest : public CoreTest {
  protected:
    // Leaves the game at the moment of the hit, with hitAt set for the timing loops. It returns
    // void because ASSERT_TRUE can only be used in a void function.
    void HitTheFirstObstacle() {
        AudioController::SetSettingVibrateOn(false);
        BootToLevel(1);
        UseLevel(MakeLevel({Obstacle(-18.0f)}));
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return gm()->isGameOver; }, 3.0)) << "the runner never met the obstacle";
        // Real time, not scaled game time; the tests that measure from the hit must read the same
        // clock.
        hitAt = eng::Time::RealtimeAsDouble();
    }
    RunnerImpact* impact() { return player()->runnerImpact.Get(); }
    eng::SkinnedMeshRenderer* figure() { return impact()->figure.Get(); }
    // How far the camera sits from the node it follows, in x and y only. It is zero when no shake
    // is applied, so its length is the shake's strength.
    glm::vec2 ShakeOffset() {
        const glm::vec3 cam = cameraManager()->cam->transform()->position();
        const glm::vec3 follow = cameraManager()->goCameraFollow->position();
        return {cam.x - follow.x, cam.y - follow.y};
    }
    eng::Collider* Obstacle0() { return spawner()->listObjectBase.at(0)->goObstacle->GetComponent<eng::Collider>(); }
    double hitAt = 0.0;
};

// Two boxes overlap only if their centres are closer than the sum of their half sizes on all three
// axes. The comparison is strict: half sizes 0.5 and 1 with centres 1.5 apart merely touch, which
// doesn't count.
bool Overlap(const eng::Bounds& a, const eng::Bounds& b) {
    const glm::vec3 d = glm::abs(a.center - b.center), r = a.extents() + b.extents();
    return d.x < r.x && d.y < r.y && d.z < r.z;
}

}  // namespace

TEST_F(RunnerImpactTest, AHitBurstsDebrisFromTheEffectsPoolWhereItStruck) {
    HitTheFirstObstacle();
    // debrisEffect is an index into the effect manager's world-space list, and at() throws if the
    // index is out of range.
    eng::ParticleSystem* debris = gm()->effectManager->listWorldSpacePS.at(impact()->debrisEffect).Get();
    ASSERT_NE(debris, nullptr);
    Step();
    EXPECT_GT(debris->particleCount(), 10);
    const glm::vec3 runner = model()->position();
    EXPECT_LT(glm::distance(debris->transform()->position(), runner), 0.15f) << "at the contact";
}

TEST_F(RunnerImpactTest, AHitShakesTheCameraAndTheShakeEndsWithinItsTime) {
    HitTheFirstObstacle();
    // Taken from the camera's own settings, so the test still holds when the shake is retuned.
    const float duration = cameraManager()->shake.duration;
    ASSERT_GT(duration, 0.0f);
    float largest = 0.0f;
    // Keeps the peak over the whole shake, since a single frame could fall where the offset is
    // near zero.
    while (eng::Time::RealtimeAsDouble() - hitAt < duration) {
        Step();
        largest = std::max(largest, glm::length(ShakeOffset()));
    }
    EXPECT_GT(largest, 0.01f) << "the view moves by a visible amount (world units)";
    Step();
    // One frame of grace has passed; from here the offset must stay at rest for 60 frames in a
    // row, which also catches a shake that starts again.
    for (int i = 0; i < 60; ++i, Step())
        ASSERT_LT(glm::length(ShakeOffset()), 1e-6f)
            << "still shaking " << (eng::Time::RealtimeAsDouble() - hitAt) << " s after the hit";
}

TEST_F(RunnerImpactTest, TheRunnerFlashesWhiteAndGetsItsOwnColoursBack) {
    const std::vector<eng::MaterialPtr>* own = nullptr;  // set once the scene is up
    BootToLevel(1);
    UseLevel(MakeLevel({Obstacle(-18.0f)}));
    // A copy made before the run, so it still holds the original materials after the flash swaps
    // the renderer's own list.
    const std::vector<eng::MaterialPtr> before = figure()->sharedMaterials();
    own = &before;
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return gm()->isGameOver; }, 3.0));
    // The flash must keep the number of slots, as the code below reads the same index from both
    // lists.
    ASSERT_EQ(figure()->sharedMaterials().size(), own->size());
    // Slot 1 is the skin's coloured one (the classic's orange): white at the hit.
    const eng::Color lit = figure()->sharedMaterials()[1]->color;
    // Blue shows the change best: orange has little of it and white has it in full.
    EXPECT_GT(lit.b, (*own)[1]->color.b + 0.5f) << "whitened";
    EXPECT_EQ((*own)[1]->color, eng::MaterialLibrary::Find("runner-limbs")->color) << "the shared one is untouched";
    const double hit = eng::Time::RealtimeAsDouble();
    // The lists hold material pointers, so they match only when the original materials are back,
    // not copies with equal colours.
    ASSERT_TRUE(RunUntil([&] { return figure()->sharedMaterials() == *own; }, 1.0)) << "never back to its own";
    EXPECT_LE(eng::Time::RealtimeAsDouble() - hit, impact()->flashSeconds + 2.0 / 60.0);
}

TEST_F(RunnerImpactTest, TheFigureIsKnockedBackClearOfTheObstacleAndTheColliderStaysPut) {
    HitTheFirstObstacle();
    eng::Transform* modelNode = model();
    const glm::vec3 modelAt = modelNode->position();
    // The obstacle's box is taken once at the hit and serves for all later frames.
    const eng::Bounds obstacle = Obstacle0()->bounds();
    const glm::vec3 figureAtHit = figure()->transform()->position();
    float moved = 0.0f;
    // Until the revive offer (2 s): once the knock-back has come to rest the figure never
    // overlaps the obstacle, and the node with the collider never moves.
    while (eng::Time::RealtimeAsDouble() - hitAt < 1.9) {
        Step();
        const double t = eng::Time::RealtimeAsDouble() - hitAt;
        ASSERT_LT(glm::distance(modelNode->position(), modelAt), 1e-6f) << "the collider moved at " << t;
        // The largest distance seen, not the last one, so a figure that overshoots and settles
        // back would also miss the expected distance below.
        moved = std::max(moved, glm::distance(figure()->transform()->position(), figureAtHit));
        // Overlap is allowed while the knock-back is still moving, because the figure starts it in
        // contact with the obstacle.
        if (t >= impact()->knockSeconds) {
            ASSERT_FALSE(Overlap(figure()->bounds(), obstacle)) << "inside the obstacle at " << t << " s";
        }
    }
    // This distance has no direction, which is why the distances to the obstacle's centre are
    // compared afterwards.
    EXPECT_NEAR(moved, impact()->knockDistance, 0.02f) << "knocked back by about its distance";
    // Knocked away from the obstacle, not towards it.
    const glm::vec3 figureNow = figure()->transform()->position();
    EXPECT_GT(glm::distance(figureNow, obstacle.center), glm::distance(figureAtHit, obstacle.center));
}

TEST_F(RunnerImpactTest, AReviveStandsTheFigureBackInPlace) {
    HitTheFirstObstacle();
    eng::Transform* node = figure()->transform();
    ASSERT_TRUE(RunUntil([&] { return ReviveShown(); }, 3.0));
    // The knock-back shows in the figure's local z, whose rest value is 0.
    EXPECT_GT(std::abs(node->localPosition().z), 0.1f) << "still knocked back while the offer shows";
    // The callback is run directly and the checks come before any frame step, so the reset must be
    // done by the time it returns.
    ui()->uiRevive->callbackReviveSuccess();
    EXPECT_FLOAT_EQ(node->localPosition().z, 0.0f);
    EXPECT_FALSE(impact()->IsActive());
    // Further frames show that no leftover knock-back moves the figure again.
    Step(3);
    EXPECT_FLOAT_EQ(node->localPosition().z, 0.0f) << "and it stays there";
}

TEST(RunnerImpactCurves, TheKnockBackSnapsOutAndRestsTheHopReturnsAndTheFlashFades) {
    const float s = 0.3f;
    EXPECT_FLOAT_EQ(RunnerImpact::KnockAt(0.0f, s), 0.0f);
    // With a duration of 0.3, a time of 0.1 is one third of the way, where a steady movement would
    // only have reached 0.33.
    EXPECT_GT(RunnerImpact::KnockAt(0.1f, s), 0.6f) << "most of the way in the first third";
    EXPECT_FLOAT_EQ(RunnerImpact::KnockAt(s, s), 1.0f);
    EXPECT_FLOAT_EQ(RunnerImpact::KnockAt(5.0f, s), 1.0f);
    // Sampled every 0.01, the curve may level off but never go back; the last pair reaches the
    // end, where it holds at 1.
    for (float t = 0.0f; t < s; t += 0.01f) EXPECT_LE(RunnerImpact::KnockAt(t, s), RunnerImpact::KnockAt(t + 0.01f, s));
    EXPECT_FLOAT_EQ(RunnerImpact::HopAt(0.0f, s), 0.0f);
    // The hop peaks at half time, 0.15 here, and is 0 at both ends, so the figure lands at the
    // height it left.
    EXPECT_NEAR(RunnerImpact::HopAt(s / 2, s), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(RunnerImpact::HopAt(s, s), 0.0f);
    EXPECT_FLOAT_EQ(RunnerImpact::FlashAt(0.0f, 0.18f), 1.0f);
    EXPECT_FLOAT_EQ(RunnerImpact::FlashAt(0.18f, 0.18f), 0.0f);
}
