// AnimatedButton: the scaling push button used for nearly every control. Press scales down,
// release pops (max, min, 1.0); a primary click plays the Click sound at once and runs the
// listeners 0.1 s later (scaled time), whatever the animation's duration.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class AnimatedButton : public eng::Component,
                       public eng::PointerDownHandler,
                       public eng::PointerUpHandler,
                       public eng::PointerClickHandler {
  public:
    static constexpr float clickDelay = 0.1f;  // seconds between the click and the listeners

    bool interactable = true;
    bool isPopupAtStart = false;
    bool hasSound = true;
    float maxSize = 1.1f;   // scale at the top of the release pop (1 = as authored)
    float minSize = 0.9f;   // scale while pressed and at the bottom of the pop
    float duration = 0.1f;  // seconds per scale step
    eng::UIEvent m_OnClick;

    static void Describe(eng::TypeBuilder<AnimatedButton>& t);

    eng::UIEvent& onClick() { return m_OnClick; }
    eng::Image* image() const { return GetComponent<eng::Image>(); }

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerClick(const eng::PointerEventData& e) override;

    void Popup();
    void PressDown();
};

}  // namespace tarvex
