// Loops, callbacks, pausing, killing, real time, delayed calls and tween lifetimes.
#include "platform/engine/tween/tween_support.h"

using namespace testing_support;
using namespace tween_test;
using eng::Ease;
using eng::LoopType;
using eng::Tweens;

namespace {

using TweenControlTest = EngineTest;

struct FiniteLoopCase {
    LoopType type;
    int loops;
    float endX;  // 0 -> 1 per loop
    float midX;  // at 1.5 loops
};

class FiniteLoopTest : public EngineTest, public ::testing::WithParamInterface<FiniteLoopCase> {};

TEST_P(FiniteLoopTest, EndsAtTheValueItsLoopKindGivesAndCompletesOnce) {
    const FiniteLoopCase c = GetParam();
    eng::Transform* t = NewNode();
    int completions = 0;
    eng::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    Step(Frames(0.75));
    EXPECT_NEAR(t->localPosition().x, c.midX, 1e-5f);
    // The loops end at frame 30 times their count. With 45 frames run, this stops one frame short,
    // at 59 for two loops or 89 for three, so that the single Step below must be the one that
    // completes the tween.
    Step(Frames(0.5 * c.loops - 0.75) - 1);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->localPosition().x, c.endX);
}

// Yoyo appears with an even and an odd count because the last pass decides where it ends: back at
// 0 after two, at 1 after three. Incremental starts each loop where the last one ended, so three
// loops reach 3.
INSTANTIATE_TEST_SUITE_P(Kinds, FiniteLoopTest,
                         ::testing::Values(FiniteLoopCase{LoopType::Restart, 2, 1.0f, 0.5f},
                                           FiniteLoopCase{LoopType::Yoyo, 2, 0.0f, 0.5f},
                                           FiniteLoopCase{LoopType::Yoyo, 3, 1.0f, 0.5f},
                                           FiniteLoopCase{LoopType::Incremental, 3, 3.0f, 1.5f}));

// The tween plays 15 frames, stands still for 120 and then needs just the remaining 45. If paused
// time counted, it would jump to its end as soon as Play was called.
TEST_F(TweenControlTest, PauseHoldsTheValueAndPlayResumesWhereItStopped) {
    eng::Transform* t = NewNode();
    int completions = 0;
    eng::Tween tw = eng::DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step(Frames(0.25));
    tw.Pause();
    // A paused tween is still active: it keeps its place and can be resumed, and only IsPlaying
    // turns false.
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    const float held = t->localPosition().x;
    EXPECT_NEAR(held, 0.25f, 1e-5f);
    Step(Frames(2.0));
    EXPECT_EQ(t->localPosition().x, held);
    tw.Play();
    Step(Frames(0.5));
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-5f);
    Step(Frames(0.25));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->localPosition().x, 1.0f);
    EXPECT_FALSE(tw.IsActive());
}

// Kill by target ends each tween on that object, whatever property it animates, and leaves the
// values of the moment in place.
TEST_F(TweenControlTest, KillByTargetLeavesAFlipWhereItStoppedWithoutCompleting) {
    eng::Transform* model = NewNode("model");
    eng::Transform* other = NewNode("other");
    model->SetLocalPosition({0.0f, 0.1f, 0.0f});
    model->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    int completions = 0;
    eng::DOLocalMove(model, {0.0f, -0.1f, 0.0f}, 0.15f).OnComplete([&] { ++completions; });
    eng::DOLocalRotate(model, {0.0f, 0.0f, 0.0f}, 0.15f).OnComplete([&] { ++completions; });
    eng::DOLocalMoveX(other, 1.0f, 0.15f);
    // Four of the nine frames in 0.15 s put the flip strictly between its ends, as the two
    // position checks below confirm.
    Step(4);
    const glm::vec3 pos = model->localPosition();
    const float z = model->localEulerAngles().z;
    EXPECT_GT(pos.y, -0.1f);
    EXPECT_LT(pos.y, 0.1f);
    // The result is the number of tweens ended: the move and the rotation of the model, but not
    // the move of the other node.
    EXPECT_EQ(Tweens::Kill(model), 2);
    Step(Frames(0.5));
    EXPECT_EQ(model->localPosition(), pos);
    EXPECT_EQ(model->localEulerAngles().z, z);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other->localPosition().x, 1.0f);  // not its target: ran on
}

