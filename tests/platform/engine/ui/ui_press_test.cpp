// A press that lands on what a canvas takes (a button, a dialog's dimming layer, a banner) is
// the canvases' alone: it is routed to them, but the touches and buttons the game polls never
// see it, nor the moves and release that follow it. Elsewhere the game's touch area is as it was.
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

// What the game polls each frame: presses (mouse or any key), began touches, held touches.
class InputPoll : public eng::Component {
  public:
    int presses = 0;
    int touchesBegan = 0;
    int touchFrames = 0;
    int releases = 0;
    void Update() override {
        eng::Input& in = eng::GetInput();
        if (in.anyKeyDown()) ++presses;
        if (in.GetMouseButtonUp(0)) ++releases;
        if (in.touchCount() > 0) {
            ++touchFrames;
            if (in.GetTouch(0).phase == eng::TouchPhase::Began) ++touchesBegan;
        }
    }
};

class UIPressTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        poll = eng::GameObject::Create("poll")->AddComponent<InputPoll>();
        canvas = MakeCanvas();
        button = MakeButton("btn", canvas, {0, 0}, {400, 400}, &clicks);
        Step();
    }
    InputPoll* poll = nullptr;
    eng::GameObject* canvas = nullptr;
    eng::Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(UIPressTest, AMousePressOnAButtonClicksItAndIsNotTheGames) {
    Click({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(poll->presses, 0);
    EXPECT_EQ(poll->releases, 0);
    Click({100, 100});  // beside every target: the game's
    EXPECT_EQ(poll->presses, 1);
    EXPECT_EQ(poll->releases, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIPressTest, ATouchOnAButtonNeverBecomesATouchOfTheGameWhereverItMoves) {
    Down({540, 960}, 0, true);
    Move({100, 100});  // off the button, still the same press
    Up({100, 100}, 0, true);
    EXPECT_EQ(poll->touchFrames, 0);
    EXPECT_EQ(poll->touchesBegan, 0);
    // A touch that begins beside the button is the game's, even when it ends over the button.
    Down({100, 100}, 0, true);
    Move({540, 960});
    Up({540, 960}, 0, true);
    EXPECT_EQ(poll->touchesBegan, 1);
    EXPECT_GE(poll->touchFrames, 2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIPressTest, AFullScreenDimmingLayerTakesEveryPressAndAHiddenOrSeeThroughOneNone) {
    eng::GameObject* dim = MakeBox("Dim", canvas, {0, 0}, {0, 0});
    auto* rt = dim->GetComponent<eng::RectTransform>();
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    Step();
    Click({100, 100});
    Click({540, 960});
    EXPECT_EQ(poll->presses, 0) << "a dialog that is up takes every touch";
    EXPECT_EQ(clicks, 0) << "and what lies beneath it is not pressed";
    dim->GetComponent<eng::Image>()->SetRaycastTarget(false);
    Click({100, 100});
    EXPECT_EQ(poll->presses, 1) << "a picture that takes no pointer leaves the press to the game";
    dim->GetComponent<eng::Image>()->SetRaycastTarget(true);
    dim->SetActive(false);
    Step();
    Click({100, 100});
    EXPECT_EQ(poll->presses, 2) << "a hidden dialog takes nothing";
}

TEST_F(UIPressTest, AButtonShownBetweenFramesTakesTheNextPress) {
    button->gameObject()->SetActive(false);
    Step();
    button->gameObject()->SetActive(true);  // laid out only when the next frame begins
    Click({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(poll->presses, 0);
}
