// Touch input: raw touches, keys and mouse buttons become at most one touch-down or
// touch-up event a frame; on a touchscreen the half of the screen gives the direction.
#include "core/input_manager.h"

#include <gtest/gtest.h>

#include "app/component_table.h"
#include "support/engine_fixture.h"

using namespace tarvex;

namespace {

// What the events delivered, in order: "down:none", "down:left", "down:right", "up".
std::vector<std::string>& Events() {
    // A function-local static is built on first use and reached without captures, so the plain
    // lambdas subscribed in Make() can append to it. It outlives each test, hence the clears in
    // Make() and Frame().
    static std::vector<std::string> e;
    return e;
}

// The switch has no default; "?" comes back only for a value outside the three directions, and no
// expected list contains it.
const char* Name(TouchDirection d) {
    switch (d) {
        case TouchDirection::none:
            return "down:none";
        case TouchDirection::left:
            return "down:left";
        case TouchDirection::right:
            return "down:right";
    }
    return "?";
}

// Tests call Make() themselves before anything else, since the accessors below dereference the
// harness that it creates.
class InputTest : public ::testing::Test {
  protected:
    // The touchscreen flag has to be in the options before the harness is built, and it differs
    // from test to test, so this is a call with an argument and not a SetUp().
    void Make(bool touchscreen) {
        eng::HarnessOptions o;
        o.touchscreen = touchscreen;
        o.registerComponents = RegisterGameComponents;
        harness = std::make_unique<eng::Harness>(o);
        eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
        // Handlers left by runners of earlier engines in this process are dropped.
        InputManager::OnTouchedDown.Clear();
        InputManager::OnTouchedUp.Clear();
        Events().clear();
        // The recorders are added after the Clear() calls, which would otherwise drop them too.
        // The returned ids are kept for TearDown().
        down = InputManager::OnTouchedDown.Subscribe([](TouchDirection d) { Events().push_back(Name(d)); });
        up = InputManager::OnTouchedUp.Subscribe([] { Events().push_back("up"); });
        // One frame runs with the new component before a test queues input. Anything raised here
        // is discarded by the clear at the start of Frame().
        harness->Step();
    }
    void TearDown() override {
        // The two events are static and outlive the harness, so the recorders are taken off by
        // hand. After WithNoSubscriberNothingHappens this runs with ids that are already
        // unsubscribed.
        InputManager::OnTouchedDown.Unsubscribe(down);
        InputManager::OnTouchedUp.Unsubscribe(up);
        harness.reset();
    }
    // Runs one frame and returns the events it raised.
    std::vector<std::string> Frame() {
        // Clearing first limits the result to this one step. The list is returned by value, so a
        // later Frame() does not change what a test has kept.
        Events().clear();
        harness->Step();
        return Events();
    }
    eng::Input& input() { return harness->engine().input(); }
    eng::HeadlessBackend& backend() { return harness->backend(); }
    eng::Engine& engine() { return harness->engine(); }

    std::unique_ptr<eng::Harness> harness;
    int down = 0, up = 0;
};

}  // namespace

using Events_ = std::vector<std::string>;

TEST_F(InputTest, AMouseClickIsATouchDownWithNoDirection) {
    Make(false);
    backend().Press(engine(), {100.0f, 100.0f});
    EXPECT_EQ(Frame(), Events_{"down:none"});
    EXPECT_EQ(Frame(), Events_{}) << "holding the button raises nothing more";
    backend().Release(engine(), {100.0f, 100.0f});
    EXPECT_EQ(Frame(), Events_{}) << "releasing a mouse button is no touch-up";
}

namespace {

// One key with the event its press must raise; upOnRelease is true where letting go must also
// raise "up".
struct KeyCase {
    const char* key;
    const char* onPress;
    bool upOnRelease;
};

class DesktopKeyTable : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(DesktopKeyTable, HoldingAKeyRaisesOneDownAndItsRelease) {
    Make(false);
    input().QueueKey(GetParam().key, true);
    EXPECT_EQ(Frame(), Events_{GetParam().onPress});
    // Ten frames without new key input show that a press counts once and is not repeated while the
    // key stays down.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), Events_{}) << "held, frame " << i;
    input().QueueKey(GetParam().key, false);
    EXPECT_EQ(Frame(), GetParam().upOnRelease ? Events_{"up"} : Events_{});
    EXPECT_EQ(Frame(), Events_{});
}

// The key doubles as the test name suffix, so it must be unique and made of letters or digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, DesktopKeyTable,
                         ::testing::Values(KeyCase{"left", "down:left", true}, KeyCase{"right", "down:right", true},
                                           KeyCase{"space", "down:none", false}, KeyCase{"a", "down:none", false}),
                         [](const auto& testCase) { return std::string(testCase.param.key); });

