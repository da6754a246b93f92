// BackButtonAction: what the phone's back button (Escape on the desktop) does while the object
// it sits on is shown: it presses `button`, as a tap on it would (press and pop animation,
// click sound, handlers). Every screen and dialog that can be left says so in its scene
// object with one of these, naming its close, cancel or home button; UIManager hands each
// back press to the one shown last (a dialog opened over the store goes first). The one shown
// last takes the press even when its button is hidden or cannot be pressed just then (the
// revive countdown, a reveal still running), so that nothing beneath it moves.
//
// Hooks: OnEnable puts it on top of the shown ones, OnDisable takes it off.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace tarvex {

class BackButtonAction : public eng::Component {
  public:
    eng::Ref<eng::GameObject> button;  // the button a back press presses

    static void Describe(eng::TypeBuilder<BackButtonAction>& t);

    void OnEnable() override;
    void OnDisable() override;

    // Gives a back press to the action shown last; false when none is shown.
    static bool HandleBackPressed();
    // Presses the button when it is shown and can be pressed; false when it cannot.
    bool Press();

  private:
    // Weak: an engine that ends tears its objects down without OnDisable.
    static std::vector<eng::Ref<BackButtonAction>>& Shown();
};

}  // namespace tarvex
