// WaitLoadingAdsScreen: the full-screen overlay that AdsManager puts up while a rewarded ad
// is under way. Its close button shows only after 7 s of game time, so a player whose ad
// never came can get out; pressing it only takes the overlay down.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class WaitLoadingAdsScreen : public eng::Component {
  public:
    static constexpr float timeShowClose = 7.0f;  // seconds of scaled game time until the close button shows

    eng::Ref<eng::GameObject> goContainer;  // the overlay's visible content
    eng::Ref<eng::Button> btnClose;

    static void Describe(eng::TypeBuilder<WaitLoadingAdsScreen>& t) {
        t.Field("goContainer", &WaitLoadingAdsScreen::goContainer).Field("btnClose", &WaitLoadingAdsScreen::btnClose);
    }

    // When created: the close button is bound to Close.
    void Awake() override;
    // Puts the overlay up with its close button hidden, and starts the 7 s delay that shows it.
    void Show();
    // Takes the overlay down and stops the pending delay; the close button is left as it is.
    void Close();

    bool isShown() const { return goContainer && goContainer->activeSelf(); }

  private:
    eng::RoutineHandle delayShowClose_;  // the pending delayed call, or none
    int showSerial_ = 0;                 // counts Show calls
};

}  // namespace tarvex
