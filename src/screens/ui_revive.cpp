/*
 * Offers a revive and reports the answer through two callbacks. SetupUI() stores them, Awake()
 * wires the buttons and Start() launches the countdown, which uncovers the decline button at its
 * end. The buttons read the stored callbacks when pressed, so SetupUI() may come after Awake() but
 * has to come before a press.
 */
#include "screens/ui_revive.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/tween.h"
#include "screens/ui_manager.h"
#include "screens/widgets/animated_button.h"
#include "services/tracker/game_event_tracker.h"

namespace tarvex {

void UIRevive::Describe(eng::TypeBuilder<UIRevive>& t) {
    t.Field("uiManager", &UIRevive::uiManager)
        .Field("countHolderTransform", &UIRevive::countHolderTransform)
        .Field("btnRevive", &UIRevive::btnRevive)
        .Field("imageReviveTransform", &UIRevive::imageReviveTransform)
        .Field("btnNoThank", &UIRevive::btnNoThank);
}

void UIRevive::Awake() {
    eng::Ref<UIRevive> self(this);
    if (btnRevive)
        btnRevive->onClick().AddListener([self] {
            if (self) self->OnRevive();
        });
    if (btnNoThank)
        btnNoThank->onClick.AddListener([self] {
            if (self && self->callbackNoRevive) self->callbackNoRevive();
        });
}

void UIRevive::Start() { StartCoroutine(IECountdown()); }

void UIRevive::SetupUI(eng::Callback<void()> success, eng::Callback<void()> noRevive) {
    callbackReviveSuccess = std::move(success);
    callbackNoRevive = std::move(noRevive);
}

// Shows the one digit whose child index is remainingTime - 1: 2 shows child 1 and hides the
// others. 0 matches no child and leaves the holder blank; values outside 0 to 3 are clamped.
void UIRevive::SetCountTimeUI(int remainingTime) {
    remainingTime = std::clamp(remainingTime, 0, 3);
    if (!countHolderTransform) return;
    for (int i = 0; i < countHolderTransform->childCount(); ++i)
        countHolderTransform->GetChild(i)->gameObject()->SetActive(remainingTime == i + 1);
}

// The 3 stays for 0.2 + 0.9 = 1.1 s, then 2, 1 and an empty count for 0.9 s each, so the decline
// button appears after about 3.8 s.
eng::Routine UIRevive::IECountdown() {
    const std::string level = CurrentLevelString(uiManager.Get());
    VantroEventTracker::GameEventTracker::LogReviveDialogShow(level);
    if (btnNoThank) btnNoThank->gameObject()->SetActive(false);
    if (imageReviveTransform)
        eng::DOScale(imageReviveTransform.Get(), 1.15f, 0.35f)
            .SetEase(eng::Ease::OutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    SetCountTimeUI(3);
    co_await eng::WaitForSeconds(0.2);
    SetCountTimeUI(3);
    co_await eng::WaitForSeconds(0.9);
    SetCountTimeUI(2);
    co_await eng::WaitForSeconds(0.9);
    SetCountTimeUI(1);
    co_await eng::WaitForSeconds(0.9);
    SetCountTimeUI(0);
    co_await eng::WaitForSeconds(0.9);
    if (btnNoThank) btnNoThank->gameObject()->SetActive(true);
    co_await eng::NextFrame();
}

void UIRevive::OnRevive() {
    AdsManager::ShowRewarded(callbackReviveSuccess, nullptr, nullptr, AdsType::Revive, AdsSource::InGame, true);
}

}  // namespace tarvex
