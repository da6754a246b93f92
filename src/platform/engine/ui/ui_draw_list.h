// UI draw list: what the canvases and the OnGUI widgets put on the screen in one frame, in
// drawing order (later commands on top). Coordinates are screen pixels, origin bottom left.
// The desktop renderer turns quads into textured quads (sprite by name) and text runs into
// glyphs; the headless build keeps the list for tests and tools.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/text_layout.h"

namespace eng {

class GameObject;

struct UIQuad {
    glm::vec2 corners[4]{};  // bottom left, bottom right, top right, top left (node scale/rotation applied)
    glm::vec2 uv[4]{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    Rect rect;                 // bounding box of the corners
    Color color = Color::White();  // group alpha already multiplied in
    std::string sprite;        // sprite name; empty = plain colour
    float fillAmount = 1.0f;   // already applied to corners and uv
    bool preserveAspect = false;  // fit the sprite inside the corners (the renderer knows its size)
};

struct UITextRun {
    Rect rect;                 // the label's rectangle (bounding box on screen)
    std::string text;          // the whole text, lines joined by '\n' (as laid out)
    float fontSize = 40.0f;    // pixels
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;
    std::vector<TextSpan> spans;  // styled pieces with their lines; sizes in pixels
};

struct UIDrawCommand {
    std::variant<UIQuad, UITextRun> item;
    bool clipped = false;  // draw only inside clipRect (a scrolling list)
    Rect clipRect;
    Ref<GameObject> object;  // the object that drew it (none for OnGUI)

    std::string path() const;  // the drawing object's path, or "" 
    const UIQuad* quad() const { return std::get_if<UIQuad>(&item); }
    const UITextRun* text() const { return std::get_if<UITextRun>(&item); }
};

struct UIDrawList {
    std::vector<UIDrawCommand> commands;
    void Clear() { commands.clear(); }
    // The first text run whose text contains `needle` (tests and tools); null when none.
    const UITextRun* FindText(const std::string& needle) const {
        for (const auto& c : commands)
            if (const UITextRun* t = c.text(); t && t->text.find(needle) != std::string::npos) return t;
        return nullptr;
    }
};

}  // namespace eng
