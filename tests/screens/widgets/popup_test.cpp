// Popup: the open and close protocol of dialogs, with and without a dimming background and
// a close animation; its waits and fades count real time.
#include "screens/widgets/popup.h"

#include "feedback/audio_fixture.h"
#include "platform/tween.h"
#include "support/ui_fixture.h"

using namespace ui_testing;
using namespace feedback_testing;
using tarvex::Popup;

namespace {

// Checks how a dialog opens and closes by enabling its root object and calling _Close(), then
// stepping frames and reading the background's alpha, the animator state, the recorded sounds and
// the close callback. MakePopup() builds the dialog hidden; Show() then enables it, which starts
// the opening. A close callback has to be set after Show(), because opening clears it. Tests that
// loop over cases call SetUp() again themselves, which makes a new canvas for the next popup. The
// alpha here is the one the background is given, and the fades run up to it and down from it.
constexpr float kAuthoredAlpha = 0.6f;

class PopupTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        MakeAudioController();
        canvas = MakeCanvas();
    }

    // A hidden dialog root carrying the popup (and its animator), with an optional dimming
    // background under it. Shown with Show().
    Popup* MakePopup(bool withBg, bool withCloseAnimation) {
        root = eng::CreateUIObject("DialogSettings", canvas->transform());
        // Hidden before the popup is added, so that the fields set below are in place when Show()
        // opens it.
        root->SetActive(false);
        auto* popup = root->AddComponent<Popup>();
        popup->objectWillDisable = root;
        popup->isHasCloseAnimation = withCloseAnimation;
        if (withBg) {
            bg = MakeBox("imgBg", root, {0, 0}, {1080, 1920})->GetComponent<eng::Image>();
            bg->SetColor({0.0f, 0.0f, 0.0f, kAuthoredAlpha});
            popup->imgBg = bg;
        }
        animator = root->AddComponent<eng::Animator>();
        animator->controller = eng::AnimatorController::Parse(
            eng::ViewOf(
                nlohmann::json::parse(R"({"default": "Open", "states": [{"name": "Open"}, {"name": "Close"}]})")),
            "popup test");
        return popup;
    }
    void Show() { root->SetActive(true); }
    // Reads through bg, so it needs a popup made with withBg true; MakePopup() does not assign bg
    // otherwise.
    float Alpha() const { return bg->color().a; }

    eng::GameObject* canvas = nullptr;
    eng::GameObject* root = nullptr;
    eng::Image* bg = nullptr;
    eng::Animator* animator = nullptr;
};

}  // namespace

TEST_F(PopupTest, OpeningPlaysItsSoundAndFadesTheBackgroundInOnRealTime) {
    // At time scale 0 game time stands still, so the fade can only get through its 0.55 s if it
    // counts real time.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        SetUp();
        Popup* popup = MakePopup(true, true);
        eng::Time::SetTimeScale(timeScale);
        Show();
        EXPECT_FLOAT_EQ(popup->alphaMax, kAuthoredAlpha) << "the authored alpha becomes the full alpha";
        EXPECT_EQ(OneShots(), std::vector<std::string>{"PopupOpen"});
        EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the fade starts from transparent";
        harness->RunSeconds(0.275);
        // Out-quadratic at half the 0.55 s: three quarters of the way.
        EXPECT_NEAR(Alpha(), 0.75f * kAuthoredAlpha, 0.01f);
        harness->RunSeconds(0.275);
        EXPECT_FLOAT_EQ(Alpha(), kAuthoredAlpha);
        EXPECT_TRUE(root->activeSelf());
    }
}

TEST_F(PopupTest, APopupWithoutABackgroundOpensWithItsSoundAndNoFade) {
    Popup* popup = MakePopup(false, true);
    Show();
    EXPECT_FLOAT_EQ(popup->alphaMax, 0.2f);
    EXPECT_EQ(OneShots(), std::vector<std::string>{"PopupOpen"});
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0) << "nothing to fade";
}

