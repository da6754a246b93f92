/*
 * Checks a delayed call that runs as a routine on a host component: when its action runs, what
 * ends it early, and when it is refused. The fixture's action records the frame number it ran in,
 * and the tests step whole frames of 1/60 s around the expected one. Timed delays follow the time
 * scale, while a call without a delay waits one frame whatever the scale.
 */
#include <optional>

#include "support/engine_fixture.h"
#include "util/tool_utils.h"

using namespace testing_support;
using eng::GameObject;
using tarvex::ToolUtils;

namespace {

class DelayFunctionTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reset here and not just in the member's initializer, because one test calls SetUp again
        // for each of its cases. -1 stands for "has not run", as Ran() accepts any frame number
        // from 0 up.
        ranAtFrame = -1;
        host = GameObject::Create("host")->AddComponent<Recorder>();
        Step();  // start from a settled frame
    }
    // Starts a delayed call that records the frame it ran in.
    eng::RoutineHandle Delay(std::optional<float> delay) {
        return ToolUtils::DelayFunction(
            host, [this] { ranAtFrame = eng::Time::FrameCount(); }, delay);
    }
    bool Ran() const { return ranAtFrame >= 0; }

    Recorder* host = nullptr;
    int ranAtFrame = -1;
};

}  // namespace

TEST_F(DelayFunctionTest, RunsAfterTheDelayInScaledTimeNeverInsideTheCall) {
    struct Case {
        const char* name;
        std::optional<float> delay;
        float timeScale;
        int frames;  // frames of 1/60 s after which the action has run, and not one frame sooner
    };
    // The frame counts are delay x 60 / time scale: 0.5 s takes 30 frames at normal speed, 60 at
    // half speed and 15 at double speed.
    const Case cases[] = {
        {"no delay: the next frame", std::nullopt, 1.0f, 1},
        {"no delay under time scale 0: still the next frame", std::nullopt, 0.0f, 1},
        {"0 s still passes one timed wait", 0.0f, 1.0f, 1},
        {"0.5 s", 0.5f, 1.0f, 30},
        {"0.5 s at half speed", 0.5f, 0.5f, 60},
        {"0.5 s at double speed", 0.5f, 2.0f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new host and a cleared record, so an action from the case before
        // cannot count.
        SetUp();
        eng::Time::SetTimeScale(c.timeScale);
        const int startFrame = eng::Time::FrameCount();
        const eng::RoutineHandle h = Delay(c.delay);
        EXPECT_FALSE(Ran()) << "ran inside the call";
        EXPECT_TRUE(h.IsRunning());
        // For the one-frame cases this steps zero frames, so the check after it repeats the one
        // made right after the call.
        Step(c.frames - 1);
        EXPECT_FALSE(Ran()) << "ran early";
        Step();
        ASSERT_TRUE(Ran());
        EXPECT_EQ(ranAtFrame, startFrame + c.frames);
        EXPECT_FALSE(h.IsRunning());
        eng::Time::SetTimeScale(1.0f);
    }
}

TEST_F(DelayFunctionTest, ATimedDelayDoesNotElapseWhileTheTimeScaleIsZero) {
    eng::Time::SetTimeScale(0.0f);
    Delay(0.5f);
    // 180 frames at scale 0 add nothing to the wait, so the full 30 frames are still needed
    // afterwards: 29 are too few and one more completes it.
    Step(180);
    EXPECT_FALSE(Ran());
    eng::Time::SetTimeScale(1.0f);
    Step(29);
    EXPECT_FALSE(Ran());
    Step();
    EXPECT_TRUE(Ran());
}

TEST_F(DelayFunctionTest, DeactivatingOrDestroyingTheHostEndsItWithoutTheAction) {
    const eng::RoutineHandle h = Delay(0.2f);
    // 0.2 s is 12 frames, so after 5 the routine is still waiting. Activating the host again does
    // not resume it, even over the next 60 frames.
    Step(5);
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->gameObject()->SetActive(true);
    Step(60);
    EXPECT_FALSE(Ran());

    // The reactivated host can take a new delay, and the handle can still be asked after the host
    // is destroyed.
    const eng::RoutineHandle h2 = Delay(0.2f);
    Step(5);
    eng::Destroy(host->gameObject());
    Step(60);
    EXPECT_FALSE(Ran());
    EXPECT_FALSE(h2.IsRunning());
}

TEST_F(DelayFunctionTest, TheReturnedHandleStopsTheRoutine) {
    const eng::RoutineHandle h = Delay(0.1f);
    host->StopCoroutine(h);
    Step(30);
    EXPECT_FALSE(Ran());
}

TEST_F(DelayFunctionTest, AnEmptyActionJustEndsTheRoutine) {
    const eng::RoutineHandle h = ToolUtils::DelayFunction(host, nullptr, 0.1f);
    EXPECT_TRUE(h.IsRunning());
    // 0.1 s is 6 frames: the wait runs its full length even with nothing to call at the end.
    Step(6);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(DelayFunctionTest, AMissingOrInactiveHostStartsNothingAndSaysSo) {
    std::vector<std::string> errors;
    const int sub = eng::Debug::Logger().Subscribe([&](eng::LogLevel level, const std::string& text) {
        if (level == eng::LogLevel::Error) errors.push_back(text);
    });
    bool ran = false;
    auto* sleeper = GameObject::Create("sleeper")->AddComponent<Recorder>();
    sleeper->gameObject()->SetActive(false);
    const eng::RoutineHandle a = ToolUtils::DelayFunction(nullptr, [&] { ran = true; });
    const eng::RoutineHandle b = ToolUtils::DelayFunction(
        sleeper, [&] { ran = true; }, 0.0f);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    // Waking the host later must not start the call that was refused while it slept.
    sleeper->gameObject()->SetActive(true);
    Step(10);
    EXPECT_FALSE(ran);
    EXPECT_EQ(errors.size(), 2u);
    // The callback writes to a local vector, so it is removed before that vector goes out of
    // scope.
    eng::Debug::Logger().Unsubscribe(sub);
}
