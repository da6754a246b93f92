/*
 * Filters clicks before running the listeners; the walk up the groups comes last, after the
 * pointer, active state and own flag have passed.
 */
#include "platform/engine/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"

namespace eng {

bool Button::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

void Button::OnPointerClick(const PointerEventData& e) {
    if (!e.IsPrimary() || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
