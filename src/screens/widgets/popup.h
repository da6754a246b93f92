// Popup: the open/close protocol of dialogs. Opening plays a sound and fades the dimming
// background in; closing (with animation) switches the animator to "Close", fades out and
// hides the dialog 0.5 s of real time later. Fades and waits use real time.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace tarvex {

class Popup : public eng::Component {
  public:
    static constexpr float timeOpenPopup = 0.55f;    // seconds per background fade
    static constexpr float timeDisablePopup = 0.5f;  // seconds from closing to hiding

    eng::Ref<eng::GameObject> objectWillDisable;
    eng::Ref<eng::Image> imgBg;
    bool isHasCloseAnimation = false;
    bool hasSound = true;
    eng::Callback<void()> callbackCompleteClosePopup;
    float alphaMax = 0.2f;  // opacity (0..1) of the open background, read from imgBg on Awake

    static void Describe(eng::TypeBuilder<Popup>& t);

    void Awake() override;
    void OnEnable() override;
    void _Close();
    void SetCallbackCompleteClosePopup(eng::Callback<void()> cb) { callbackCompleteClosePopup = std::move(cb); }
    void FadeBgAlpha(float fromAmount, float toAmount);

  private:
    eng::Routine IEDisable();
};

}  // namespace tarvex
