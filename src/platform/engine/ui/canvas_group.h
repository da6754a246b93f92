// CanvasGroup: a switch for a whole UI subtree. Its alpha multiplies the alpha of every
// graphic below it (and of groups below it); with interactable off no control below
// receives pointer input; with blocksRaycasts off nothing below is hit by the pointer.
#pragma once

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

    static void Describe(TypeBuilder<CanvasGroup>& t);

  private:
    float alpha_ = 1.0f;  // opacity 0..1, multiplied into everything below
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// Product of the alphas of the enabled groups on the object and above it.
float GroupAlpha(const GameObject* go);
// False when an enabled group on the object or above it is not interactable.
bool GroupsAllowInteraction(const GameObject* go);

// RectMask: the object's rectangle clips the drawing and the pointer hits of everything below.
class RectMask final : public Component {};

}  // namespace eng
