// Graphic: a visible UI element with a colour that may take pointer hits. Image and Text
// derive from it. color()/SetColor are plain accessors so tweens and animations can drive them.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_draw_list.h"

namespace eng {

// What the UI system knows when a graphic draws itself.
struct UIDrawContext {
    float alpha = 1.0f;       // product of the CanvasGroup alphas above
    glm::mat4 world{1.0f};    // node -> screen pixels
    float pixelScale = 1.0f;  // screen pixels per node unit (for font sizes)
    bool clipped = false;
    Rect clipRect;  // screen pixels
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform* rectTransform() const;

    // Appends this graphic's draw commands (UIDrawList::AppendQuad / AppendText).
    virtual void Populate(const UIDrawContext& ctx, UIDrawList& out) = 0;

    // Makes room in the UI's draw list for what it draws, shown or not, so that its first
    // showing takes nothing from the heap; the room is given back when it is destroyed.
    void OnBuilt() override;
    const UIDrawRoom& builtRoom() const { return builtRoom_; }

  protected:
    // What it may draw in one frame.
    virtual UIDrawRoom DrawRoom() const { return {}; }

    template <class C>
    static void DescribeGraphic(TypeBuilder<C>& t) {
        t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
    }
    // The screen corners of the node's rectangle (or of a part of it, in 0..1 of the rect).
    static void Corners(const UIDrawContext& ctx, const Rect& local, glm::vec2 out[4]);

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    mutable Ref<RectTransform> rectTransform_;  // looked up on first use
    UIDrawRoom builtRoom_;                      // the room it holds in the UI's draw list
};

}  // namespace eng
