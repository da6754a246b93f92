// Pointer events reach the topmost target under the pointer, and only clicks that a player
// would call clicks run a button's listeners.
#include "support/ui_fixture.h"

using namespace ui_testing;

namespace {

// Records the pointer events its object receives.
class PointerLog : public eng::Component,
                   public eng::PointerDownHandler,
                   public eng::PointerUpHandler,
                   public eng::PointerClickHandler {
  public:
    std::vector<std::string> events;
    std::vector<eng::PointerButton> buttons;
    void OnPointerDown(const eng::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(const eng::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(const eng::PointerEventData& e) override { Add("click", e); }

  private:
    void Add(const char* what, const eng::PointerEventData& e) {
        events.push_back(what);
        buttons.push_back(e.button);
    }
};

class PointerRoutingTest : public UITest {};

}  // namespace

TEST_F(PointerRoutingTest, TheLaterSiblingOnTopTakesTheClick) {
    eng::GameObject* canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton("below", canvas, {0, 0}, {400, 400}, &below);
    eng::Button* top = MakeButton("above", canvas, {100, 0}, {400, 400}, &above);
    Click({540 + 150, 960});  // inside both
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Click({540 - 150, 960});  // only the lower one
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
    // An inactive object is not there for the pointer.
    top->gameObject()->SetActive(false);
    Click({540 + 150, 960});
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 1);
}

TEST_F(PointerRoutingTest, AGroupThatDoesNotBlockLetsThePointerThroughAndAnInertGroupSwallowsIt) {
    eng::GameObject* canvas = MakeCanvas();
    int below = 0, inside = 0;
    MakeButton("below", canvas, {0, 0}, {400, 400}, &below);
    eng::GameObject* panel = MakeBox("panel", canvas, {0, 0}, {800, 800});
    MakeButton("inside", panel, {0, 0}, {200, 200}, &inside);
    auto* group = panel->AddComponent<eng::CanvasGroup>();

    Click({540, 960});
    EXPECT_EQ(inside, 1);

    // A faded-out overlay that does not block: the button below it gets the click.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    Click({540, 960});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(inside, 1);

    // Blocking but not interactable: the panel takes the pointer and nothing reacts.
    group->SetAlpha(1.0f);
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Click({540, 960});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(inside, 1);
    EXPECT_FALSE(panel->transform()->GetComponentInChildren<eng::Button>()->IsInteractable());
}

TEST_F(PointerRoutingTest, ANonInteractableButtonIgnoresClicksButStillCoversWhatIsBelow) {
    eng::GameObject* canvas = MakeCanvas();
    int below = 0, clicks = 0;
    MakeButton("below", canvas, {0, 0}, {400, 400}, &below);
    eng::Button* b = MakeButton("btn", canvas, {0, 0}, {200, 200}, &clicks);
    b->SetInteractable(false);
    Click({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 0);
    b->SetInteractable(true);
    Click({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, AClickNeedsDownAndUpOnTheSameTarget) {
    eng::GameObject* canvas = MakeCanvas();
    int a = 0, b = 0;
    eng::Button* ba = MakeButton("a", canvas, {-300, 0}, {200, 200}, &a);
    MakeButton("b", canvas, {300, 0}, {200, 200}, &b);
    auto* log = ba->gameObject()->AddComponent<PointerLog>();
    Down({540 - 300, 960});
    Up({540 + 300, 960});  // released over the other button
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // The pressed object still hears the release, wherever it happens.
    EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
    // Down and up in different frames on the same button is a click.
    Down({540 - 300, 960});
    Step(5);
    Up({540 - 300 + 40, 960 + 40});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(log->events.back(), "click");
    // Down on empty space, up on the button: no click.
    Down({540, 300});
    Up({540 - 300, 960});
    EXPECT_EQ(a, 1);
}

TEST_F(PointerRoutingTest, OnlyThePrimaryButtonOrATouchClicksAButton) {
    eng::GameObject* canvas = MakeCanvas();
    int clicks = 0;
    eng::Button* b = MakeButton("btn", canvas, {0, 0}, {200, 200}, &clicks);
    auto* log = b->gameObject()->AddComponent<PointerLog>();
    struct Case {
        int button;
        bool touch;
        int clicksAfter;
        eng::PointerButton seen;
    };
    const Case cases[] = {
        {1, false, 0, eng::PointerButton::Right},
        {2, false, 0, eng::PointerButton::Middle},
        {0, false, 1, eng::PointerButton::Left},
        {0, true, 2, eng::PointerButton::Left},
    };
    for (const Case& c : cases) {
        Click({540, 960}, c.button, c.touch);
        EXPECT_EQ(clicks, c.clicksAfter) << "button " << c.button << " touch " << c.touch;
        // Handlers still hear every button, and can tell which one it was.
        EXPECT_EQ(log->buttons.back(), c.seen);
    }
}

TEST_F(PointerRoutingTest, ALabelOnAButtonPassesTheClickToTheButton) {
    eng::GameObject* canvas = MakeCanvas();
    int clicks = 0;
    eng::Button* b = MakeButton("btn", canvas, {0, 0}, {300, 120}, &clicks);
    eng::GameObject* label = eng::CreateUIObject("txt", b->transform());
    label->GetComponent<eng::RectTransform>()->SetSizeDelta({300, 120});
    label->AddComponent<eng::Text>()->SetText("PLAY");
    ASSERT_EQ(ui().Raycast({540, 960})->gameObject(), label);
    Click({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, EventTriggerEntriesRunForTheirEvents) {
    eng::GameObject* canvas = MakeCanvas();
    eng::GameObject* box = MakeBox("box", canvas, {0, 0}, {200, 200});
    auto* trigger = box->AddComponent<eng::EventTrigger>();
    std::vector<std::string> seen;
    trigger->AddListener(eng::EventTriggerType::PointerDown, [&](const eng::PointerEventData& e) {
        seen.push_back("down@" + std::to_string(static_cast<int>(e.position.x)));
    });
    trigger->AddListener(eng::EventTriggerType::PointerUp, [&](const eng::PointerEventData&) { seen.push_back("up"); });
    trigger->AddListener(eng::EventTriggerType::PointerClick,
                         [&](const eng::PointerEventData&) { seen.push_back("click"); });
    Click({560, 960}, 0, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"down@560", "up", "click"}));
}

TEST_F(PointerRoutingTest, AMovedNodeIsHitWhereItIsDrawn) {
    eng::GameObject* canvas = MakeCanvas();
    int clicks = 0;
    eng::Button* b = MakeButton("btn", canvas, {0, 0}, {100, 100}, &clicks);
    b->transform()->SetPosition({200, 300, 0});  // screen pixels, as a position tween writes them
    Click({540, 960});
    EXPECT_EQ(clicks, 0);
    Click({220, 310});
    EXPECT_EQ(clicks, 1);
}
