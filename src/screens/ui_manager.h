// Screen switcher: the only component that shows and hides the game scene's screens
// (lobby, HUD, revive offer, end of level, store). Delayed changes run on this component.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace tarvex {

class GameManager;
class UILobby;
class UIGamePlay;
class UIRevive;
class UIEndGame;
class UICoin;
class UIStoreDialog;

using Action = std::function<void()>;

class UIManager : public eng::Component {
  public:
    eng::Ref<GameManager> gameManager;
    eng::Ref<UILobby> uiLobby;
    eng::Ref<UICoin> uiCoin;
    eng::Ref<UIStoreDialog> uiStoreDialog;
    eng::Ref<UIGamePlay> uiGamePlay;
    eng::Ref<UIRevive> uiRevive;
    eng::Ref<UIEndGame> uiEndGame;

    static void Describe(eng::TypeBuilder<UIManager>& t);

    void ActiveUIGamePlay();
    void ActiveUIRevive(Action callbackReviveSuccess, Action callbackNoRevive, float delayTime);
    void DeactiveUIRevive();
    void ActiveUIEndGame(bool isWin, float timeDelay);
    void SetActiveUIStore(bool isActive);
};

}  // namespace tarvex
