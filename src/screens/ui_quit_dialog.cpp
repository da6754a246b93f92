/*
 * Shows the quit question and acts on the answer: quit ends the application at once, while stay
 * goes through Close.
 */
#include "screens/ui_quit_dialog.h"

#include "screens/widgets/animated_button.h"
#include "screens/widgets/popup.h"

namespace tarvex {

void UIQuitDialog::Describe(eng::TypeBuilder<UIQuitDialog>& t) {
    t.Field("popup", &UIQuitDialog::popup)
        .Field("btnQuit", &UIQuitDialog::btnQuit)
        .Field("btnStay", &UIQuitDialog::btnStay);
}

void UIQuitDialog::Awake() {
    eng::Ref<UIQuitDialog> self(this);
    if (btnQuit) btnQuit->onClick().AddListener([] { eng::Application::Quit(); });
    if (btnStay)
        btnStay->onClick().AddListener([self] {
            if (self) self->Close();
        });
}

void UIQuitDialog::Open() { gameObject()->SetActive(true); }

// With a popup the closing is left to it; without one the object is hidden directly, so the dialog
// closes in both cases.
void UIQuitDialog::Close() {
    if (popup)
        popup->_Close();
    else
        gameObject()->SetActive(false);
}

}  // namespace tarvex
