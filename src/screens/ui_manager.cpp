#include "screens/ui_manager.h"

#include "screens/ui_end_game.h"
#include "screens/ui_game_play.h"
#include "screens/ui_lobby.h"
#include "screens/ui_revive.h"
#include "util/tool_utils.h"

namespace tarvex {

void UIManager::Describe(eng::TypeBuilder<UIManager>& t) {
    t.Field("gameManager", &UIManager::gameManager)
        .Field("uiLobby", &UIManager::uiLobby)
        .Field("uiGamePlay", &UIManager::uiGamePlay)
        .Field("uiRevive", &UIManager::uiRevive)
        .Field("uiEndGame", &UIManager::uiEndGame);
}

void UIManager::ActiveUIGamePlay() {
    if (uiLobby) uiLobby->gameObject()->SetActive(false);
    if (uiGamePlay) {
        uiGamePlay->gameObject()->SetActive(true);
        uiGamePlay->SetUpUI();
    }
}

void UIManager::ActiveUIRevive(Action onSuccess, Action onNoRevive, float delayTime) {
    eng::Ref<UIManager> self(this);
    ToolUtils::DelayFunction(this, [self, onSuccess, onNoRevive] {
        if (!self || !self->uiRevive) return;
        self->uiRevive->gameObject()->SetActive(true);
        self->uiRevive->SetupUI(onSuccess, onNoRevive);
    }, delayTime);
}

void UIManager::DeactiveUIRevive() {
    if (uiRevive) uiRevive->gameObject()->SetActive(false);
}

void UIManager::ActiveUIEndGame(bool isWin, float timeDelay) {
    eng::Ref<UIManager> self(this);
    ToolUtils::DelayFunction(this, [self, isWin] {
        if (!self) return;
        if (self->uiGamePlay) self->uiGamePlay->gameObject()->SetActive(false);
        if (self->uiRevive) self->uiRevive->gameObject()->SetActive(false);
        if (self->uiEndGame) {
            self->uiEndGame->gameObject()->SetActive(true);
            self->uiEndGame->SetupUI(isWin);
        }
    }, timeDelay);
}

}  // namespace tarvex