TEST_F(PopupTest, ClosingWithTheAnimationRunsTheCloseActionJustBeforeHidingHalfASecondOfRealTimeLater) {
    struct Case {
        bool withBg;
        float timeScale;
    };
    const Case cases[] = {{true, 1.0f}, {true, 0.0f}, {false, 1.0f}, {false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.withBg ? "with" : "without") << " background, time scale "
                                        << c.timeScale);
        SetUp();
        Popup* popup = MakePopup(c.withBg, true);
        Show();
        // Lets the 0.55 s opening fade finish, so that the one tween counted after _Close() is the
        // fade out.
        harness->RunSeconds(1.0);
        eng::Time::SetTimeScale(c.timeScale);
        int closed = 0;
        bool activeInAction = false;
        double actionAt = 0.0;
        popup->SetCallbackCompleteClosePopup([&] {
            ++closed;
            activeInAction = root->activeSelf();
            actionAt = harness->realtime();
        });
        const double start = harness->realtime();
        popup->_Close();
        EXPECT_EQ(animator->currentStateName(), "Close");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(OneShots(), (std::vector<std::string>{"PopupOpen", "PopupClose"}));
        if (c.withBg) {
            EXPECT_FLOAT_EQ(Alpha(), kAuthoredAlpha) << "the fade out starts from the full alpha";
            EXPECT_EQ(eng::Tweens::ActiveCount(), 1);
        } else {
            EXPECT_EQ(eng::Tweens::ActiveCount(), 0) << "nothing to fade";
        }

        // 29 frames are 29/60 = 0.483 s, just short of the half second; the single Step() further
        // down is frame 30 and reaches 0.5 s.
        Step(29);
        EXPECT_TRUE(root->activeSelf()) << "open for the first 0.5 s";
        EXPECT_EQ(closed, 0);
        if (c.withBg) {
            EXPECT_LT(Alpha(), kAuthoredAlpha);
            EXPECT_GT(Alpha(), 0.0f);
        }
        Step();
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(activeInAction) << "the action runs before the dialog is hidden";
        EXPECT_NEAR(actionAt - start, 0.5, 1e-6);
        EXPECT_FALSE(root->activeSelf());
        // Another second gives a repeated close action time to show up in the count.
        harness->RunSeconds(1.0);
        EXPECT_EQ(closed, 1);
        if (c.withBg) {
            EXPECT_FLOAT_EQ(Alpha(), 0.0f);
        }
    }
}

TEST_F(PopupTest, ClosingWithoutTheAnimationHidesAtOnceWithNoSoundFadeOrCloseAction) {
    for (const bool withBg : {true, false}) {
        SCOPED_TRACE(withBg ? "with background" : "without background");
        SetUp();
        Popup* popup = MakePopup(withBg, false);
        Show();
        // The opening fade has to be over by now, or the tween count below would include it and
        // say nothing about closing.
        harness->RunSeconds(1.0);
        int closed = 0;
        popup->SetCallbackCompleteClosePopup([&] { ++closed; });
        popup->_Close();
        EXPECT_FALSE(root->activeSelf());
        EXPECT_EQ(eng::Tweens::ActiveCount(), 0) << "no fade";
        if (withBg) {
            EXPECT_FLOAT_EQ(Alpha(), kAuthoredAlpha);
        }
        // Twice the 0.5 s wait of an animated close, so a late callback or sound would have shown
        // by then.
        harness->RunSeconds(1.0);
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(OneShots(), std::vector<std::string>{"PopupOpen"}) << "no close sound";
    }
}

TEST_F(PopupTest, ShowingThePopupClearsACloseActionSetBefore) {
    Popup* popup = MakePopup(true, true);
    int early = 0, late = 0;
    // Set before Show(), so opening drops it; the close that follows still hides the dialog but
    // does not run this action.
    popup->SetCallbackCompleteClosePopup([&] { ++early; });
    Show();
    popup->_Close();
    harness->RunSeconds(1.0);
    EXPECT_EQ(early, 0);
    EXPECT_FALSE(root->activeSelf());

    Show();
    EXPECT_EQ(animator->currentStateName(), "Open") << "shown again, the animator starts over";
    popup->SetCallbackCompleteClosePopup([&] { ++late; });
    popup->_Close();
    harness->RunSeconds(1.0);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 0);
}

// With hasSound false the dialog still opens and closes through to the hidden root, so the empty
// list at the end covers both PopupOpen and PopupClose.
TEST_F(PopupTest, APopupWithoutSoundStaysQuiet) {
    Popup* popup = MakePopup(true, true);
    popup->hasSound = false;
    Show();
    popup->_Close();
    harness->RunSeconds(1.0);
    EXPECT_TRUE(OneShots().empty());
    EXPECT_FALSE(root->activeSelf());
}
