// The back button (Escape on the desktop, the phone's back button) through the real game
// scene: it closes what is open, leaves the end of a level for the lobby, leaves a run alone,
// and in the lobby asks before quitting. A dialog shown over another takes the press first.
#include "screens/screen_fixture.h"
#include "screens/ui_quit_dialog.h"
#include "screens/widgets/back_button_action.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

constexpr const char* kQuitDialog = "Canvas/UIQuitDialog";
constexpr const char* kQuit = "Canvas/UIQuitDialog/Panel/btnQuit";
constexpr const char* kStay = "Canvas/UIQuitDialog/Panel/btnStay";

class BackButtonTest : public ScreenTest {
  protected:
    // A press and release of the back key, and the frames an animated button's handlers wait.
    void Back() {
        harness->Key(eng::Input::kBackKey);
        Step(1);
    }
    void BackAndSettle(double seconds = 0.5) {
        Back();
        RunSeconds(seconds);
    }
    // A level past the first, which has no tap guide.
    void BootPastTheGuide() { BootToLobby(4); }
};

// A dialog of a test's own, shown over the screens: its button counts its presses.
struct TestDialog {
    eng::GameObject* root = nullptr;
    eng::GameObject* button = nullptr;
    int presses = 0;
};

TestDialog* ShowTestDialog() {
    static TestDialog d;
    d = TestDialog{};
    eng::GameObject* canvas = eng::GameObject::Find("Canvas");
    d.root = eng::GameObject::Create("TestDialog");
    d.root->transform()->SetParent(canvas->transform(), false);
    d.button = eng::GameObject::Create("btnOk");
    d.button->transform()->SetParent(d.root->transform(), false);
    d.button->AddComponent<eng::RectTransform>();
    d.button->AddComponent<eng::Button>()->onClick.AddListener([] { ++d.presses; });
    d.root->AddComponent<BackButtonAction>()->button = eng::Ref<eng::GameObject>(d.button);
    return &d;
}

}  // namespace

TEST_F(BackButtonTest, InTheLobbyItAsksBeforeQuittingAndBackAgainStays) {
    BootPastTheGuide();
    ASSERT_FALSE(Shown(kQuitDialog));
    BackAndSettle();
    EXPECT_TRUE(Shown(kQuitDialog));
    EXPECT_TRUE(Shown(lobby()));
    EXPECT_EQ(TextOf("Canvas/UIQuitDialog/Panel/Title"), "Quit the game?");
    BackAndSettle(1.0);  // the close animation takes half a second
    EXPECT_FALSE(Shown(kQuitDialog)) << "back closes the question";
    EXPECT_FALSE(engine().quitRequested());
    RunSeconds(2.0);
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_FALSE(gm()->isPlayingGame) << "nothing started";
}

struct QuestionCase {
    const char* name;
    const char* button;
    bool quits;
};

class QuitQuestionTest : public BackButtonTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuitQuestionTest, ItsButtonsQuitOrStay) {
    const QuestionCase c = GetParam();
    BootPastTheGuide();
    BackAndSettle();
    ASSERT_TRUE(Shown(kQuitDialog));
    Click(c.button);
    RunSeconds(1.0);
    EXPECT_EQ(engine().quitRequested(), c.quits);
    EXPECT_EQ(engine().exitCode(), 0);
    EXPECT_EQ(Shown(kQuitDialog), c.quits) << "staying closes the question";
}

