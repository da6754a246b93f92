// Tweens set to complete on a kill: every way of stopping them without completing (the
// handle's Kill, kill by target, kill all) ends them at their end value with their completion
// run once, in the order they were started, while the others stop where they are; a
// destroyed target still ends them silently.
#include "platform/engine/tween/tween_support.h"

using namespace testing_support;
using namespace tween_test;
using eng::Ease;
using eng::Tweens;

namespace {

using CompleteOnKillTest = EngineTest;

enum class Stop { Handle, Target, All };

class CompleteOnKillStops : public EngineTest, public ::testing::WithParamInterface<Stop> {};

}  // namespace

TEST_P(CompleteOnKillStops, EndsAtTheEndValueAndCompletesOnceWhileAPlainTweenStopsWhereItIs) {
    eng::Transform* t = NewNode("transition");
    eng::Transform* plain = NewNode("plain");
    int completions = 0, plainCompletions = 0;
    eng::Tween tw =
        eng::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetCompleteOnKill().OnComplete([&] { ++completions; });
    eng::DOLocalMoveX(plain, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++plainCompletions; });
    Step(Frames(0.1));
    ASSERT_NEAR(t->localPosition().x, 0.2f, 1e-5f);
    switch (GetParam()) {
        case Stop::Handle:
            tw.Kill();
            break;
        case Stop::Target:
            EXPECT_EQ(Tweens::Kill(t), 1);
            break;
        case Stop::All:
            EXPECT_EQ(Tweens::KillAll(false), 2);
            break;
    }
    EXPECT_EQ(t->localPosition().x, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
    Step(Frames(1.0));
    EXPECT_EQ(completions, 1) << "the completion runs once";
    EXPECT_EQ(t->localPosition().x, 1.0f);
    if (GetParam() == Stop::All) {
        EXPECT_NEAR(plain->localPosition().x, 0.2f, 1e-5f) << "a plain tween stops where it is";
        EXPECT_EQ(plainCompletions, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, CompleteOnKillStops, ::testing::Values(Stop::Handle, Stop::Target, Stop::All),
                         [](const auto& testCase) {
                             switch (testCase.param) {
                                 case Stop::Handle:
                                     return std::string("Handle");
                                 case Stop::Target:
                                     return std::string("Target");
                                 case Stop::All:
                                     break;
                             }
                             return std::string("All");
                         });

TEST_F(CompleteOnKillTest, ATransitionNotYetAdvancedStillEndsAtItsEnd) {
    eng::Transform* t = NewNode();
    t->SetLocalPosition({0.3f, 0.0f, 0.0f});
    int completions = 0;
    eng::DOLocalMoveX(t, -2.0f, 0.5f).SetCompleteOnKill().OnComplete([&] { ++completions; });
    Tweens::KillAll(false);
    EXPECT_EQ(t->localPosition().x, -2.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(CompleteOnKillTest, CompletionsThatKillTweensThemselvesLeaveKillAllWhole) {
    // A completion that hides a screen stops the tweens of its buttons: kill all still ends
    // every tween it found, in the order they were started.
    std::vector<eng::Transform*> nodes;
    for (int i = 0; i < 6; ++i) nodes.push_back(NewNode());
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        eng::Tween tw = eng::DOLocalMoveY(nodes[i], 1.0f, 0.5f).OnComplete([&order, i] { order.push_back(i); });
        if (i % 2 == 0)
            tw.SetCompleteOnKill().OnComplete([&order, &nodes, i] {
                order.push_back(i);
                Tweens::Kill(nodes[i + 1]);
            });
    }
    Step(3);
    EXPECT_EQ(Tweens::KillAll(false), 3) << "the three the completions ended are not counted again";
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));
    for (int i = 0; i < 6; i += 2) EXPECT_EQ(nodes[i]->localPosition().y, 1.0f);
    for (int i = 1; i < 6; i += 2) EXPECT_LT(nodes[i]->localPosition().y, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(CompleteOnKillTest, ADestroyedTargetStillEndsItSilently) {
    eng::Transform* t = NewNode();
    int completions = 0;
    eng::Tween tw = eng::DOLocalMoveX(t, 1.0f, 0.5f).SetCompleteOnKill().OnComplete([&] { ++completions; });
    Step(2);
    eng::Destroy(t->gameObject());
    Step(2);
    EXPECT_FALSE(tw.IsActive());
    Tweens::KillAll(false);
    EXPECT_EQ(completions, 0);
}
