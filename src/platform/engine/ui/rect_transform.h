// RectTransform: the rectangle of a UI object, laid out against its parent's rectangle.
//
// The anchors (fractions of the parent rectangle) give a reference area; sizeDelta is the
// size beyond the anchors' span; anchoredPosition places the pivot relative to the point
// between the anchors chosen by the pivot. Sizes are canvas units. The object's node holds
// the pivot position relative to the parent's pivot, so node scale and rotation (button
// presses, spins) apply around the pivot, and node positions under a canvas are screen
// pixels. Moving the node (a position tween) moves anchoredPosition with it.
//
// A UI object is a GameObject with a RectTransform under a Canvas object.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/ui/rect.h"

namespace eng {

class Canvas;

class RectTransform final : public Component {
  public:
    RectTransform() { ++layoutEpoch_; }
    ~RectTransform() override { ++layoutEpoch_; }

    // Marks every cached rectangle stale (a canvas came or went, or its settings changed).
    static void InvalidateLayouts() { ++layoutEpoch_; }
    // Equal readings mean no rectangle, canvas, parent, screen size or node changed between
    // them, so a layout done at the first reading still holds.
    struct LayoutReading {
        uint64_t epoch = 0, hierarchy = 0, clock = 0;
        glm::ivec2 screen{-1};
        bool operator==(const LayoutReading&) const = default;
    };
    static LayoutReading ReadLayoutState();
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(glm::vec2 size);

    // The rectangle in its own space (canvas units, origin at the pivot).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }

    // The rectangle on the canvas: canvas units, origin bottom left of the canvas. Node scale
    // and rotation are included (the bounding box of the turned corners).
    Rect canvasRect();
    // The rectangle on the screen: pixels, origin bottom left (bounding box of the corners).
    Rect screenRect();
    // The four corners on the screen: bottom left, bottom right, top right, top left.
    void GetScreenCorners(glm::vec2 out[4]);
    // Where the pivot is on the screen; SetScreenPosition moves the pivot there.
    glm::vec2 screenPosition();
    void SetScreenPosition(glm::vec2 screen);
    // A screen point in this rectangle's own space, and back.
    glm::vec2 ScreenToLocalPoint(glm::vec2 screen);
    glm::vec2 LocalToScreenPoint(glm::vec2 local);
    bool ContainsScreenPoint(glm::vec2 screen);

    // The canvas at the top of this UI tree; null when the object is not under one.
    Canvas* rootCanvas() const;
    bool IsCanvasRoot() const;

    // Writes the layout into the node (and first into the parents' nodes). The UI system
    // does this for every canvas each frame; the getters above do it for their chain.
    void Layout();

    static void Describe(TypeBuilder<RectTransform>& t);

  private:
    friend class UISystem;
    void ApplyLayout(const Rect& parentRect);
    // Layout(), returning rect() as laid out; LayoutChain always lays out.
    Rect LayoutAndRect();
    Rect LayoutChain();
    // rect() for a parent rectangle of this size (a non-root object).
    Rect RectInParentOfSize(glm::vec2 parentSize) const;
    glm::vec2 LocalFromScreen(glm::vec2 screen) const;  // without laying out first
    void ApplyRootLayout(const Canvas& canvas);
    RectTransform* parentRect() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};      // fractions of the parent rectangle
    glm::vec2 anchorMax_{0.5f, 0.5f};      // fractions of the parent rectangle
    glm::vec2 pivot_{0.5f, 0.5f};          // fractions of this rectangle
    glm::vec2 sizeDelta_{100.0f, 100.0f};  // canvas units
    glm::vec2 anchoredPosition_{0.0f};     // canvas units
    glm::vec2 lastWritten_{0.0f};          // screen pixels: node position the last layout wrote
    bool written_ = false;
    // rect() and the layout of the chain above are kept until a stamp changes: any rectangle
    // setter, RectTransform or canvas change (layoutEpoch_), any new parent anywhere, or
    // another screen size; the chain's layout also until any node anywhere moves.
    struct Stamp {
        uint64_t epoch = 0, hierarchy = 0;
        glm::ivec2 screen{-1};
        bool operator==(const Stamp&) const = default;
    };
    static Stamp CurrentStamp();
    inline static uint64_t layoutEpoch_ = 1;
    mutable Stamp rectStamp_;
    mutable Rect cachedRect_;
    Stamp layoutStamp_;
    uint64_t layoutClock_ = 0;  // Transform::versionClock() after the last layout of the chain
    // The parent's RectTransform, looked up again when the node's parent changes.
    mutable const Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
};

// The RectTransform of an object, or null.
RectTransform* GetRectTransform(const GameObject* go);

// Creates a UI object (GameObject + RectTransform) under parent.
GameObject* CreateUIObject(const std::string& name, Transform* parent);

}  // namespace eng
