/*
 * Sells a random locked skin for coins or an advertisement and redraws the store around the
 * result. Both purchases end in the random skin dialog's RandomSkin(), which unlocks before it
 * animates; that dialog calls ReloadUI() when it closes, and so does each showing after a short
 * delay. Until then the purchase paths refresh just the coin displays. Balance and locked skins
 * are read afresh from their managers each time; nothing is cached here.
 */
#include "screens/ui_store_dialog.h"

#include "ads/ads_manager.h"
#include "core/player.h"
#include "economy/coin_manager.h"
#include "economy/skin_manager.h"
#include "feedback/audio_controller.h"
#include "screens/store_scroll_controller.h"
#include "screens/ui_manager.h"
#include "screens/ui_random_skin_dialog.h"
#include "screens/widgets/animated_button.h"
#include "screens/widgets/toast_ui_script.h"
#include "screens/widgets/ui_coin.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

void UIStoreDialog::Describe(eng::TypeBuilder<UIStoreDialog>& t) {
    t.Field("uiManager", &UIStoreDialog::uiManager)
        .Field("player", &UIStoreDialog::player)
        .Field("groupHolder", &UIStoreDialog::groupHolder)
        .Field("storeScrollController", &UIStoreDialog::storeScrollController)
        .Field("uiRandomSkinDialog", &UIStoreDialog::uiRandomSkinDialog)
        .Field("btnClose", &UIStoreDialog::btnClose)
        .Field("btnUnlockBuyAds", &UIStoreDialog::btnUnlockBuyAds)
        .Field("btnUnlockBuyCoin", &UIStoreDialog::btnUnlockBuyCoin)
        .Field("cgBtnUnlockBuyCoin", &UIStoreDialog::cgBtnUnlockBuyCoin)
        .Field("uiCoinStore", &UIStoreDialog::uiCoinStore);
}

void UIStoreDialog::Awake() {
    eng::Ref<UIStoreDialog> self(this);
    if (btnClose)
        btnClose->onClick().AddListener([self] {
            if (!self) return;
            if (self->uiManager) self->uiManager->SetActiveUIStore(false);
            audio::PlayOneHit(SoundFX::PopupClose);
        });
    if (btnUnlockBuyAds)
        btnUnlockBuyAds->onClick().AddListener([self] {
            if (self) self->OnBuyAds();
        });
    if (btnUnlockBuyCoin)
        btnUnlockBuyCoin->onClick().AddListener([self] {
            if (self) self->OnBuyCoin();
        });
}

void UIStoreDialog::OnEnable() {
    GeneralGameEventTracker::LogShopOpen();
    eng::Ref<UIStoreDialog> self(this);
    ToolUtils::DelayFunction(
        this,
        [self] {
            if (self) self->ReloadUI();
        },
        timeDelayReload);
}

void UIStoreDialog::ReloadUI() {
    // Without a skin manager the count is 0, which hides both unlock buttons just as a fully
    // unlocked catalogue does.
    const size_t locked = SkinManager::Instance ? SkinManager::Instance->GetListSkinDateLocked().size() : 0;
    for (AnimatedButton* b : {btnUnlockBuyAds.Get(), btnUnlockBuyCoin.Get()}) {
        if (!b) continue;
        b->gameObject()->SetActive(locked > 0);
        // A reveal stops every tween, a press's pop among them: the button starts upright again.
        b->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    // A balance of 999 dims the button to 0.5, exactly 1000 leaves it at full opacity. This is
    // looks alone: OnBuyCoin() does the actual check.
    if (cgBtnUnlockBuyCoin)
        cgBtnUnlockBuyCoin->SetAlpha(CoinManager::TotalCoin() < amountCoinItem ? alphaNotEnoughCoin : 1.0f);
    if (uiCoinStore) uiCoinStore->UpdateTotalCoin();
    if (player) player->ReloadPlayerSkin();
    if (storeScrollController) storeScrollController->ReloadScrollData();
}

bool UIStoreDialog::IsRevealShown() const {
    return uiRandomSkinDialog && uiRandomSkinDialog->gameObject()->activeInHierarchy();
}

// The click is logged before the balance is checked, so a press without enough coins counts as a
// click but not as a purchase.
void UIStoreDialog::OnBuyCoin() {
    if (IsRevealShown()) return;
    GeneralGameEventTracker::LogShopClickBuyItem(std::nullopt);
    {
        // The price and the skin it buys reach the disk together, or neither does.
        eng::StoredSettings::Batch purchase;
        // On too small a balance the return comes before any unlock; otherwise RandomSkin()
        // unlocks before it returns, still inside the batch. Moving the unlock into the reveal
        // coroutine would let the batch close without it.
        if (!CoinManager::SubtractTotalCoin(amountCoinItem)) {
            ToastUIScript::ShowToast("Not enough coin!");
            return;
        }
        if (uiRandomSkinDialog) uiRandomSkinDialog->RandomSkin();
    }
    // The lobby and the store have separate coin displays, so both need the new balance.
    if (uiManager && uiManager->uiCoin) uiManager->uiCoin->UpdateTotalCoin();
    if (uiCoinStore) uiCoinStore->UpdateTotalCoin();
    GeneralGameEventTracker::LogShopBuySuccess(std::nullopt);
}

void UIStoreDialog::OnBuyAds() {
    if (IsRevealShown()) return;
    GeneralGameEventTracker::LogShopClickBuyItem(std::nullopt);
    eng::Ref<UIStoreDialog> self(this);
    // Unlocking and the success event sit in the reward callback, so an advertisement that earns
    // no reward unlocks nothing. self is tested because the callback may run after the store is
    // gone.
    AdsManager::ShowRewarded(
        [self] {
            if (!self) return;
            if (self->uiRandomSkinDialog) self->uiRandomSkinDialog->RandomSkin();
            if (self->uiCoinStore) self->uiCoinStore->UpdateTotalCoin();
            GeneralGameEventTracker::LogShopBuySuccess(std::nullopt);
        },
        nullptr, nullptr, AdsType::Unlock, AdsSource::Shop, true);
}

}  // namespace tarvex
