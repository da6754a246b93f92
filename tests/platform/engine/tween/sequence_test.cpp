// Sequences: appended tweens, pauses, joins, callbacks and looping a whole timeline.
#include "platform/engine/tween/tween_support.h"

using namespace testing_support;
using namespace tween_test;
using eng::Ease;
using eng::LoopType;

namespace {

using SequenceTest = EngineTest;

// The sliding obstacle: pause, travel 0.32 in 1.1 s, pause; endless back-and-forth passes.
class SlideTest : public EngineTest, public ::testing::WithParamInterface<float> {};

// Yoyo plays odd passes forward and even ones backward. From one reading to the next the clock
// advances 0.1 to 0.7 s, so the fourteen samples cover rests, both directions of travel and the
// turns over the first four passes.
TEST_P(SlideTest, RestsAtBothEndsAndTravelsBackAndForth) {
    const float speed = GetParam();
    const float r = 1.0f;
    eng::Transform* body = NewNode("body");
    body->SetLocalPosition({r - 0.16f, 0.2f, 0.0f});
    eng::Sequence seq = eng::DOSequence();
    // The two pauses are equal, so a backward pass has the same timing as a forward one. Where
    // passes meet, their pauses add up: the body stays out from 1.4 s to 2.0 s and in from 3.1 s
    // to 3.7 s.
    seq.AppendInterval(0.3f / speed)
        .Append(eng::DOLocalMoveX(body, body->localPosition().x + 0.32f, 1.1f / speed).SetEase(Ease::Linear))
        .AppendInterval(0.3f / speed)
        .SetLoops(-1, LoopType::Yoyo);
    const float in = r - 0.16f, out = r + 0.16f;
    // Times in seconds at speed factor 1; one pass lasts 1.7 s.
    const struct {
        // Each time is a multiple of 0.1 s, which is 6 frames at speed 1 and 3 at speed 2, so
        // dividing by the speed still lands on whole frames. A new sample should keep to this, or
        // rounding will shift the expected position.
        double at;
        float x;
    } samples[] = {{0.1, in},
                   {0.3, in},
                   {0.8, in + 0.32f * 0.5f / 1.1f},
                   {1.4, out},
                   {1.7, out},
                   {2.0, out},
                   {2.5, out - 0.32f * 0.5f / 1.1f},
                   {3.1, in},
                   {3.4, in},
                   {3.7, in},
                   {4.2, in + 0.32f * 0.5f / 1.1f},
                   {4.8, out},
                   {5.1, out},
                   {5.6, out - 0.32f * 0.2f / 1.1f}};
    int stepped = 0;
    for (const auto& s : samples) {
        // Sample times count from the start while Step takes a number of further frames, so the
        // frames already run are subtracted. Rounding the absolute time, not the difference, keeps
        // errors from adding up.
        Step(Frames(s.at / speed) - stepped);
        stepped = Frames(s.at / speed);
        EXPECT_NEAR(body->localPosition().x, s.x, 1e-4f) << "at " << s.at << " s (speed " << speed << ")";
    }
    // A tween of x alone must leave the other coordinates exactly as they were.
    EXPECT_EQ(body->localPosition().y, 0.2f);
    EXPECT_TRUE(seq.IsActive());
}

INSTANTIATE_TEST_SUITE_P(SpeedFactors, SlideTest, ::testing::Values(1.0f, 2.0f));

// Each scale starts from the value the previous one left: 1 to 1.1 by frame 6, 1.1 to 0.9 by frame
// 12, and 0.9 to 1 by frame 18.
TEST_F(SequenceTest, ButtonPopupScalesThroughThreeStepsAndEndsExactly) {
    eng::Transform* t = NewNode();
    int completeFrame = 0;
    eng::Sequence seq = eng::DOSequence();
    seq.Append(eng::DOScale(t, 1.1f, 0.1f).SetEase(Ease::Linear))
        .Append(eng::DOScale(t, 0.9f, 0.1f).SetEase(Ease::Linear))
        .Append(eng::DOScale(t, 1.0f, 0.1f).SetEase(Ease::Linear))
        .OnComplete([&] { completeFrame = eng::Time::FrameCount(); });
    Step(Frames(0.1));
    EXPECT_NEAR(t->localScale().x, 1.1f, 1e-5f);
    // Three frames into the six of the second step is halfway from 1.1 to 0.9, hence 1.0.
    Step(Frames(0.05));
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
    Step(Frames(0.05));
    EXPECT_NEAR(t->localScale().x, 0.9f, 1e-5f);
    Step(Frames(0.1));
    // Exact equality is meant here: the last frame must set the target itself, not an interpolated
    // value close to it.
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(completeFrame, Frames(0.3));
    EXPECT_FALSE(seq.IsActive());
}

// Join starts the scale together with the move before it. The scale is over at frame 15, but the
// next appended item waits for the longer move, so "middle" comes at frame 30 and "end" 15 frames
// later.
TEST_F(SequenceTest, JoinRunsAlongsideAndCallbacksFireAtTheirPlaceInOrder) {
    eng::Transform* t = NewNode();
    std::vector<std::pair<std::string, int>> log;
    // The frame number is read when the callback runs, not when it is made. The log is captured by
    // reference and must outlive the sequence's callbacks.
    auto note = [&](const char* what) { return [&log, what] { log.push_back({what, eng::Time::FrameCount()}); }; };
    eng::DOSequence()
        .AppendCallback(note("start"))
        .Append(eng::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(note("moved")))
        .Join(eng::DOScale(t, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback(note("middle"))
        .AppendInterval(0.25f)
        .AppendCallback(note("end"))
        .OnComplete(note("complete"));
    Step(Frames(0.25));
    EXPECT_EQ(t->localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
    Step(Frames(0.75));
    // A callback at time zero waits for the first update, so "start" is logged in frame 1. Entries
    // sharing a frame also have a fixed order: the tween's own completion precedes the callback
    // after it, and the sequence's completion comes last.
    const std::vector<std::pair<std::string, int>> expected = {
        {"start", 1}, {"moved", 30}, {"middle", 30}, {"end", 45}, {"complete", 45}};
    EXPECT_EQ(log, expected);
}

TEST_F(SequenceTest, RestartLoopsRewindEveryStepAndRerunTheCallbacks) {
    eng::Transform* t = NewNode();
    int starts = 0;
    eng::DOSequence()
        .AppendCallback([&] { ++starts; })
        .Append(eng::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(eng::DOScale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Restart);
    // One loop lasts 1 s, so 1.25 s is a quarter second into the second loop: the move is halfway
    // again, and the scale has gone back from 2 to 1 although its own step has not been reached.
    Step(Frames(1.0) + Frames(0.25));
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f));
    // This runs to 3.25 s, past the end at 3 s, to show that no fourth loop begins and the end
    // values stay.
    Step(Frames(2.0));
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(t->localPosition().x, 1.0f);
    EXPECT_EQ(t->localScale(), glm::vec3(2.0f));
}

// At 0.75 s the second move is half done. A start value read when the tween was created would be 0
// and give 1.5 here instead of 2.
TEST_F(SequenceTest, NestedTweensReadTheirStartWhenTheHeadReachesThem) {
    eng::Transform* t = NewNode();
    eng::DOSequence()
        .Append(eng::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(eng::DOLocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::Linear));
    Step(Frames(0.75));
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-4f);  // second step runs 1 -> 3
}

TEST_F(SequenceTest, ASequenceEndsWhenEveryObjectItAnimatesIsGone) {
    eng::GameObject* go = eng::GameObject::Create("slider");
    bool completed = false;
    eng::Sequence seq = eng::DOSequence();
    seq.AppendInterval(0.3f)
        .Append(eng::DOLocalMoveX(go->transform(), 1.0f, 1.0f))
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete([&] { completed = true; });
    // At 0.5 s the 0.3 s pause is over and the move is under way, so the object disappears in the
    // middle of its animation. The endless loop count must not keep the sequence alive.
    Step(Frames(0.5));
    eng::Destroy(go);
    Step(2);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, RealTimeSequenceRunsWhileTheTimeScaleIsZero) {
    eng::Transform* t = NewNode();
    // SetUpdate is called on the sequence only, yet it has to cover the pause and the nested move
    // too: 0.1 s and 0.2 s of real time end at frame 18.
    eng::DOSequence().AppendInterval(0.1f).Append(eng::DOLocalMoveX(t, 1.0f, 0.2f)).SetUpdate(true);
    eng::Time::SetTimeScale(0.0f);
    Step(Frames(0.3));
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

}  // namespace
