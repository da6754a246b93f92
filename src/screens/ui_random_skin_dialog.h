// Random skin dialog: both unlock buttons of the store end here. It picks one locked skin
// at random, unlocks and wears it at once (stored before any animation), then plays the
// reveal: a highlight jumps between the slots of a grid 17 times with a click each, the won
// skin's picture lands in the last slot with the purchase sound, and a blinking line invites
// a tap that closes the dialog and refreshes the store. A moment after landing, the won skin
// grows into the middle of the grid with its name under it while the other slots fade
// (looks only: the close line and its timing are the reveal's).
//
//   hidden -> RandomSkin() -> shuffling (close button hidden) -> revealed (close shown)
//          -> close -> hidden after the popup's close wait
#pragma once

#include "economy/skin_data.h"
#include "platform/engine.h"

namespace tarvex {

class Popup;
class UIStoreDialog;

class UIRandomSkinDialog : public eng::Component {
  public:
    static constexpr int jumpCount = 17;              // highlight jumps before the reveal
    static constexpr float timeStart = 0.3f;          // seconds of game time before the first jump
    static constexpr float timePerJump = 0.15f;       // seconds of game time before each jump
    static constexpr float timeBeforeReveal = 0.2f;   // seconds of game time after the last jump
    static constexpr float timeBlinkOutLine = 0.1f;   // seconds per half blink of the highlight
    static constexpr float timeBlinkText = 0.5f;      // seconds per half blink of the close line
    static constexpr float timeBeforePresent = 0.5f;  // seconds of game time from landing to growing
    static constexpr float timePresent = 0.35f;       // seconds of game time the growth takes
    static constexpr float scalePresent = 2.3f;       // the won skin's size after growing, times a slot

    eng::Ref<UIStoreDialog> uiStoreDialog;
    eng::Ref<Popup> popup;
    eng::Ref<eng::Transform> goHolderItem;  // its children are the slots the highlight visits
    eng::Ref<eng::Image> imgOutLine;        // the jumping highlight
    eng::Ref<eng::Transform> goItem;        // the revealed item; hidden until the reveal
    eng::Ref<eng::Image> imgItem;
    eng::Ref<eng::Button> btnTapToClose;
    eng::Ref<eng::Text> txtTapToClose;
    eng::Ref<eng::Text> txtItemName;                     // optional: the won skin's name, shown as it grows
    eng::Ref<eng::CanvasGroup> cgHolderItem;             // optional: fades the slots as the won skin grows
    SkinData randSkin;                                   // the skin won this time
    eng::Color colorOutLineStart = eng::Color::White();  // imgOutLine's authored colour
    eng::Color colorTextTapStart = eng::Color::White();  // txtTapToClose's authored colour

    static void Describe(eng::TypeBuilder<UIRandomSkinDialog>& t);

    // Captures the authored colours and binds the close button (on the first showing).
    void Awake() override;
    // Picks, unlocks and wears a locked skin, then starts the reveal. The caller makes sure
    // a skin is locked (the store hides its unlock buttons otherwise).
    void RandomSkin();

  private:
    eng::Routine IERandomSkin();
    void OnTapToClose();
    void PresentItem();
    void ResetPresentation();
    eng::RoutineHandle revealRoutine_;
};

}  // namespace tarvex
