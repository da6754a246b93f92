// Canvas: the root of a tree of UI objects drawn over the screen (screen-space overlay).
// Layout happens in canvas units: the reference resolution (1080 x 1920) scaled to the
// screen. The canvas object's node is placed so that node positions below it are screen
// pixels (origin bottom left), as with an overlay canvas.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace eng {

// How the reference resolution is scaled to the screen.
enum class ScreenMatchMode {
    Expand,              // the whole reference area fits on screen (portrait layouts on any window)
    MatchWidthOrHeight,  // blend of fitting width (0) and height (1), see matchWidthOrHeight
    Shrink,              // the reference area covers the screen
    // The reference area turned to the screen's orientation (1080 x 1920 becomes 1920 x 1080
    // on a landscape window) fits on screen: the UI follows the screen's shorter side, so a
    // landscape desktop window gets the same button sizes as a phone of that width.
    ShorterSide,
};

template <>
struct FieldCodec<ScreenMatchMode> {
    static void Read(ScreenMatchMode& v, ContentValue j, const LinkContext& c);
};

class Canvas final : public Component {
  public:
    Canvas();
    ~Canvas() override;

    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // canvas units
    ScreenMatchMode matchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;  // 0 = match width, 1 = match height (MatchWidthOrHeight)
    int sortingOrder = 0;             // higher canvases draw above and take pointers first
    float maxScaleFactor = 0.0f;      // screen pixels per canvas unit at most; 0 = no limit

    // Whether a screen of this size lays the canvas out in landscape (wider than tall).
    static bool IsLandscape(glm::vec2 screen) { return screen.x > screen.y; }
    bool landscape() const;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas' size in canvas units (the screen divided by the scale factor).
    glm::vec2 size() const;
    // Screen pixels (origin bottom left) <-> canvas units (origin bottom left of the canvas).
    glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const { return screen / scaleFactor(); }
    glm::vec2 CanvasToScreenPoint(glm::vec2 canvas) const { return canvas * scaleFactor(); }

    // Scale factor for a screen size (what scaleFactor() uses with the current screen).
    float ScaleFor(glm::vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace eng
