// Text: a label. Lines break at '\n' and, with wrap on, at spaces to fit the rectangle's
// width (using the font-free estimate of text_layout.h); the lines sit in the rectangle
// by one of nine anchors. A label may carry an outline (a rim of outlineWidth around every
// glyph) and a drop shadow (the outlined glyphs again, offset): display type for titles,
// numbers and buttons. Both are drawing only; they change no layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/text_layout.h"

namespace eng {

// Alignment in content: a name ("MiddleCenter") or its number (0..8).
template <>
struct FieldCodec<TextAnchor> {
    static void Read(TextAnchor& v, ContentValue j, const LinkContext& c);
};

class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    // Copies into the text's own room: the same or a shorter text takes nothing from the heap.
    void SetText(std::string_view t) { text_.assign(t); }
    int fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(int s) { fontSize_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool w) { wrap_ = w; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    const Color& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }  // canvas units
    void SetOutline(const Color& c, float width) {
        outlineColor_ = c;
        outlineWidth_ = width;
    }
    const Color& shadowColor() const { return shadowColor_; }
    glm::vec2 shadowOffset() const { return shadowOffset_; }  // canvas units
    void SetShadow(const Color& c, glm::vec2 offset) {
        shadowColor_ = c;
        shadowOffset_ = offset;
    }

    // The laid-out lines for the current rectangle (canvas units).
    std::vector<TextSpan> Lines() const;
    // Estimated size of the text without wrapping (canvas units).
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(const UIDrawContext& ctx, UIDrawList& out) override;

    static void Describe(TypeBuilder<Text>& t);

  protected:
    // One run of its text as laid out now (laying it out ahead of its first showing).
    UIDrawRoom DrawRoom() const override;

    template <class C>
    static void DescribeText(TypeBuilder<C>& t) {
        DescribeGraphic(t);
        t.Field("text", &Text::text_)
            .Field("fontSize", &Text::fontSize_)
            .Field("alignment", &Text::alignment_)
            .Field("bold", &Text::bold_)
            .Field("wrap", &Text::wrap_)
            .Field("lineSpacing", &Text::lineSpacing_)
            .Field("outlineColor", &Text::outlineColor_)
            .Field("outlineWidth", &Text::outlineWidth_)
            .Field("shadowColor", &Text::shadowColor_)
            .Field("shadowOffset", &Text::shadowOffset_);
    }
    // The styled pieces before line breaking: the text in the label's own style.
    virtual std::vector<TextSpan> StyledSpans() const;
    // The same into `out`, reusing its storage; a label laying out a changed text calls this.
    virtual void StyledSpansInto(std::vector<TextSpan>& out) const;

  private:
    // The lines as last laid out and what they were laid out for. They are laid out again
    // only when the text, colour, font size, boldness or wrapping width changes.
    struct LaidOut {
        bool valid = false;
        std::string text;
        Color color = Color::White();
        int fontSize = 0;  // canvas units
        bool bold = false;
        float width = 0.0f;            // canvas units
        std::vector<TextSpan> styled;  // the styled pieces the lines were laid out from
        std::vector<TextSpan> lines;
        std::string joined;  // the lines' text joined by '\n' (what a draw list shows)
    };
    // The lines for a rectangle of this width (used only with wrap on).
    const LaidOut& CurrentLines(float rectWidth) const;

    mutable LaidOut laidOut_;
    std::string text_;
    int fontSize_ = 40;  // canvas units
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;  // times the font's line height
    Color outlineColor_ = Color::Clear();
    float outlineWidth_ = 0.0f;  // canvas units; 0 = no outline
    Color shadowColor_ = Color::Clear();
    glm::vec2 shadowOffset_{0.0f, 0.0f};  // canvas units (y up); a clear colour = no shadow
};

}  // namespace eng
