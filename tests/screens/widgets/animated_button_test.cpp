// AnimatedButton through real pointer input: press and pop scale animations, the Click
// sound at once, the listeners a fixed 0.1 s of game time later, primary clicks only.
#include "screens/widgets/animated_button.h"

#include "feedback/audio_fixture.h"
#include "support/ui_fixture.h"

using namespace ui_testing;
using namespace feedback_testing;
using tarvex::AnimatedButton;

namespace {

// Drives one button with pointer input, then reads back its x scale, the recorded sounds and a
// click counter. Build() makes the scene and registers a listener that bumps clicks and notes the
// frame number, so that tests can measure the delay in frames. Build() does not reset those two
// members: a test that builds again in a loop calls Make() first and clears the ones it reads.
// Scale() and ScaleTrace() read the button of the latest Build(), and ExpectPop() judges the
// collected trace.
class AnimatedButtonTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        Build();
    }
    // A canvas with one animated button in the middle of the screen and an audio controller.
    void Build() {
        MakeAudioController();
        eng::GameObject* canvas = MakeCanvas();
        eng::GameObject* go = MakeBox("btnPlay", canvas, {0, 0}, {300, 150});
        button = go->AddComponent<AnimatedButton>();
        button->onClick().AddListener([this] {
            ++clicks;
            clickFrames.push_back(engine().time().frameCount);
        });
        Step();
        centre = Centre(go);
    }
    float Scale() const { return button->transform()->localScale().x; }
    // The button's x scale after each of `frames` frames.
    std::vector<float> ScaleTrace(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(Scale());
        }
        return out;
    }
    // Checks that a trace holds the pop: up to maxSize, down to minSize, back to 1, in that order.
    static void ExpectPop(const std::vector<float>& trace, float maxSize, float minSize) {
        // An empty trace would make max_element return end(), which must not be read. The ASSERT
        // only leaves this helper; the calling test carries on.
        ASSERT_FALSE(trace.empty());
        const auto peak = std::max_element(trace.begin(), trace.end());
        EXPECT_NEAR(*peak, maxSize, 1e-4f);
        // The search starts at the peak because a trace taken after a release begins near 0.9,
        // which would otherwise pass for the dip.
        const auto dip = std::min_element(peak, trace.end());
        EXPECT_NEAR(*dip, minSize, 1e-4f);
        EXPECT_FLOAT_EQ(trace.back(), 1.0f);
        EXPECT_LT(peak - trace.begin(), dip - trace.begin());
    }

    AnimatedButton* button = nullptr;
    glm::vec2 centre{0.0f};
    int clicks = 0;
    std::vector<uint64_t> clickFrames;
};

}  // namespace

TEST_F(AnimatedButtonTest, PressScalesDownAndReleasePopsUpDownAndBackInDurationSteps) {
    Down(centre);
    harness->RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(0.9f)) << "uniform";
    Up(centre);
    const std::vector<float> trace = ScaleTrace(30);
    ExpectPop(trace, 1.1f, 0.9f);
    // Three linear steps of 0.1 s: the peak about 6 frames in, rest after about 18.
    const long peakAt = std::max_element(trace.begin(), trace.end()) - trace.begin();
    // Index 5 is the sixth frame after the release, 6/60 s = 0.1 s; the tolerance admits indices 4
    // to 6.
    EXPECT_NEAR(static_cast<double>(peakAt), 5.0, 1.0);
    EXPECT_FLOAT_EQ(trace[19], 1.0f);
    EXPECT_LT(trace[15], 1.0f) << "still on its way back at 16 frames";
}

TEST_F(AnimatedButtonTest, OnlyAnInteractableButtonPlaysTheClickSoundAndRunsItsListeners) {
    for (const bool interactable : {true, false}) {
        SCOPED_TRACE(interactable ? "interactable" : "not interactable");
        Make();
        clicks = 0;
        Build();
        button->interactable = interactable;
        Down(centre);
        harness->RunSeconds(0.2);
        EXPECT_FLOAT_EQ(Scale(), 0.9f) << "the press animation plays either way";
        Up(centre);
        ExpectPop(ScaleTrace(30), 1.1f, 0.9f);
        harness->RunSeconds(1.0);
        EXPECT_EQ(OneShotsOf("Click"), interactable ? 1 : 0);
        EXPECT_EQ(clicks, interactable ? 1 : 0);
    }
}

TEST_F(AnimatedButtonTest, ListenersRunATenthOfASecondOfGameTimeAfterTheClickWhateverTheDuration) {
    struct Case {
        float duration;
        float timeScale;
        int frames;  // frames of 1/60 s from the click to the listeners
    };
    // At time scale 1 a frame adds 1/60 s of game time, so 0.1 s takes 6 frames; at 0.5 it adds
    // 1/120 s, which makes 12. The durations 0.02 and 0.5 lie on either side of 0.1 and must still
    // give 6.
    const Case cases[] = {{0.1f, 1.0f, 6}, {0.02f, 1.0f, 6}, {0.5f, 1.0f, 6}, {0.1f, 0.5f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " time scale " << c.timeScale);
        Make();
        clicks = 0;
        clickFrames.clear();
        Build();
        button->duration = c.duration;
        eng::Time::SetTimeScale(c.timeScale);
        Click(centre);
        const uint64_t clickFrame = engine().time().frameCount;
        const auto shots = Recording().Find("oneshot");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip, "Click");
        EXPECT_EQ(shots[0].frame, clickFrame) << "the sound plays at once";
        EXPECT_EQ(clicks, 0) << "never inside the click";
        // Forty frames cover the longest case, 12, and leave 28 more in which a second run would
        // show up in clickFrames.
        Step(40);
        ASSERT_EQ(clickFrames.size(), 1u);
        EXPECT_EQ(clickFrames[0] - clickFrame, static_cast<uint64_t>(c.frames));
    }
}

