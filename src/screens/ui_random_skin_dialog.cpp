/*
 * Unlocks a random locked skin and plays its reveal as a coroutine. RandomSkin() settles the
 * outcome first: it picks the skin, has the skin manager unlock it, puts colours, sizes and
 * buttons back to their starting state, and then starts IERandomSkin(). From there on it is show:
 * the coroutine moves the highlight and the hidden item together, uncovers the item and ends in
 * PresentItem(). randSkin carries the pick to the picture and the name. OnTapToClose() closes the
 * popup and has the store reload.
 */
#include "screens/ui_random_skin_dialog.h"

#include "economy/skin_manager.h"
#include "feedback/audio_controller.h"
#include "platform/tween.h"
#include "screens/ui_store_dialog.h"
#include "screens/widgets/popup.h"

namespace tarvex {

namespace {

void Play(SoundFX fx) { audio::PlayOneHit(fx); }

// Puts `what` where `slot` is. A UI object is moved through its rectangle, which keeps the
// move even while the object is hidden and has never been laid out.
void MoveTo(eng::Transform* what, const eng::Transform* slot) {
    auto* rect = what->GetComponent<eng::RectTransform>();
    auto* slotRect = slot->GetComponent<eng::RectTransform>();
    if (rect && slotRect)
        rect->SetScreenPosition(slotRect->screenPosition());
    else
        what->SetPosition(slot->position());
}

eng::Color WithAlpha(eng::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

void UIRandomSkinDialog::Describe(eng::TypeBuilder<UIRandomSkinDialog>& t) {
    t.Field("uiStoreDialog", &UIRandomSkinDialog::uiStoreDialog)
        .Field("popup", &UIRandomSkinDialog::popup)
        .Field("goHolderItem", &UIRandomSkinDialog::goHolderItem)
        .Field("imgOutLine", &UIRandomSkinDialog::imgOutLine)
        .Field("goItem", &UIRandomSkinDialog::goItem)
        .Field("imgItem", &UIRandomSkinDialog::imgItem)
        .Field("btnTapToClose", &UIRandomSkinDialog::btnTapToClose)
        .Field("txtTapToClose", &UIRandomSkinDialog::txtTapToClose)
        .Field("txtItemName", &UIRandomSkinDialog::txtItemName)
        .Field("cgHolderItem", &UIRandomSkinDialog::cgHolderItem);
}

void UIRandomSkinDialog::Awake() {
    if (imgOutLine) colorOutLineStart = imgOutLine->color();
    if (txtTapToClose) colorTextTapStart = txtTapToClose->color();
    eng::Ref<UIRandomSkinDialog> self(this);
    if (btnTapToClose)
        btnTapToClose->onClick.AddListener([self] {
            if (self) self->OnTapToClose();
        });
}

void UIRandomSkinDialog::RandomSkin() {
    // Every tween of the game ends here, the blinking of an earlier reveal among them.
    eng::Tweens::KillAll(false);
    // Showing the dialog comes before the colours are restored below: on the first showing this is
    // what runs Awake(), which captures them.
    gameObject()->SetActive(true);
    SkinManager* skins = SkinManager::Instance.Get();
    const std::vector<SkinData> locked = skins ? skins->GetListSkinDateLocked() : std::vector<SkinData>{};
    if (locked.empty()) {
        eng::Debug::LogError("UIRandomSkinDialog: no skin is locked; nothing to unlock");
        return;
    }
    // The upper bound has to be exclusive, as the result indexes the list: with three locked skins
    // it draws 0, 1 or 2.
    randSkin = locked[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(locked.size())))];
    // Unlocking in this same call lets a caller tie it to the payment, as the store's coin
    // purchase does. The reveal grants nothing, so cutting it short costs the player just the
    // show.
    skins->UnlockNewSkin(randSkin.id);
    if (btnTapToClose) btnTapToClose->gameObject()->SetActive(false);
    if (goItem) goItem->gameObject()->SetActive(false);
    // Killing a blink leaves the colour wherever it had got to, so both start again from the
    // authored ones; otherwise the next blink would swing from a half-faded colour.
    if (imgOutLine) imgOutLine->SetColor(colorOutLineStart);
    if (txtTapToClose) txtTapToClose->SetColor(colorTextTapStart);
    if (btnTapToClose) btnTapToClose->SetInteractable(true);
    ResetPresentation();
    // A reveal still running from an earlier unlock gives way to this one.
    StopCoroutine(revealRoutine_);
    revealRoutine_ = StartCoroutine(IERandomSkin());
}

// Timeline in game time: 0.3 s, then 17 jumps at 0.15 s each (2.55 s), then 0.2 s, so the skin
// appears after about 3.05 s and starts to grow at about 3.55 s.
eng::Routine UIRandomSkinDialog::IERandomSkin() {
    co_await eng::WaitForSeconds(timeStart);
    if (imgOutLine) {
        eng::DOColor(imgOutLine.Get(), WithAlpha(imgOutLine->color(), 0.5f), timeBlinkOutLine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    for (int i = 0; i < jumpCount; ++i) {
        co_await eng::WaitForSeconds(timePerJump);
        if (goHolderItem && goHolderItem->childCount() > 0) {
            // Each draw is independent, so a slot can come up twice running. The item follows
            // while still hidden and so already sits in the highlight's slot when it is uncovered.
            const eng::Transform* slot = goHolderItem->GetChild(eng::Random::Range(0, goHolderItem->childCount()));
            if (imgOutLine) MoveTo(imgOutLine->transform(), slot);
            if (goItem) MoveTo(goItem.Get(), slot);
        }
        Play(SoundFX::Click);
    }
    co_await eng::WaitForSeconds(timeBeforeReveal);
    if (imgItem) imgItem->SetSprite(randSkin.imagePreview);
    if (goItem) goItem->gameObject()->SetActive(true);
    Play(SoundFX::ItemPurchase);
    if (txtTapToClose) {
        eng::DOColor(txtTapToClose.Get(), WithAlpha(txtTapToClose->color(), 0.1f), timeBlinkText)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    if (btnTapToClose) btnTapToClose->gameObject()->SetActive(true);
    co_await eng::WaitForSeconds(timeBeforePresent);
    PresentItem();
}

// Back to a slot's size, the slots shown, the name clear: as the next reveal starts.
void UIRandomSkinDialog::ResetPresentation() {
    for (eng::Transform* t : {goItem.Get(), imgOutLine ? imgOutLine->transform() : nullptr})
        if (t) t->SetLocalScale(glm::vec3(1.0f));
    if (cgHolderItem) cgHolderItem->SetAlpha(1.0f);
    if (txtItemName) {
        txtItemName->SetText("");
        txtItemName->SetColor(WithAlpha(txtItemName->color(), 0.0f));
    }
}

// The won skin (with the highlight round it) grows into the middle of the grid, its name
// fades in under it and the other slots fade out.
void UIRandomSkinDialog::PresentItem() {
    auto* holder = goHolderItem ? goHolderItem->GetComponent<eng::RectTransform>() : nullptr;
    if (!holder) return;
    for (eng::Transform* t : {goItem.Get(), imgOutLine ? imgOutLine->transform() : nullptr}) {
        auto* rect = t ? t->GetComponent<eng::RectTransform>() : nullptr;
        if (!rect) continue;
        // The holder's anchored position is used unconverted, so item and highlight have to share
        // its frame of reference to land in the middle.
        eng::DOAnchorPos(rect, holder->anchoredPosition(), timePresent).SetEase(eng::Ease::OutQuad);
        eng::DOScale(t, scalePresent, timePresent).SetEase(eng::Ease::OutBack);
    }
    if (cgHolderItem) eng::DOFade(cgHolderItem.Get(), 0.0f, timePresent);
    if (txtItemName) {
        txtItemName->SetText(randSkin.name);
        eng::DOFade(txtItemName.Get(), 1.0f, timePresent);
    }
}

// The button stays interactable until the first accepted tap, so a second tap while the popup
// closes does nothing; RandomSkin() makes it interactable again.
void UIRandomSkinDialog::OnTapToClose() {
    if (!btnTapToClose || !btnTapToClose->interactable()) return;
    if (popup) popup->_Close();
    if (uiStoreDialog) uiStoreDialog->ReloadUI();
    btnTapToClose->SetInteractable(false);
}

}  // namespace tarvex
