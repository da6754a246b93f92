// GUI: immediate-mode labels and buttons for OnGUI. Rectangles are screen pixels counted
// from the top-left corner (y grows downwards). What they draw joins the frame's UI draw
// list after the canvases; GUI::Button is true in the frame in which the primary pointer
// was pressed and released inside its rectangle.
#pragma once

#include <string>

#include "platform/engine/color.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/text_layout.h"

namespace eng {

struct GUIStyle {
    int fontSize = 0;  // pixels; 0 = the default (20)
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    bool bold = false;
    bool wordWrap = false;
};

class GUI {
  public:
    static constexpr int kDefaultFontSize = 20;  // pixels

    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style = {});
    static bool Button(const Rect& rect, const std::string& text);
    static void Box(const Rect& rect, const std::string& text = "");

    // The rectangle on the screen (origin bottom left) of a GUI rectangle.
    static Rect ToScreen(const Rect& guiRect);
};

}  // namespace eng
