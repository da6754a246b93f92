/*
 * Runs the waiting overlay: Show puts it up and starts a delay that reveals the close button, and
 * Close takes it down and cancels that delay.
 */
#include "ads/wait_loading_ads_screen.h"

#include "util/tool_utils.h"

namespace tarvex {

void WaitLoadingAdsScreen::Awake() {
    eng::Ref<WaitLoadingAdsScreen> self(this);
    if (btnClose)
        btnClose->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

void WaitLoadingAdsScreen::Show() {
    if (goContainer) goContainer->SetActive(true);
    // Close leaves the button as it was, so a button revealed last time must be hidden again here.
    if (btnClose) btnClose->gameObject()->SetActive(false);
    eng::Ref<WaitLoadingAdsScreen> self(this);
    // After two Shows the first delay carries 1 while showSerial_ is 2, so it leaves the second
    // delay's handle alone.
    const int serial = ++showSerial_;
    delayShowClose_ = ToolUtils::DelayFunction(
        this,
        [self, serial] {
            if (!self) return;
            if (self->btnClose) self->btnClose->gameObject()->SetActive(true);
            // An earlier Show's delay forgets nothing: the latest one stays stoppable.
            if (serial == self->showSerial_) self->delayShowClose_ = eng::RoutineHandle();
        },
        timeShowClose);
}

void WaitLoadingAdsScreen::Close() {
    if (goContainer) goContainer->SetActive(false);
    if (delayShowClose_.IsRunning()) StopCoroutine(delayShowClose_);
    delayShowClose_ = eng::RoutineHandle();
}

}  // namespace tarvex
