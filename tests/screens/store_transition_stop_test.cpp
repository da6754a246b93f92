// The store's transitions stopped on the way: the random unlock stops every tween of the game,
// and an unlock that comes while the store slides out (or in) still leaves every part of the
// transition where it was going: the store hidden (or in place), the lobby taking taps (or
// not), the camera's framing and the runner's pose. Afterwards the lobby starts play.
#include "core/camera_manager.h"
#include "screens/screen_fixture.h"
#include "screens/widgets/animated_button.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

struct StopCase {
    const char* name;
    bool closing;        // the unlock comes while the store closes (else while it opens)
    double unlockAfter;  // seconds from the close, or from the store's showing, to the unlock
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StoreTransitionStop : public ScreenTest, public ::testing::WithParamInterface<StopCase> {
  protected:
    void OpenStore() {
        Click(kStore);
        ASSERT_TRUE(harness->RunUntil([&] { return Shown(store()); }, 1.0)) << "the store never opened";
        RunSeconds(0.7);
    }
    // What the buttons' listeners do, at an exact moment (a press runs them 0.1 s after the
    // release).
    void PressClose() { store()->btnClose->onClick().Invoke(); }
    void PressUnlock() { store()->btnUnlockBuyCoin->onClick().Invoke(); }
    void RunUntilTime(double t) {
        while (Now() + 0.5 * kFrame < t) Step();
    }

    eng::Camera* camera() { return gm()->cameraManager->cam.Get(); }
    float CameraY() { return camera()->transform()->localPosition().y; }
    static float SlideY(eng::RectTransform* r) { return r->anchoredPosition().y; }
    bool LobbyTakesTaps() { return lobby()->canvasGroup->interactable(); }
    glm::vec3 RunnerPose() { return gm()->player->playerModelTransform->localEulerAngles(); }
    // Degrees from the runner's turn about its vertical axis to `y`, in [-180, 180].
    float TurnFrom(float y) { return std::remainder(RunnerPose().y - y, 360.0f); }

    // The state the closing leads to.
    void ExpectClosed(const char* when) {
        CameraManager* cm = gm()->cameraManager.Get();
        EXPECT_FALSE(Shown(store())) << when;
        EXPECT_TRUE(LobbyTakesTaps()) << when;
        EXPECT_EQ(SlideY(store()->groupHolder.Get()), -2000.0f) << when;
        EXPECT_NEAR(camera()->orthographicSize(), cm->orthoSizeLobby, 1e-5f) << when;
        EXPECT_NEAR(CameraY(), cm->yPosLobby, 1e-5f) << when;
        EXPECT_NEAR(TurnFrom(gm()->player->playerLobbyRot.y), 0.0f, 1e-3f) << when;
    }
    // The state the opening leads to.
    void ExpectOpen(const char* when) {
        CameraManager* cm = gm()->cameraManager.Get();
        EXPECT_TRUE(Shown(store())) << when;
        EXPECT_FALSE(LobbyTakesTaps()) << when;
        EXPECT_EQ(SlideY(store()->groupHolder.Get()), 0.0f) << when;
        EXPECT_EQ(SlideY(lobby()->groupHolder.Get()), 2500.0f) << when;
        EXPECT_NEAR(camera()->orthographicSize(), cm->orthoSizeStore, 1e-5f) << when;
        EXPECT_NEAR(CameraY(), cm->yPosStore, 1e-5f) << when;
        EXPECT_NEAR(TurnFrom(gm()->player->playerStoreRot.y), 0.0f, 1e-3f) << when;
    }
};

}  // namespace

TEST_P(StoreTransitionStop, EveryPartOfTheTransitionReachesItsEndAndTheLobbyThenStartsPlay) {
    const StopCase c = GetParam();
    BootToLobby(0, 2500);
    if (c.closing) OpenStore();
    if (c.closing) {
        PressClose();
    } else {
        // The store slides in from the frame it shows, 0.1 s after the lobby started to go.
        Click(kStore);
        ASSERT_TRUE(harness->RunUntil([&] { return Shown(store()); }, 1.0));
    }
    RunUntilTime(Now() + c.unlockAfter);
    PressUnlock();
    ASSERT_EQ(CoinManager::TotalCoin(), 1500) << "the unlock went through";
    if (c.closing) {
        ExpectClosed("at the unlock");
        // The lobby's own slide back comes 0.1 s after the close, also when the unlock was first.
        RunSeconds(0.7);
        EXPECT_EQ(SlideY(lobby()->groupHolder.Get()), 0.0f);
    } else {
        ExpectOpen("at the unlock");
    }

    // The reveal, then its close.
    RunSeconds(3.5);
    Click(kTapToClose);
    RunSeconds(1.0);
    if (c.closing) {
        ExpectClosed("after the reveal");
    } else {
        ExpectOpen("after the reveal");
        Click(kStoreClose);
        RunSeconds(1.0);
        ExpectClosed("after closing the store");
    }
    PlayFromLobby();
}

INSTANTIATE_TEST_SUITE_P(Moments, StoreTransitionStop,
                         ::testing::Values(StopCase{"closing_0s", true, 0.0}, StopCase{"closing_0_05s", true, 0.05},
                                           StopCase{"closing_0_3s", true, 0.3}, StopCase{"closing_0_45s", true, 0.45},
                                           StopCase{"opening_0_2s", false, 0.2},
                                           StopCase{"opening_0_45s", false, 0.45}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
