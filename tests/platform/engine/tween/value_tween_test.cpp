// Tweens of UI rectangles, graphics, UI groups and cameras (through stand-in classes with the
// same accessors) and of plain values through getters and setters.
#include "alloc_counter.h"
#include "platform/engine/tween/tween_support.h"

using namespace testing_support;
using namespace tween_test;
using eng::Ease;
using eng::LoopType;

namespace {

using ValueTweenTest = EngineTest;

// OutBack passes its target and comes back, so the size has to exceed 1 on the way and still end
// on exactly 1.
TEST_F(ValueTweenTest, CameraZoomOvershootsAndSettlesExactlyAtTheTargetAt07Seconds) {
    auto* cam = eng::GameObject::Create("cam")->AddComponent<FakeCamera>();
    cam->size = 0.6f;
    int completeFrame = 0;
    int callbackFrame = 0;
    eng::DOOrthoSize(cam, 1.0f, 0.7f).SetEase(Ease::OutBack).OnComplete([&] {
        completeFrame = eng::Time::FrameCount();
        // Started in frame 42 by the completion callback, the 0.2 s call is due 12 frames later,
        // in frame 54, which is Frames(0.9).
        eng::Tweens::DelayedCall(
            0.2f, [&] { callbackFrame = eng::Time::FrameCount(); }, true);
    });
    float peak = 0.0f;
    // The loop stops after frame 41, one short of the end, so the peak covers only interpolated
    // values and completion can be pinned to the next Step.
    for (int f = 1; f < Frames(0.7); ++f) {
        Step();
        peak = std::max(peak, cam->size);
        if (f == Frames(0.35)) {
            // Halfway through, the curve is already past its target: 0.6 + 0.4 * 1.0876975 is
            // about 1.035. The peak, a tenth of the distance beyond the target, is about 1.04.
            EXPECT_NEAR(cam->size, 0.6f + 0.4f * 1.0876975f, 1e-4f);
        }
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_NEAR(peak, 0.6f + 0.4f * 1.1f, 1e-3f);
    EXPECT_EQ(completeFrame, 0);
    Step();
    EXPECT_EQ(cam->size, 1.0f);
    EXPECT_EQ(completeFrame, Frames(0.7));
    Step(Frames(0.3));
    EXPECT_EQ(callbackFrame, Frames(0.9));
    EXPECT_EQ(cam->size, 1.0f);
}

TEST_F(ValueTweenTest, AnchoredPositionVerticalAndTwoDimensional) {
    auto* a = eng::GameObject::Create("a")->AddComponent<FakeRect>();
    auto* b = eng::GameObject::Create("b")->AddComponent<FakeRect>();
    a->pos = {40.0f, 0.0f};
    eng::DOAnchorPosY(a, 2500.0f, 0.5f);
    eng::DOAnchorPos(b, {100.0f, -2000.0f}, 0.5f).SetEase(Ease::Linear);
    Step(Frames(0.25));
    // No ease is set here, so the default OutQuad applies: at half time it has covered three
    // quarters of the way, 1875 of 2500. The linear tween beside it is at 50 of 100.
    EXPECT_NEAR(a->pos.y, 2500.0f * 0.75f, 0.05f);
    EXPECT_EQ(a->pos.x, 40.0f);
    EXPECT_NEAR(b->pos.x, 50.0f, 1e-3f);
    Step(Frames(0.25));
    EXPECT_EQ(a->pos, glm::vec2(40.0f, 2500.0f));
    EXPECT_EQ(b->pos, glm::vec2(100.0f, -2000.0f));
}

TEST_F(ValueTweenTest, ColourFadeAndGroupAlpha) {
    auto* img = eng::GameObject::Create("img")->AddComponent<FakeGraphic>();
    auto* txt = eng::GameObject::Create("txt")->AddComponent<FakeGraphic>();
    auto* group = eng::GameObject::Create("group")->AddComponent<FakeGroup>();
    const eng::Color before = txt->tint;
    eng::DOColor(img, eng::Color(0.0f, 1.0f, 0.0f, 0.5f), 0.1f);
    eng::DOFade(txt, 0.1f, 0.5f).SetEase(Ease::Linear);
    eng::DOFade(group, 0.0f, 0.5f);
    Step(Frames(0.25));
    // Halfway from 1 to 0.1 is 0.55. A fade changes alpha alone, so red must be untouched, bit for
    // bit.
    EXPECT_NEAR(txt->tint.a, 0.55f, 1e-4f);
    EXPECT_EQ(txt->tint.r, before.r);
    Step(Frames(0.25));
    EXPECT_EQ(img->tint, eng::Color(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(txt->tint, eng::Color(before.r, before.g, before.b, 0.1f));
    EXPECT_EQ(group->a, 0.0f);
}

TEST_F(ValueTweenTest, BlinkLoopsAlphaForwardAndBack) {
    auto* outline = eng::GameObject::Create("outline")->AddComponent<FakeGraphic>();
    const eng::Color c = outline->tint;
    eng::DOColor(outline, eng::Color(c.r, c.g, c.b, 0.5f), 0.1f).SetLoops(-1, LoopType::Yoyo);
    // Six frames make one pass. The first reading falls on the turn at alpha 0.5 and the second on
    // the return to the starting 1.0.
    Step(Frames(0.1));
    EXPECT_NEAR(outline->tint.a, 0.5f, 1e-4f);
    Step(Frames(0.1));
    EXPECT_NEAR(outline->tint.a, 1.0f, 1e-4f);
}

TEST_F(ValueTweenTest, RealTimeFadeRunsWhileTheTimeScaleIsZero) {
    auto* bg = eng::GameObject::Create("bg")->AddComponent<FakeGraphic>();
    bg->tint.a = 0.0f;
    eng::DOFade(bg, 0.8f, 0.55f).SetUpdate(true);
    eng::Time::SetTimeScale(0.0f);
    // Exactly the 33 frames of the fade are run, so its last frame must come on time and set the
    // target itself.
    Step(Frames(0.55));
    EXPECT_EQ(bg->tint.a, 0.8f);
}

TEST_F(ValueTweenTest, IntegerCountUpRoundsAndEndsAtTheTarget) {
    int shown = -1;
    std::vector<int> seen;
    int completeFrame = 0;
    // The getter always gives 0 and the setter writes elsewhere, so the count must run from the
    // start value it read and not from what was last shown.
    eng::DOValue([&] { return 0; }, [&](int v) { shown = v; }, 100, 1.2f)
        .OnUpdate([&] { seen.push_back(shown); })
        .OnComplete([&] { completeFrame = eng::Time::FrameCount(); });
    Step(Frames(0.3));
    // Rounding goes to the nearest integer; cutting off the fraction would show 43.
    EXPECT_EQ(shown, 44);  // OutQuad at a quarter: 43.75
    Step(Frames(0.3));
    EXPECT_EQ(shown, 75);  // at half: three quarters
    Step(Frames(0.6));
    EXPECT_EQ(shown, 100);
    EXPECT_EQ(completeFrame, Frames(1.2));
    // One entry per frame, 72 in all, shows that OnUpdate also runs in the frame that completes
    // the tween.
    ASSERT_EQ(seen.size(), static_cast<size_t>(Frames(1.2)));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(ValueTweenTest, ACountOfAValueTheTweenKeepsStartsThereEndsAtTheTargetAndTakesNothingFromTheHeap) {
    std::vector<int> warm, seen;
    // Room is reserved up front so that push_back does not allocate. The long count runs for 72
    // frames, well within 256.
    warm.reserve(256);
    seen.reserve(256);
    eng::DOValueFrom(0, 10, 0.1f, [&warm](int v) { warm.push_back(v); });  // the tweens' own room is made
    // The counter is read only after a first tween has been started, so that one-time allocations
    // are not charged to the second. Just the start is measured, not the frames that follow.
    const uint64_t before = bench::ThreadHeapAllocations();
    eng::DOValueFrom(20, 100, 1.2f, [&seen](int v) { seen.push_back(v); });
    EXPECT_EQ(bench::ThreadHeapAllocations() - before, 0u) << "allocations to start the count";
    Step(Frames(0.6));
    ASSERT_FALSE(seen.empty());
    // The first value passed to the setter already includes a frame of progress; the start value
    // 20 is not reported.
    EXPECT_GT(seen.front(), 20);
    EXPECT_EQ(seen.back(), 80);  // OutQuad at half: three quarters of the way from 20
    Step(Frames(0.6));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(warm.back(), 10);
}

TEST_F(ValueTweenTest, VectorSpinThroughGetterAndSetterHasNoTarget) {
    eng::Transform* coin = NewNode("coin");
    coin->SetLocalEulerAngles({0.0f, 0.0f, 37.0f});
    // The target of 1300 degrees is several turns away and is reached by plain interpolation of
    // the numbers, not by the shortest way round.
    eng::DOValue([coin] { return coin->localEulerAngles(); }, [coin](glm::vec3 v) { coin->SetLocalEulerAngles(v); },
                 glm::vec3(0.0f, 0.0f, 1300.0f), 1.95f)
        .SetEase(Ease::Linear);
    // The coin is known only to the lambdas, which the engine cannot look into. They keep using
    // the pointer, so the coin must outlive the tween.
    EXPECT_EQ(eng::Tweens::Kill(coin), 0);  // killing the coin's tweens does not reach it
    Step(Frames(1.2));
    // The expected value is about 814 degrees, the same direction as 94. Comparing by angle
    // difference makes it irrelevant whether whole turns are kept when the rotation is read back.
    EXPECT_ANGLE_NEAR(coin->localEulerAngles().z, 37.0f + (1300.0f - 37.0f) * 1.2f / 1.95f, 0.05f);
    Step(Frames(0.75));
    EXPECT_ANGLE_NEAR(coin->localEulerAngles().z, 1300.0f, 1e-3f);
}

TEST_F(ValueTweenTest, SetTargetLinksAGetterSetterTweenToAnObject) {
    eng::Transform* label = NewNode("label");
    float v = 0.0f;
    // SetTarget makes the tween findable by object: IsTweening and Kill then see it, although the
    // tween writes to a local variable and not to the label.
    eng::Tween tw = eng::DOValue([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(label);
    Step(3);
    EXPECT_TRUE(eng::Tweens::IsTweening(label));
    EXPECT_EQ(eng::Tweens::Kill(label), 1);
    EXPECT_FALSE(tw.IsActive());
}

}  // namespace
