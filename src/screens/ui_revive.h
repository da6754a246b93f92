// Revive offer, shown after the first loss of a level: a 3-2-1 countdown, a pulsing icon,
// the revive button (a rewarded advertisement) and, once the countdown has run out, the
// decline button. It never declines by itself.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace tarvex {

class UIManager;
class AnimatedButton;

class UIRevive : public eng::Component {
  public:
    eng::Ref<UIManager> uiManager;
    eng::Ref<eng::Transform> countHolderTransform;  // child i shows the digit i + 1
    eng::Ref<AnimatedButton> btnRevive;
    eng::Ref<eng::Transform> imageReviveTransform;
    eng::Ref<eng::Button> btnNoThank;
    eng::Callback<void()> callbackReviveSuccess;
    eng::Callback<void()> callbackNoRevive;

    static void Describe(eng::TypeBuilder<UIRevive>& t);

    void Awake() override;
    void Start() override;
    void SetupUI(eng::Callback<void()> callbackReviveSuccess, eng::Callback<void()> callbackNoRevive);
    void SetCountTimeUI(int remainingTime);

  private:
    eng::Routine IECountdown();
    void OnRevive();
};

}  // namespace tarvex
