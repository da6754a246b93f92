/*
 * Switches between the lobby, store, HUD, revive and end screens, and routes the back button. The
 * revive and end screens open after a delay, and their callbacks check again that the manager and
 * the screen still exist. A screen is activated before its setup method is called, an order
 * UIEndGame relies on because its Awake records values that SetupUI uses. The lobby's canvas group
 * doubles as state: while it is not interactable, the back button does not offer to quit.
 */
#include "screens/ui_manager.h"

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player.h"
#include "platform/tween.h"
#include "screens/ui_end_game.h"
#include "screens/ui_game_play.h"
#include "screens/ui_lobby.h"
#include "screens/ui_quit_dialog.h"
#include "screens/ui_revive.h"
#include "screens/ui_store_dialog.h"
#include "screens/widgets/back_button_action.h"
#include "screens/widgets/ui_coin.h"
#include "util/tool_utils.h"

namespace tarvex {

void UIManager::Describe(eng::TypeBuilder<UIManager>& t) {
    t.Field("gameManager", &UIManager::gameManager)
        .Field("uiLobby", &UIManager::uiLobby)
        .Field("uiCoin", &UIManager::uiCoin)
        .Field("uiStoreDialog", &UIManager::uiStoreDialog)
        .Field("uiGamePlay", &UIManager::uiGamePlay)
        .Field("uiRevive", &UIManager::uiRevive)
        .Field("uiEndGame", &UIManager::uiEndGame)
        .Field("uiQuitDialog", &UIManager::uiQuitDialog);
}

void UIManager::Update() {
    if (eng::GetInput().backButtonDown()) OnBackButton();
}

void UIManager::OnBackButton() {
    // An open handler gets the press first; the quit dialog is offered only if none took it.
    if (BackButtonAction::HandleBackPressed()) return;
    // Opening the store makes the canvas group non-interactable, so the lobby does not count then
    // even though it is still active. A lobby with no canvas group counts whenever it is active.
    const bool inLobby = uiLobby && uiLobby->gameObject()->activeInHierarchy() &&
                         (!uiLobby->canvasGroup || uiLobby->canvasGroup->interactable());
    if (inLobby && uiQuitDialog) uiQuitDialog->Open();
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
    ToolUtils::DelayFunction(
        this,
        [self, onSuccess, onNoRevive] {
            if (!self || !self->uiRevive) return;
            self->uiRevive->gameObject()->SetActive(true);
            self->uiRevive->SetupUI(onSuccess, onNoRevive);
        },
        delayTime);
}

void UIManager::DeactiveUIRevive() {
    if (uiRevive) uiRevive->gameObject()->SetActive(false);
}

void UIManager::ActiveUIEndGame(bool isWin, float timeDelay) {
    eng::Ref<UIManager> self(this);
    ToolUtils::DelayFunction(
        this,
        [self, isWin] {
            if (!self) return;
            // Hidden inside the callback, so the HUD stays up until the delay is over.
            if (self->uiGamePlay) self->uiGamePlay->gameObject()->SetActive(false);
            if (self->uiRevive) self->uiRevive->gameObject()->SetActive(false);
            if (self->uiEndGame) {
                self->uiEndGame->gameObject()->SetActive(true);
                self->uiEndGame->SetupUI(isWin);
            }
        },
        timeDelay);
}

void UIManager::SetActiveUIStore(bool isActive) {
    GameManager* gm = gameManager.Get();
    eng::Ref<UIManager> self(this);
    if (isActive) {
        // Blocked at once, before the slide, so no lobby button takes a tap while it moves away.
        if (uiLobby && uiLobby->canvasGroup) uiLobby->canvasGroup->SetInteractable(false);
        if (uiLobby && uiLobby->groupHolder)
            eng::DOAnchorPosY(uiLobby->groupHolder.Get(), 2500.0f, 0.5f).SetCompleteOnKill();
        // The store starts 0.1 seconds after the lobby and also slides for 0.5, so the whole
        // change takes about 0.6 seconds.
        ToolUtils::DelayFunction(
            this,
            [self] {
                if (!self || !self->uiStoreDialog) return;
                self->uiStoreDialog->gameObject()->SetActive(true);
                if (self->uiStoreDialog->groupHolder)
                    eng::DOAnchorPosY(self->uiStoreDialog->groupHolder.Get(), 0.0f, 0.5f).SetCompleteOnKill();
            },
            0.1f);
        if (gm && gm->cameraManager) gm->cameraManager->ZoomToPlayerStore();
        if (gm && gm->player) gm->player->FacingScreenStore();
        return;
    }
    if (uiStoreDialog && uiStoreDialog->groupHolder) {
        // The dialog stays active until it is off screen, or the slide would not be seen. The
        // lobby takes input again only at that point.
        eng::DOAnchorPosY(uiStoreDialog->groupHolder.Get(), -2000.0f, 0.5f).SetCompleteOnKill().OnComplete([self] {
            if (!self) return;
            if (self->uiStoreDialog) self->uiStoreDialog->gameObject()->SetActive(false);
            if (self->uiLobby && self->uiLobby->canvasGroup) self->uiLobby->canvasGroup->SetInteractable(true);
        });
    }
    ToolUtils::DelayFunction(
        this,
        [self] {
            if (self && self->uiLobby && self->uiLobby->groupHolder)
                eng::DOAnchorPosY(self->uiLobby->groupHolder.Get(), 0.0f, 0.5f).SetCompleteOnKill();
        },
        0.1f);
    if (gm && gm->cameraManager) gm->cameraManager->ZoomToPlayerLobby();
    if (gm && gm->player) {
        gm->player->FacingScreenLobby();
        // Drops a locked skin that was only being previewed and puts the worn one back on the
        // runner.
        gm->player->ReloadPlayerSkin();
    }
}

// Accepts a null manager. The fallback of 1 matches the "1" of CurrentLevelString, so the two
// agree when there is no level manager.
int CurrentLevelNumber(const UIManager* ui) {
    const GameManager* gm = ui ? ui->gameManager.Get() : nullptr;
    return gm && gm->levelManager ? gm->levelManager->GetCurrentLevelNumber() : 1;
}

std::string CurrentLevelString(const UIManager* ui) {
    const GameManager* gm = ui ? ui->gameManager.Get() : nullptr;
    return gm && gm->levelManager ? gm->levelManager->GetCurrentLevelString() : "1";
}

std::string LevelText(const std::string& levelNumber) { return "LEVEL " + levelNumber; }

}  // namespace tarvex
