// Text layout without a font: a per-character width estimate (close to DejaVu Sans, a little
// wider than League Spartan, the face the desktop build draws with, so wrapped lines always
// fit), line breaks and word wrapping. Headless and desktop
// runs lay text out the same way; the renderer only draws the lines it is given.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"

namespace eng {

// Where text sits in its rectangle (the nine anchors).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A piece of text in one style on one line. Spans never hold a line break.
struct TextSpan {
    std::string text;
    Color color = Color::White();
    float fontSize = 40.0f;  // canvas units (screen pixels in a draw list)
    bool bold = false;
    int line = 0;  // 0-based line index
    bool operator==(const TextSpan&) const = default;
};

// Estimated advance of a UTF-8 text, in the units of fontSize.
float EstimateTextWidth(std::string_view utf8, float fontSize, bool bold = false);
// Height of one line of text of this size.
inline float LineHeight(float fontSize, float lineSpacing = 1.0f) { return fontSize * 1.15f * lineSpacing; }

// Breaks styled text into lines: at '\n', and when maxWidth > 0 at spaces so that no line is
// wider than maxWidth (a single word wider than that is broken between characters).
// The input spans' line fields are ignored; the output spans carry their line.
std::vector<TextSpan> LayoutText(const std::vector<TextSpan>& spans, float maxWidth);
// The same into `out`, whose spans (and their strings' storage) are reused.
void LayoutText(const std::vector<TextSpan>& spans, float maxWidth, std::vector<TextSpan>& out);

struct TextExtent {
    float width = 0.0f;   // widest line, in fontSize's units
    float height = 0.0f;  // all lines, in fontSize's units
    int lines = 0;
};
TextExtent MeasureLines(const std::vector<TextSpan>& laidOut, float lineSpacing = 1.0f);

}  // namespace eng
