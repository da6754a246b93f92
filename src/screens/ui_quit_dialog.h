// Quit dialog: the lobby's answer to the back button (Escape on the desktop). It asks before
// the game ends: quit ends it, stay (or back again) closes the dialog.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class Popup;
class AnimatedButton;

class UIQuitDialog : public eng::Component {
  public:
    eng::Ref<Popup> popup;
    eng::Ref<AnimatedButton> btnQuit;
    eng::Ref<AnimatedButton> btnStay;

    static void Describe(eng::TypeBuilder<UIQuitDialog>& t);
    void Awake() override;

    void Open();
    void Close();
};

}  // namespace tarvex
