// Rich-text label: a Text whose string carries style tags.
//   <b>bold</b>   <color=#RRGGBB>, <color=#RRGGBBAA> or <color=red>   <size=N>   <br> or '\n'
// Tags nest; a closing tag must match the innermost open tag. An unknown, malformed,
// unmatched or never-closed tag is shown as the plain text it is, never an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/text.h"

namespace eng {

// Splits marked-up text into styled spans, starting from `base` (its colour, size, boldness).
// Spans may hold '\n'; LayoutText breaks them into lines.
std::vector<TextSpan> ParseRichText(std::string_view markup, const TextSpan& base);
// The text without its tags (what the label reads as).
std::string StripRichText(std::string_view markup);
// Colour names the <color=...> tag knows (lower case); false when unknown.
bool RichTextNamedColor(std::string_view name, Color& out);

class RichText : public Text {
  public:
    static void Describe(TypeBuilder<RichText>& t);

  protected:
    std::vector<TextSpan> StyledSpans() const override;
    void StyledSpansInto(std::vector<TextSpan>& out) const override { out = StyledSpans(); }
};

}  // namespace eng