INSTANTIATE_TEST_SUITE_P(Lobby, QuitQuestionTest,
                         ::testing::Values(QuestionCase{"Stay", kStay, false}, QuestionCase{"Quit", kQuit, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BackButtonTest, WithTheStoreOpenItClosesTheStoreAndTheNextOneAsksToQuit) {
    BootPastTheGuide();
    Click(kStore);
    RunSeconds(1.0);
    ASSERT_TRUE(Shown(store()));
    BackAndSettle(1.0);
    EXPECT_FALSE(Shown(store()));
    EXPECT_FALSE(Shown(kQuitDialog)) << "one press, one step back";
    EXPECT_TRUE(lobby()->canvasGroup->interactable()) << "the lobby takes taps again";
    BackAndSettle();
    EXPECT_TRUE(Shown(kQuitDialog));
}

TEST_F(BackButtonTest, TheRandomSkinDialogClosesOnlyOnceItsRevealIsOverAndTheStoreWaitsBeneath) {
    BootToLobby(0, 1000);
    Click(kStore);
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(store()); }, 1.0));
    RunSeconds(0.7);
    Click(kBuyCoin);
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(randomSkinDialog()); }, 0.5));
    BackAndSettle(1.0);
    EXPECT_TRUE(Shown(randomSkinDialog())) << "no way out during the reveal";
    EXPECT_TRUE(Shown(store()));
    ASSERT_TRUE(harness->RunUntil([] { return Shown(kTapToClose); }, 4.0));
    BackAndSettle(1.0);
    EXPECT_FALSE(Shown(randomSkinDialog()));
    EXPECT_TRUE(Shown(store())) << "one press, one step back";
    BackAndSettle(1.0);
    EXPECT_FALSE(Shown(store()));
}

TEST_F(BackButtonTest, DuringARunItNeitherFlipsTheRunnerNorLeavesTheRun) {
    // Level 10: its untapped runner meets no obstacle for the whole test (the press on PLAY
    // is the button's, no flip).
    BootToLobby(9);
    PlayFromLobby();
    RunSeconds(0.5);
    Player* player = Find<Player>();
    const float lastFlip = player->lastTimeJump;
    BackAndSettle(1.0);
    EXPECT_TRUE(gm()->isPlayingGame);
    EXPECT_TRUE(Shown(hud()));
    EXPECT_FALSE(Shown(kQuitDialog));
    EXPECT_FALSE(Shown(lobby()));
    EXPECT_EQ(player->lastTimeJump, lastFlip) << "going back is not a tap";
    // A tap still flips: the back key left the input as it was.
    harness->Key("space");
    Step(2);
    EXPECT_GT(player->lastTimeJump, lastFlip);
}

TEST_F(BackButtonTest, OnTheReviveOfferItDeclinesOnlyOnceTheDeclineButtonIsThere) {
    BootPastTheGuide();
    PlayFromLobby();
    Lose();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(revive()); }, 3.0));
    BackAndSettle(0.5);
    EXPECT_TRUE(Shown(revive())) << "no way out during the countdown";
    EXPECT_FALSE(Shown(endGame()));
    ASSERT_TRUE(harness->RunUntil([] { return Shown(kNoThank); }, 5.0));
    BackAndSettle(0.5);
    EXPECT_FALSE(Shown(revive()));
    EXPECT_TRUE(Shown(endGame()));
    EXPECT_TRUE(Shown("Canvas/UIEndGame/goLose"));
}

TEST_F(BackButtonTest, AtTheEndOfALevelItGoesHomeToTheLobby) {
    BootPastTheGuide();
    PlayFromLobby();
    Win();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(endGame()); }, 5.0));
    Back();
    ASSERT_TRUE(harness->RunUntil([&] { return lobby() && Shown(lobby()) && !Shown(endGame()); }, 5.0))
        << "the game scene comes back with its lobby";
    EXPECT_FALSE(GameManager::isReplay);
    EXPECT_FALSE(gm()->isPlayingGame);
}

TEST_F(BackButtonTest, TheDialogShownLastTakesThePressBeforeTheStoreBeneathIt) {
    BootPastTheGuide();
    Click(kStore);
    RunSeconds(1.0);
    TestDialog* dialog = ShowTestDialog();
    Step();
    BackAndSettle();
    EXPECT_EQ(dialog->presses, 1);
    EXPECT_TRUE(Shown(store())) << "the store waits its turn";
    // With its button hidden the dialog still takes the press: nothing beneath it moves.
    dialog->button->SetActive(false);
    BackAndSettle();
    EXPECT_EQ(dialog->presses, 1);
    EXPECT_TRUE(Shown(store()));
    dialog->root->SetActive(false);
    BackAndSettle(1.0);
    EXPECT_FALSE(Shown(store()));
}
