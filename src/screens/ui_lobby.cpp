#include "screens/ui_lobby.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/tween.h"
#include "screens/ui_manager.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

void UILobby::Describe(eng::TypeBuilder<UILobby>& t) {
    t.Field("uiManager", &UILobby::uiManager)
        .Field("canvasGroup", &UILobby::canvasGroup)
        .Field("txtCurrentLevel", &UILobby::txtCurrentLevel)
        .Field("btnPlay", &UILobby::btnPlay)
        .Field("tapToPlayTransform", &UILobby::tapToPlayTransform);
}

void UILobby::Awake() {
    if (canvasGroup) canvasGroup->interactable = true;
    eng::Ref<UILobby> self(this);
    if (btnPlay) btnPlay->onClick.AddListener([self] {
        if (self) self->OnPlay();
    });
}

void UILobby::Start() {
    if (tapToPlayTransform)
        eng::DOScale(tapToPlayTransform.Get(), 1.2f, 0.35f).SetEase(eng::Ease::OutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

void UILobby::UpdateCurrentLevel(const std::string& currentLevel) {
    if (txtCurrentLevel) txtCurrentLevel->SetText("LEVEL " + currentLevel);
}

void UILobby::OnPlay() {
    GameManager* gm = uiManager ? uiManager->gameManager.Get() : nullptr;
    if (gm) gm->PlayGame();
    if (btnPlay) btnPlay->interactable = false;
    const std::string level = gm && gm->levelManager ? gm->levelManager->GetCurrentLevelString() : "1";
    VantroEventTracker::GeneralGameEventTracker::LogGamePlay(level);
}

}  // namespace tarvex
