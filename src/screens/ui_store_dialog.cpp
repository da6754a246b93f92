#include "screens/ui_store_dialog.h"

#include "feedback/audio_controller.h"
#include "screens/ui_manager.h"
#include "screens/widgets/animated_button.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

void UIStoreDialog::Describe(eng::TypeBuilder<UIStoreDialog>& t) {
    t.Field("uiManager", &UIStoreDialog::uiManager)
        .Field("groupHolder", &UIStoreDialog::groupHolder)
        .Field("btnClose", &UIStoreDialog::btnClose);
}

void UIStoreDialog::Awake() {
    eng::Ref<UIStoreDialog> self(this);
    if (btnClose)
        btnClose->onClick().AddListener([self] {
            if (!self || !self->uiManager) return;
            if (AudioController::Instance) AudioController::Instance->PlayOneHit(SoundFX::PopupClose);
            self->uiManager->SetActiveUIStore(false);
        });
}

void UIStoreDialog::OnEnable() { VantroEventTracker::GeneralGameEventTracker::LogShopOpen(); }

}  // namespace tarvex
