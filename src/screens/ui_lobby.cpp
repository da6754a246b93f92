/*
 * Wires the lobby's buttons to the game, store, leaderboard and rating services. Awake binds the
 * handlers and Start sets the play hint pulsing. Each handler looks up its manager at the click,
 * so one that is missing then is skipped. UIManager shares this screen's canvas group and holder:
 * it blocks input and slides the lobby away while the store is open.
 */
#include "screens/ui_lobby.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/tween.h"
#include "screens/ui_manager.h"
#include "screens/widgets/animated_button.h"
#include "services/play_services_manager.h"
#include "services/rate_me_dialog.h"
#include "services/tracker/game_event_tracker.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

void UILobby::Describe(eng::TypeBuilder<UILobby>& t) {
    t.Field("uiManager", &UILobby::uiManager)
        .Field("groupHolder", &UILobby::groupHolder)
        .Field("canvasGroup", &UILobby::canvasGroup)
        .Field("txtCurrentLevel", &UILobby::txtCurrentLevel)
        .Field("btnPlay", &UILobby::btnPlay)
        .Field("btnNextLevel", &UILobby::btnNextLevel)
        .Field("tapToPlayTransform", &UILobby::tapToPlayTransform)
        .Field("btnStore", &UILobby::btnStore)
        .Field("btnRanking", &UILobby::btnRanking)
        .Field("btnRateUs", &UILobby::btnRateUs);
}

void UILobby::Awake() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
    eng::Ref<UILobby> self(this);
    if (btnPlay)
        btnPlay->onClick.AddListener([self] {
            if (self) self->OnPlay();
        });
    if (btnRanking)
        btnRanking->onClick().AddListener([self] {
            if (!self) return;
            // Read at the click, so the leaderboard matches the level current at that moment.
            const int level = CurrentLevelNumber(self->uiManager.Get());
            if (PlayServicesManager::Instance) PlayServicesManager::Instance->ShowLeaderboard(level);
            VantroEventTracker::GameEventTracker::LogClickRankingButton();
        });
    if (btnRateUs)
        btnRateUs->onClick().AddListener([] {
            if (RateMeDialog::Instance) RateMeDialog::Instance->RateMeInStore();
        });
    if (btnStore)
        btnStore->onClick().AddListener([self] {
            if (self && self->uiManager) self->uiManager->SetActiveUIStore(true);
            VantroEventTracker::GameEventTracker::LogClickShopButton();
        });
}

void UILobby::Start() {
    if (tapToPlayTransform)
        eng::DOScale(tapToPlayTransform.Get(), 1.2f, 0.35f)
            .SetEase(eng::Ease::OutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
}

void UILobby::UpdateCurrentLevel(const std::string& currentLevel) {
    if (txtCurrentLevel) txtCurrentLevel->SetText(LevelText(currentLevel));
}

void UILobby::OnPlay() {
    GameManager* gm = uiManager ? uiManager->gameManager.Get() : nullptr;
    if (gm) gm->PlayGame();
    // Stops a second tap from starting the game again; nothing in this class turns the button back
    // on.
    if (btnPlay) btnPlay->SetInteractable(false);
    // The level is read after PlayGame, so the event carries the number that holds once play has
    // begun.
    const std::string level = CurrentLevelString(uiManager.Get());
    VantroEventTracker::GeneralGameEventTracker::LogGamePlay(level);
}

}  // namespace tarvex