TEST_F(TweenControlTest, KillWithCompleteJumpsToTheEndAndRunsOnComplete) {
    eng::Transform* t = NewNode();
    int completions = 0;
    eng::Tween tw = eng::DOLocalMoveX(t, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(3);
    // The end value and the callback are both checked with no Step in between, so completing
    // through Kill takes effect before the call returns.
    tw.Kill(true);
    EXPECT_EQ(t->localPosition().x, 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenControlTest, KillAllEndsTweensSequencesAndDelayedCalls) {
    eng::Transform* t = NewNode();
    bool called = false;
    eng::DOLocalMoveX(t, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    eng::DOSequence().AppendInterval(0.5f).Append(eng::DOScale(t, 2.0f, 1.0f));
    Tweens::DelayedCall(0.2f, [&] { called = true; });
    Step();
    // A sequence counts as one whatever it contains, so the nested scale is not counted
    // separately. The delayed call counts as a tween of its own.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    EXPECT_EQ(Tweens::KillAll(), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The position is read after KillAll and must hold for a whole second. The scale is still 1
    // because the sequence was killed during its opening pause.
    const glm::vec3 pos = t->localPosition();
    Step(Frames(1.0));
    EXPECT_FALSE(called);
    EXPECT_EQ(t->localPosition(), pos);
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
}

TEST_F(TweenControlTest, ATweenOnADestroyedObjectEndsSilently) {
    eng::GameObject* go = eng::GameObject::Create("doomed");
    bool completed = false;
    int updates = 0;
    eng::Tween tw = eng::DOLocalMoveX(go->transform(), 1.0f, 0.5f).OnComplete([&] { completed = true; }).OnUpdate([&] {
        ++updates;
    });
    Step(2);
    eng::Destroy(go);
    Step(Frames(1.0));
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Two updates come from the frames before Destroy. The bound leaves room for one more, so the
    // test does not depend on exactly when within the next frame the tween is dropped.
    EXPECT_LE(updates, 3);
}

// Scaled and real-time versions of a move and a delayed call run side by side. With the scale at 0
// only the real-time pair advances; once it returns to 1, the scaled pair starts from zero
// progress and does not catch up on the stopped time.
TEST_F(TweenControlTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    eng::Transform* scaled = NewNode("scaled");
    eng::Transform* real = NewNode("real");
    bool scaledCall = false;
    bool realCall = false;
    eng::DOLocalMoveX(scaled, 1.0f, 0.5f).SetEase(Ease::Linear);
    eng::DOLocalMoveX(real, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::DelayedCall(0.2f, [&] { scaledCall = true; });
    // The last argument selects real time, as SetUpdate(true) does for a tween.
    Tweens::DelayedCall(
        0.2f, [&] { realCall = true; }, true);
    eng::Time::SetTimeScale(0.0f);
    Step(Frames(0.25));
    EXPECT_EQ(scaled->localPosition().x, 0.0f);
    EXPECT_NEAR(real->localPosition().x, 0.5f, 1e-5f);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(realCall);
    eng::Time::SetTimeScale(1.0f);
    Step(Frames(0.25));
    EXPECT_NEAR(scaled->localPosition().x, 0.5f, 1e-5f);
    EXPECT_TRUE(scaledCall);
}

// The call with no delay is not run on the spot but in the next frame, number 1. It therefore
// comes before the 0.1 s call of frame 6 although it was requested second.
TEST_F(TweenControlTest, DelayedCallRunsInTheFrameItsDelayIsReached) {
    std::vector<int> frames;
    Tweens::DelayedCall(0.1f, [&] { frames.push_back(eng::Time::FrameCount()); });
    Tweens::DelayedCall(0.0f, [&] { frames.push_back(eng::Time::FrameCount()); });
    Step(Frames(0.5));
    EXPECT_EQ(frames, (std::vector<int>{1, 6}));
}

// The first move ends at frame 48 and the second takes 72 frames. Finishing at frame 120 means the
// follow-up counts from the frame that created it, so chained tweens do not drift by a frame per
// link.
TEST_F(TweenControlTest, ATweenStartedFromOnCompleteContinuesWithoutLosingAFrame) {
    eng::Transform* t = NewNode();
    int doneFrame = 0;
    eng::DOLocalMoveX(t, 1.0f, 0.8f).OnComplete([&] {
        eng::DOLocalMoveX(t, 0.0f, 1.2f).OnComplete([&] { doneFrame = eng::Time::FrameCount(); });
    });
    Step(Frames(0.8));
    // The follow-up exists by now but has not moved the node in its first frame.
    EXPECT_EQ(t->localPosition().x, 1.0f);
    Step(Frames(1.2));
    EXPECT_EQ(doneFrame, Frames(2.0));
    EXPECT_EQ(t->localPosition().x, 0.0f);
}

// Starts a 0.7 s zoom-like tween from its Update in a chosen frame.
class Starter : public eng::Component {
  public:
    int startFrame = 10;
    // A negative time means that it has not happened yet, as the clock does not go below zero.
    double startedAt = -1.0;
    double completedAt = -1.0;
    float value = 0.0f;
    void Update() override {
        // Testing for equality makes this fire in one frame only. A start frame that has already
        // passed would never fire.
        if (eng::Time::FrameCount() != startFrame) return;
        startedAt = eng::Time::TimeAsDouble();
        // The getter, setter and callback hold this component's address and the tween is given no
        // target, so the component has to live until the tween is over.
        eng::DOValue([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.7f)
            .SetEase(Ease::OutBack)
            .OnComplete([this] { completedAt = eng::Time::TimeAsDouble(); });
    }
};

TEST_F(TweenControlTest, ATweenStartedDuringAFrameEndsItsDurationLaterByTheClock) {
    auto* s = eng::GameObject::Create("starter")->AddComponent<Starter>();
    Step(10);
    EXPECT_EQ(s->value, 0.0f);  // not advanced in the frame it was started in
    // The tween starts in frame 10 and ends in frame 52, 42 frames later. Both times are taken
    // from the engine clock, so an advance in the starting frame would show up as a duration one
    // frame short.
    Step(Frames(0.7));
    EXPECT_NEAR(s->completedAt - s->startedAt, 0.7, 1e-6);
    EXPECT_EQ(s->value, 1.0f);
}

TEST_F(TweenControlTest, DelayReadsTheStartValueWhenTheWaitIsOver) {
    eng::Transform* t = NewNode();
    eng::DOLocalMoveX(t, 2.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(Frames(0.25));
    EXPECT_EQ(t->localPosition().x, 0.0f);
    // The node is moved during the wait. At 0.75 s the tween is halfway from 1 to 2 and reads 1.5;
    // a start taken at creation would be 0 and give 1.
    t->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Step(Frames(0.5));
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-4f);
    Step(Frames(0.25));
    EXPECT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(TweenControlTest, AnEndedTweensHandleIsInert) {
    eng::Transform* t = NewNode();
    eng::Tween tw = eng::DOLocalMoveX(t, 1.0f, 0.1f);
    Step(Frames(0.1));
    EXPECT_FALSE(tw.IsActive());
    // A new tween may now reuse the record; the old handle must not reach it.
    eng::Tween fresh = eng::DOLocalMoveX(t, 5.0f, 1.0f);
    // Calls on an ended tween's handle must do nothing yet still return something to chain on. If
    // the handle reached a reused record, Pause or Kill would stop the new tween.
    tw.Pause().SetLoops(3).Kill();
    EXPECT_TRUE(fresh.IsPlaying());
    // A handle that never referred to a tween answers as inactive too.
    EXPECT_FALSE(eng::Tween().IsActive());
}

TEST_F(TweenControlTest, ElapsedCountsPlayedTimeAcrossLoops) {
    eng::Transform* t = NewNode();
    eng::Tween tw = eng::DOLocalMoveX(t, 1.0f, 0.5f).SetLoops(-1);
    Step(Frames(1.25));
    // After 1.25 s of 0.5 s loops, two loops are complete and 0.25 s of the third has passed. The
    // default counts all loops, while false gives the time within the current one.
    EXPECT_NEAR(tw.Elapsed(), 1.25f, 1e-5f);
    EXPECT_NEAR(tw.Elapsed(false), 0.25f, 1e-5f);
    EXPECT_EQ(tw.CompletedLoops(), 2);
    // An endless tween has no total length, and -1 stands for that.
    EXPECT_EQ(tw.Duration(), -1.0f);
}

// A scene reload ends the scene's tweens; tweens on persistent objects or with no target live on.
class TweenSceneTest : public EngineTest {
  protected:
    // Both files are in place before the engine is made and the scene loaded. Scene 0 is the only
    // entry of the build list, so loading it again is a reload.
    void SetUp() override {
        content.Write("scenes/build.json", R"({"scenes": ["game.json"]})");
        content.Write("scenes/game.json", R"({"objects": [{"name": "Scenery"}]})");
        Make();
        harness->LoadScene(0);
    }
};

TEST_F(TweenSceneTest, ReloadEndsTheScenesTweensOnly) {
    eng::Transform* sceneNode = NewNode("sceneNode");
    eng::GameObject* keeper = eng::GameObject::Create("keeper");
    eng::DontDestroyOnLoad(keeper);
    float value = 0.0f;
    bool sceneDelayed = false;
    bool freeDelayed = false;
    eng::DOLocalMoveX(sceneNode, 1.0f, 1.0f).OnComplete([&] { sceneDelayed = true; });
    eng::DOLocalMoveX(keeper->transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    eng::DOValue([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    eng::Sequence seq = eng::DOSequence();
    seq.AppendInterval(0.2f).Append(eng::DOScale(sceneNode, 3.0f, 1.0f));
    Tweens::DelayedCall(0.5f, [&] { freeDelayed = true; });
    Step(Frames(0.25));
    // The five are the two moves, the value tween, the sequence and the delayed call. At 0.25 s
    // the sequence has passed its pause and begun scaling the scene node.
    EXPECT_EQ(Tweens::ActiveCount(), 5);
    harness->LoadScene(0);
    // The count is checked straight after loading, without a Step. The sequence goes as well,
    // because the one object it animates belonged to the scene.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    EXPECT_FALSE(seq.IsActive());
    // This brings the total to 1 s, the full length of the surviving tweens, so they lost no time
    // to the reload.
    Step(Frames(0.75));
    EXPECT_EQ(keeper->transform()->localPosition().x, 1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(freeDelayed);
    EXPECT_FALSE(sceneDelayed);
}

}  // namespace