TEST_F(InputTest, TheFirstMatchingKeyRuleWinsInAFrame) {
    Make(false);
    // "right" is queued before "left", yet "down:left" is expected: the order of the rules
    // decides, not the order of arrival. The mouse press in the same frame adds no "down:none".
    input().QueueKey("right", true);
    input().QueueKey("left", true);
    backend().Press(engine(), {10.0f, 10.0f});
    EXPECT_EQ(Frame(), Events_{"down:left"});
    // A release of one arrow while the other is pressed: the press wins.
    input().QueueKey("left", false);
    // Both arrows are let go in the same frame, and the two releases together give a single "up".
    input().QueueKey("right", false);
    EXPECT_EQ(Frame(), Events_{"up"});
}

namespace {

struct TouchCase {
    float x;
    const char* direction;
};

class TouchSideTable : public InputTest, public ::testing::WithParamInterface<TouchCase> {};

}  // namespace

TEST_P(TouchSideTable, TheHalfOfTheScreenGivesTheDirection) {
    Make(true);
    const float width = static_cast<float>(backend().ScreenSize().x);
    // The x values in the table are written for a screen 1080 wide, whose middle is 540; another
    // width would make the cases meaningless, so the test stops here.
    ASSERT_EQ(width, 1080.0f);
    const glm::vec2 at{GetParam().x, 500.0f};
    backend().Press(engine(), at);
    EXPECT_EQ(Frame(), Events_{GetParam().direction});
    EXPECT_EQ(Frame(), Events_{}) << "a held finger raises nothing";
    backend().Release(engine(), at);
    EXPECT_EQ(Frame(), Events_{"up"});
    EXPECT_EQ(Frame(), Events_{});
}

// The middle belongs to the right half: 540.0 gives right while 539.9 gives left. The other two
// cases sit at the screen's edges.
INSTANTIATE_TEST_SUITE_P(Table, TouchSideTable,
                         ::testing::Values(TouchCase{540.0f, "down:right"}, TouchCase{539.9f, "down:left"},
                                           TouchCase{0.0f, "down:left"}, TouchCase{1079.0f, "down:right"}));

TEST_F(InputTest, OnATouchscreenOnlyTheFirstFingerCounts) {
    Make(true);
    input().QueueTouch(0, eng::PointerEvent::Down, {100.0f, 100.0f});
    EXPECT_EQ(Frame(), Events_{"down:left"});
    // x = 900 lies in the right half, so this finger would show up as "down:right" if it were
    // read. Finger 0 is still down.
    input().QueueTouch(1, eng::PointerEvent::Down, {900.0f, 100.0f});
    EXPECT_EQ(Frame(), Events_{}) << "a second finger landing is not looked at";
    input().QueueTouch(0, eng::PointerEvent::Move, {150.0f, 120.0f});
    EXPECT_EQ(Frame(), Events_{}) << "moving raises nothing";
    // Keys do not stand in for touches on a phone.
    input().QueueKey("left", true);
    EXPECT_EQ(Frame(), Events_{});
    input().QueueKey("left", false);
    EXPECT_EQ(Frame(), Events_{});
}

TEST_F(InputTest, ATouchBeginningAndEndingInOneFrameRaisesAtMostOneEvent) {
    Make(true);
    backend().Press(engine(), {800.0f, 100.0f});
    backend().Release(engine(), {800.0f, 100.0f});
    // Press and release are both queued before the step. The test leaves open which of the two is
    // reported, and only rules out both in one frame.
    const Events_ e = Frame();
    EXPECT_LE(e.size(), 1u);
    // This result is ignored on purpose: the other half of the tap may still be reported one frame
    // late. The frame after it must be quiet.
    Frame();
    EXPECT_EQ(Frame(), Events_{});
}

TEST_F(InputTest, WithNoSubscriberNothingHappens) {
    Make(false);
    InputManager::OnTouchedDown.Unsubscribe(down);
    InputManager::OnTouchedUp.Unsubscribe(up);
    EXPECT_TRUE(InputManager::OnTouchedDown.empty());
    // With the recorders gone the list stays empty in any case; the point is that a press and a
    // release run through with no handler to call.
    input().QueueKey("left", true);
    EXPECT_EQ(Frame(), Events_{});
    input().QueueKey("left", false);
    EXPECT_EQ(Frame(), Events_{});
}
