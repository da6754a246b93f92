// Test support for the game's screens: the real content on the headless harness, booted to
// the lobby, with the screens at hand and the player's ways of pressing a button.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_screen.h"
#include "core/player.h"
#include "core/spawn_manager.h"
#include "economy/coin_manager.h"
#include "economy/key_game.h"
#include "economy/skin_manager.h"
#include "feedback/audio_controller.h"
#include "screens/ui_end_game.h"
#include "screens/ui_game_play.h"
#include "screens/ui_lobby.h"
#include "screens/ui_manager.h"
#include "screens/ui_random_skin_dialog.h"
#include "screens/ui_revive.h"
#include "screens/ui_store_dialog.h"
#include "screens/widgets/toast_ui_script.h"
#include "services/play_services_manager.h"
#include "services/rate_me_dialog.h"
#include "support/game_fixture.h"

namespace screens_testing {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 1e-6;

inline const char* kPlay = "Canvas/UILobby/groupHolder/btnPlay";
inline const char* kStore = "Canvas/UILobby/groupHolder/btnStore";
inline const char* kRanking = "Canvas/UILobby/groupHolder/btnRanking";
inline const char* kRateUs = "Canvas/UILobby/groupHolder/btnRateUs";
inline const char* kStoreClose = "Canvas/UIStoreDialog/groupHolder/btnClose";
inline const char* kBuyCoin = "Canvas/UIStoreDialog/groupHolder/btnUnlockBuyCoin";
inline const char* kBuyAds = "Canvas/UIStoreDialog/groupHolder/btnUnlockBuyAds";
inline const char* kGrid = "Canvas/UIStoreDialog/groupHolder/Grid";
inline const char* kTapToClose = "Canvas/UIRandomSkinDialog/btnTapToClose";
inline const char* kRevive = "Canvas/UIRevive/btnRevive";
inline const char* kNoThank = "Canvas/UIRevive/btnNoThank";
inline const char* kNext = "Canvas/UIEndGame/goWin/btnNextGame";
inline const char* kTryAgain = "Canvas/UIEndGame/goLose/btnTryAgain";
inline const char* kHome = "Canvas/UIEndGame/btnHome";

// Stands in for the rating prompt and records what it is asked.
class RateMeSpy : public tarvex::RateMeDialog {
  public:
    struct Check {
        bool isWin;
        int maxGameWillShow;
        float showDelay;
    };
    std::vector<Check> checks;
    int storeOpens = 0;
    void CheckShowRateDialog(bool isWin, int maxGameWillShow, float showDelay, eng::GameObject*) override {
        checks.push_back({isWin, maxGameWillShow, showDelay});
    }
    void RateMeInStore() override { ++storeOpens; }
};

class ScreenTest : public testing_support::GameTest {
  protected:
    void SetUp() override { GameTest::SetUp(); }
    // Stored progress as a returning player has it, then start-up to the lobby, until the
    // loading overlay has gone and the lobby takes taps.
    void BootToLobby(int storedLevel = 0, int storedCoins = 0) {
        eng::StoredSettings::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, storedLevel);
        eng::StoredSettings::SetInt(tarvex::KeyGame::TOTAL_COIN_KEY, storedCoins);
        BootToGame();
        ASSERT_TRUE(harness->RunUntil([] { return !OverlayShown(); }, 5.0)) << "the loading overlay stays";
        ASSERT_NE(gm(), nullptr);
    }
    static bool OverlayShown() {
        return tarvex::LoadingScreen::Instance && tarvex::LoadingScreen::Instance->gameObject()->activeInHierarchy();
    }

    // A rating prompt stand-in that outlives scene loads, registered as the rating dialog.
    RateMeSpy* InstallRateMeSpy() {
        eng::GameObject* go = eng::GameObject::Create("RateMeSpy");
        eng::DontDestroyOnLoad(go);
        auto* spy = go->AddComponent<RateMeSpy>();
        EXPECT_EQ(tarvex::RateMeDialog::Instance, spy);
        return spy;
    }

    tarvex::GameManager* gm() { return Find<tarvex::GameManager>(); }
    tarvex::UIManager* ui() { return Find<tarvex::UIManager>(); }
    tarvex::UILobby* lobby() { return Find<tarvex::UILobby>(); }
    tarvex::UIGamePlay* hud() { return Find<tarvex::UIGamePlay>(); }
    tarvex::UIRevive* revive() { return Find<tarvex::UIRevive>(); }
    tarvex::UIEndGame* endGame() { return Find<tarvex::UIEndGame>(); }
    tarvex::UIStoreDialog* store() { return Find<tarvex::UIStoreDialog>(); }
    tarvex::UIRandomSkinDialog* randomSkinDialog() { return Find<tarvex::UIRandomSkinDialog>(); }

    static bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }

    // Scaled game time, the clock the screens' delays count.
    static double Now() { return eng::Time::TimeAsDouble(); }

    // The player's click: the UI system presses at the object's centre and releases on the
    // next frame; both frames are run.
    void Click(const std::string& path) {
        std::string why;
        ASSERT_TRUE(eng::UISystem::Find()->Click(path, why)) << path << ": " << why;
        Step(2);
    }
    // Screen centre of a UI object, in the pointer's coordinates.
    static glm::vec2 CentreOf(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
        EXPECT_NE(rt, nullptr) << path;
        return rt ? rt->screenRect().center() : glm::vec2(0.0f);
    }
    void QueueMouseTap(glm::vec2 at) {
        engine().input().QueueMouse(0, eng::PointerEvent::Down, at);
        engine().input().QueueMouse(0, eng::PointerEvent::Up, at);
    }

    // Runs frames until pred holds; the scaled time of that frame, or -1 when it never did.
    double TimeWhen(const std::function<bool()>& pred, double maxSeconds) {
        return harness->RunUntil(pred, maxSeconds) ? Now() : -1.0;
    }

    // Lobby -> play button -> the run has started (the opening camera move has ended).
    void PlayFromLobby() {
        Click(kPlay);
        ASSERT_TRUE(harness->RunUntil([&] { return gm() && gm()->isPlayingGame; }, 3.0)) << "the run never started";
    }
    // The run ends the way the runner ends it.
    void Lose() { gm()->GameOver(false); }
    void Win() { gm()->GameOver(true); }
};

}  // namespace screens_testing