TEST_F(AnimatedButtonTest, OnlyPrimaryClicksCount) {
    struct Case {
        const char* what;
        int button;
        bool touch;
        bool counts;
    };
    const Case cases[] = {{"left mouse", 0, false, true},
                          {"right mouse", 1, false, false},
                          {"middle mouse", 2, false, false},
                          {"touch", 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        clicks = 0;
        Build();
        Click(centre, c.button, c.touch);
        harness->RunSeconds(0.5);
        EXPECT_EQ(clicks, c.counts ? 1 : 0);
        EXPECT_EQ(OneShotsOf("Click"), c.counts ? 1 : 0);
    }
}

// Two of the delay's 6 frames pass before the button is hidden. It is shown again for half a
// second because a delay that hiding had merely paused would then finish and raise clicks. The
// sound count is still 1, as it played at the click itself.
TEST_F(AnimatedButtonTest, AButtonHiddenBeforeItsListenersRunNeverRunsThem) {
    Click(centre);
    Step(2);
    button->gameObject()->SetActive(false);
    harness->RunSeconds(0.5);
    button->gameObject()->SetActive(true);
    harness->RunSeconds(0.5);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(OneShotsOf("Click"), 1);
}

TEST_F(AnimatedButtonTest, DisablingSnapsTheScaleBackToOneAndItStaysThere) {
    // While pressed (mid press tween), and in the middle of the pop.
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "during the pop" : "while pressed");
        Make();
        Build();
        Down(centre);
        if (released) {
            harness->RunSeconds(0.2);
            Up(centre);
        }
        // The pop's first leg goes linearly from 0.9 to 1.1 in about 6 frames, so near frame 3 it
        // passes through 1.0 and would look at rest. After 4 frames it is about 0.9 + 0.2 * 4 / 6
        // = 1.03, which clears the 0.01 margin below.
        Step(released ? 4 : 3);
        ASSERT_GT(std::abs(Scale() - 1.0f), 0.01f);
        button->gameObject()->SetActive(false);
        // No frame runs between hiding and this check, so the reset has to happen inside
        // SetActive(false), and exactly, not within a tolerance.
        EXPECT_EQ(button->transform()->localScale(), glm::vec3(1.0f));
        const std::vector<float> hidden = ScaleTrace(30);
        EXPECT_EQ(*std::min_element(hidden.begin(), hidden.end()), 1.0f);
        EXPECT_EQ(*std::max_element(hidden.begin(), hidden.end()), 1.0f);
        button->gameObject()->SetActive(true);
        const std::vector<float> shown = ScaleTrace(30);
        EXPECT_EQ(*std::min_element(shown.begin(), shown.end()), 1.0f);
        EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 1.0f);
    }
}

TEST_F(AnimatedButtonTest, PopupAtStartPlaysThePopOnTheFirstFrameOnly) {
    eng::GameObject* canvas = MakeCanvas("Canvas2");
    eng::GameObject* go = MakeBox("btnStart", canvas, {0, 400}, {300, 150});
    // Hidden while it is set up, so that the popup flag and the sizes are in place before the
    // component's first frame.
    go->SetActive(false);
    auto* b = go->AddComponent<AnimatedButton>();
    b->isPopupAtStart = true;
    b->maxSize = 1.3f;
    b->minSize = 0.7f;
    go->SetActive(true);
    std::vector<float> trace;
    for (int i = 0; i < 30; ++i) {
        Step();
        trace.push_back(go->transform()->localScale().x);
    }
    ExpectPop(trace, 1.3f, 0.7f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the other button did not pop";
    // Showing it again is not a first frame.
    go->SetActive(false);
    go->SetActive(true);
    // Five frames into a pop the scale would be well off 1, so a scale at rest here shows that
    // none was started.
    Step(5);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
}

TEST_F(AnimatedButtonTest, APressOrASecondReleaseDuringThePopTakesOverFromIt) {
    Click(centre);
    Step(4);
    Down(centre);
    // Half a second outlasts the whole 0.3 s pop, so a leftover tween would have had time to move
    // the scale off 0.9.
    harness->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(), 0.9f) << "the press holds; the old pop no longer pulls at the scale";
    Up(centre);
    // Eight frames is past the peak at about 6, so the second press and release arrive while the
    // scale is on its way down.
    Step(8);
    Down(centre);
    Up(centre);
    ExpectPop(ScaleTrace(30), 1.1f, 0.9f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}
