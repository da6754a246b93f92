// Skin store screen: slides in over the lobby (UIManager::SetActiveUIStore) with the whole
// catalogue on a scrolling grid of two items a row. Tapping an unlocked skin wears it,
// tapping a locked one shows it on the runner only. Two buttons unlock a random locked
// skin, for 1000 coins or for a rewarded advertisement, and hand it to the random skin
// dialog. While the store is open the camera frames the runner: the runner is the preview.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class AnimatedButton;
class Player;
class StoreScrollController;
class UICoin;
class UIManager;
class UIRandomSkinDialog;

class UIStoreDialog : public eng::Component {
  public:
    static constexpr int amountCoinItem = 1000;        // coins, the price of one random unlock
    static constexpr float timeDelayReload = 0.1f;     // seconds of game time from showing to ReloadUI
    static constexpr float alphaNotEnoughCoin = 0.5f;  // the coin button's opacity below the price

    eng::Ref<UIManager> uiManager;
    eng::Ref<Player> player;
    eng::Ref<eng::RectTransform> groupHolder;  // slid in and out by the screen switcher
    eng::Ref<StoreScrollController> storeScrollController;
    eng::Ref<UIRandomSkinDialog> uiRandomSkinDialog;
    eng::Ref<AnimatedButton> btnClose;
    eng::Ref<AnimatedButton> btnUnlockBuyAds;
    eng::Ref<AnimatedButton> btnUnlockBuyCoin;
    eng::Ref<eng::CanvasGroup> cgBtnUnlockBuyCoin;
    eng::Ref<UICoin> uiCoinStore;  // the balance shown in the store itself (the lobby's is off-screen)

    static void Describe(eng::TypeBuilder<UIStoreDialog>& t);

    // Binds the three buttons.
    void Awake() override;
    // Each showing: the shop-open event at once, ReloadUI 0.1 s later.
    void OnEnable() override;

    // Unlock buttons shown exactly when a skin is locked, the coin button dimmed below the
    // price (still tappable), the runner back in its worn skin, the grid rebuilt.
    void ReloadUI();

  private:
    void OnBuyCoin();
    void OnBuyAds();
    // True while a reveal is on screen: a second purchase then would go unseen.
    bool IsRevealShown() const;
};

}  // namespace tarvex
