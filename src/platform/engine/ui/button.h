// Button: runs its onClick listeners when clicked with the primary pointer (left mouse
// button or a touch): pointer down and up on the button without a drag in between. A
// button that is not interactable, or sits under a group that is not, ignores clicks.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "platform/engine/ui/ui_event.h"

namespace eng {

class Button : public Component, public PointerClickHandler {
  public:
    UIEvent onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Its own flag and every CanvasGroup above it allow input.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEventData& e) override;

    static void Describe(TypeBuilder<Button>& t);

  private:
    bool interactable_ = true;
};

}  // namespace eng
