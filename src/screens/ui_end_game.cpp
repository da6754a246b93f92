#include "screens/ui_end_game.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/coin_manager.h"
#include "feedback/audio_controller.h"

namespace tarvex {

void UIEndGame::Describe(eng::TypeBuilder<UIEndGame>& t) {
    t.Field("gameManager", &UIEndGame::gameManager)
        .Field("goWin", &UIEndGame::goWin)
        .Field("goLose", &UIEndGame::goLose)
        .Field("txtLevel", &UIEndGame::txtLevel)
        .Field("btnNextLevel", &UIEndGame::btnNextLevel)
        .Field("btnTryAgain", &UIEndGame::btnTryAgain)
        .Field("btnHome", &UIEndGame::btnHome);
}

void UIEndGame::Awake() {
    eng::Ref<UIEndGame> self(this);
    auto bind = [self](eng::Ref<eng::Button>& b, bool replay) {
        if (b) b->onClick.AddListener([self, replay] {
            if (self) self->Restart(replay);
        });
    };
    bind(btnNextLevel, true);
    bind(btnTryAgain, true);
    bind(btnHome, false);
}

void UIEndGame::SetupUI(bool isWin) {
    if (goWin) goWin->SetActive(isWin);
    if (goLose) goLose->SetActive(!isWin);
    if (txtLevel && gameManager && gameManager->levelManager)
        txtLevel->SetText("LEVEL " + gameManager->levelManager->GetCurrentLevelString());
    if (isWin && CoinManager::Instance) CoinManager::Instance->PlusTotalCoin(amountCoinReward);
    if (AudioController::Instance) {
        AudioController::Instance->StopBgMusic();
        AudioController::Instance->PlayOneHit(isWin ? SoundFX::WinEndGame : SoundFX::LoseEndGame);
    }
}

void UIEndGame::Restart(bool replay) {
    GameManager::isReplay = replay;
    if (gameManager) gameManager->ReloadScene();
}

}  // namespace tarvex
