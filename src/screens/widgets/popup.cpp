/*
 * Runs a dialog from opening to hiding. Enabling it starts the sound and the fade and empties the
 * close callback, so a caller sets its callback after the object is enabled. _Close either hides
 * the object at once or leaves that to IEDisable, which runs the callback first.
 */
#include "screens/widgets/popup.h"

#include "feedback/audio_controller.h"
#include "platform/tween.h"

namespace tarvex {

void Popup::Describe(eng::TypeBuilder<Popup>& t) {
    t.Field("objectWillDisable", &Popup::objectWillDisable)
        .Field("imgBg", &Popup::imgBg)
        .Field("isHasCloseAnimation", &Popup::isHasCloseAnimation)
        .Field("hasSound", &Popup::hasSound);
}

void Popup::Awake() {
    if (imgBg) alphaMax = imgBg->color().a;
}

void Popup::OnEnable() {
    if (hasSound) audio::PlayOneHit(SoundFX::PopupOpen);
    if (imgBg) FadeBgAlpha(0.0f, alphaMax);
    callbackCompleteClosePopup = nullptr;
}

void Popup::FadeBgAlpha(float fromAmount, float toAmount) {
    if (!imgBg) return;
    eng::Color c = imgBg->color();
    c.a = fromAmount;
    imgBg->SetColor(c);
    eng::DOFade(imgBg.Get(), toAmount, timeOpenPopup).SetUpdate(true);
}

void Popup::_Close() {
    // Without a close animation the object goes at once, with no sound, fade or completion
    // callback.
    if (!isHasCloseAnimation) {
        if (objectWillDisable) objectWillDisable->SetActive(false);
        return;
    }
    if (auto* anim = GetComponent<eng::Animator>(); anim && anim->IsInState("Open")) anim->Play("Close");
    StartCoroutine(IEDisable());
    if (hasSound) audio::PlayOneHit(SoundFX::PopupClose);
    if (imgBg) FadeBgAlpha(alphaMax, 0.0f);
}

eng::Routine Popup::IEDisable() {
    co_await eng::WaitForSecondsRealtime(timeDisablePopup);
    // The callback runs before objectWillDisable is hidden.
    if (callbackCompleteClosePopup) callbackCompleteClosePopup();
    if (objectWillDisable) objectWillDisable->SetActive(false);
}

}  // namespace tarvex
