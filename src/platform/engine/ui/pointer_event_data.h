// Pointer events of the UI canvas: what a handler receives, and the handler interfaces a
// component implements (beside Component) to receive them. The router sends each event to
// the nearest object, from the topmost raycast target under the pointer upwards, that has
// an active and enabled component implementing the interface.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/object.h"

namespace eng {

class GameObject;

// Left is the primary button: the left mouse button or any touch.
enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;  // mouse button, or 100 + finger id for touches (as Input reports it)
    bool touch = false;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};  // screen pixels: where the pointer went down
    glm::vec2 delta{0.0f};          // screen pixels moved since this pointer's last event
    glm::vec2 scrollDelta{0.0f};    // mouse-wheel notches (y positive away from the user)
    Ref<GameObject> pointerPress;   // object that received the press (or the click handler)
    bool dragging = false;
    bool IsPrimary() const { return button == PointerButton::Left; }
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Sent when a pointer goes down and up on the same handler without dragging in between.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Drags start once the pointer has moved kDragThreshold pixels from where it went down;
// a drag taken by another object than the pressed one cancels the press (no click).
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

// Mouse-wheel turns over the object (or a child that handles none itself).
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

inline constexpr float kDragThreshold = 10.0f;  // screen pixels

}  // namespace eng
