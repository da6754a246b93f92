/*
 * Polls the engine's input and raises the static touch events from it. The else-if chains decide
 * which change wins when several fall in one frame.
 */
#include "core/input_manager.h"

namespace tarvex {

void InputManager::Update() {
    eng::Input& in = eng::GetInput();
    if (eng::Application::isMobilePlatform()) {
        if (in.touchCount() == 0) return;
        const eng::Touch& t = in.GetTouch(0);
        if (t.phase == eng::TouchPhase::Ended) {
            OnTouchedUp.Raise();
        } else if (t.phase == eng::TouchPhase::Began) {
            // On a 1080 pixel wide screen x = 539 is left and x = 540 is right.
            const float half = static_cast<float>(in.screenSize().x) * 0.5f;
            OnTouchedDown.Raise(t.position.x < half ? TouchDirection::left : TouchDirection::right);
        }
        return;
    }
    if (in.GetKeyDown("left")) {
        OnTouchedDown.Raise(TouchDirection::left);
    } else if (in.GetKeyDown("right")) {
        OnTouchedDown.Raise(TouchDirection::right);
    } else if (in.GetKeyUp("left") || in.GetKeyUp("right")) {
        OnTouchedUp.Raise();
    } else if (in.anyKeyDown()) {
        // Tested last because an arrow press also counts as any key.
        OnTouchedDown.Raise(TouchDirection::none);
    }
}

}  // namespace tarvex
