/*
 * Decides when to ask for a rating and records the answer in stored settings. CheckShowRateDialog
 * counts a request and may schedule ShowRateDialog, which reads the settings and the clock when
 * the delay ends, so an answer given meanwhile still counts. The never and rate buttons bound in
 * Awake write the setting that ShowRateDialog tests first, then close the dialog.
 */
#include "services/rate_me_dialog.h"

#include "economy/player_pref_x.h"
#include "platform/store_review.h"
#include "screens/widgets/animated_button.h"
#include "screens/widgets/popup.h"
#include "services/tracker/general_game_event_tracker.h"
#include "util/tool_utils.h"

namespace tarvex {

using VantroEventTracker::GeneralGameEventTracker;

void RateMeDialog::Describe(eng::TypeBuilder<RateMeDialog>& t) {
    t.Field("goContainer", &RateMeDialog::goContainer)
        .Field("popup", &RateMeDialog::popup)
        .Field("btnRate", &RateMeDialog::btnRate)
        .Field("btnNotNow", &RateMeDialog::btnNotNow)
        .Field("btnNever", &RateMeDialog::btnNever);
}

void RateMeDialog::Awake() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    Instance = this;
    eng::DontDestroyOnLoad(gameObject());
    // The handlers keep a handle and test it, since a click may come after this dialog is gone.
    eng::Ref<RateMeDialog> self(this);
    if (btnNotNow)
        btnNotNow->onClick().AddListener([self] {
            if (self) self->CloseRateDialog();
        });
    if (btnNever)
        btnNever->onClick().AddListener([self] {
            if (!self) return;
            eng::StoredSettings::SetInt(IS_NEVER_SHOW_RATE, 1);
            self->CloseRateDialog();
        });
    if (btnRate)
        btnRate->onClick().AddListener([self] {
            if (!self) return;
            self->RateMeInStore();
            eng::StoredSettings::SetInt(IS_NEVER_SHOW_RATE, 1);
            self->CloseRateDialog();
        });
}

void RateMeDialog::CheckShowRateDialog(bool isWin, int maxGameWillShow, float showDelay,
                                       eng::GameObject* askingScreen) {
    const int count = eng::StoredSettings::GetInt(COUNT_GAME_PLAY, 0) + 1;
    eng::StoredSettings::SetCounter(COUNT_GAME_PLAY, count);
    // With maxGameWillShow 5, a loss passes at count 5 but not at 4 or 6; a win passes at any
    // count.
    if (count != maxGameWillShow && !isWin) return;
    const eng::Ref<eng::GameObject> screen(askingScreen);
    // A destroyed screen reads as none through the handle; bound tells that case, which cancels
    // the prompt, from a call that named no screen.
    const bool bound = askingScreen != nullptr;
    ToolUtils::DelayFunction(
        this,
        [screen, bound] {
            if (bound && !(screen && screen->activeInHierarchy())) {
                eng::Debug::Log("vanlog RateMeDialog the end screen was left; no prompt over the run");
                return;
            }
            if (Instance) Instance->ShowRateDialog();
        },
        showDelay);
}

void RateMeDialog::ShowRateDialog() {
    if (eng::StoredSettings::GetInt(IS_NEVER_SHOW_RATE, 0) == 1) return;
    const int64_t now = ToolUtils::GetCurrentUnixTimestampSeconds();
    // A time stamp in the future (the clock was set back) gives a negative age: no prompt
    // until the clock has passed it by more than the period.
    const int64_t elapsed = now - PlayerPrefX::GetLong(LAST_TIME_SHOW_RATE, 0);
    // With no stored stamp the age is now - 0, far above the period, so a first prompt passes. An
    // age of exactly 86400 still waits; 86401 passes.
    if (elapsed <= ratePeriod) return;
    if (eng::StoredSettings::GetInt(IS_SHOWED_NATIVE_RATE, 0) == 1) {
        if (goContainer) goContainer->SetActive(true);
        eng::Debug::Log("vanlog RateMeDialog Show Rate Me Dialog");
    } else {
        // Stored before the request and with no result read, so one request uses up the native
        // prompt.
        eng::StoredSettings::SetInt(IS_SHOWED_NATIVE_RATE, 1);
        eng::StoreReview().RequestReview();
        eng::Debug::Log("vanlog RateMeDialog Call Native Review");
        GeneralGameEventTracker::LogRateMeNativeShow();
    }
    // Attempts refused above leave the stamp as it was, so they don't lengthen the wait.
    PlayerPrefX::SetLong(LAST_TIME_SHOW_RATE, now);
}

void RateMeDialog::RateMeInStore() {
    GeneralGameEventTracker::LogRateMeClick();
    eng::Application::OpenURL(StoreUrl());
}

void RateMeDialog::CloseRateDialog() {
    if (popup)
        popup->_Close();
    else if (goContainer)
        goContainer->SetActive(false);
}

std::string RateMeDialog::StoreUrl() { return "market://details?id=" + eng::Application::identifier(); }

}  // namespace tarvex
