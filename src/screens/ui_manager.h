// Screen switcher: the only component that shows and hides the game scene's screens
// (lobby, HUD, revive offer, end of level, store). Delayed changes run on this component.
// It also answers the back button (Escape on the desktop): the screen or dialog shown last
// that says what back does (BackButtonAction) gets the press; with none, the lobby asks
// whether to quit (uiQuitDialog), and play goes on undisturbed.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace tarvex {

class GameManager;
class UILobby;
class UIGamePlay;
class UIRevive;
class UIEndGame;
class UICoin;
class UIStoreDialog;
class UIQuitDialog;

using Action = eng::Callback<void()>;

class UIManager : public eng::Component {
  public:
    eng::Ref<GameManager> gameManager;
    eng::Ref<UILobby> uiLobby;
    eng::Ref<UICoin> uiCoin;
    eng::Ref<UIStoreDialog> uiStoreDialog;
    eng::Ref<UIGamePlay> uiGamePlay;
    eng::Ref<UIRevive> uiRevive;
    eng::Ref<UIEndGame> uiEndGame;
    eng::Ref<UIQuitDialog> uiQuitDialog;

    static void Describe(eng::TypeBuilder<UIManager>& t);

    void Update() override;

    void ActiveUIGamePlay();
    void ActiveUIRevive(Action callbackReviveSuccess, Action callbackNoRevive, float delayTime);
    void DeactiveUIRevive();
    void ActiveUIEndGame(bool isWin, float timeDelay);
    // Its slides, like the camera's framing and the runner's turn, reach their end even when
    // something stops every tween on the way (the random unlock does).
    void SetActiveUIStore(bool isActive);
    // What the back button does now (see the banner).
    void OnBackButton();
};

// The level number the screens show, as the level manager gives it ("12"), and the same as
// text; the first level's when a screen runs without its manager, game or level manager.
int CurrentLevelNumber(const UIManager* ui);
std::string CurrentLevelString(const UIManager* ui);
// A level number as the screens title it: "LEVEL 12".
std::string LevelText(const std::string& levelNumber);

}  // namespace tarvex
