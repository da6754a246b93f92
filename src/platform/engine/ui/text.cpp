/*
 * Lays out a label's text and hands it to the UI draw list. Lines, preferredHeight, DrawRoom and
 * Populate all go through CurrentLines, which keeps the last layout in laidOut_ and redoes it only
 * when one of its inputs changes. Layout is done in canvas units; Populate scales a copy to
 * pixels. laidOut_ is mutable, so even the const methods may write to it.
 */
#include "platform/engine/ui/text.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"

namespace eng {

std::vector<TextSpan> Text::StyledSpans() const {
    std::vector<TextSpan> out;
    StyledSpansInto(out);
    return out;
}

void Text::StyledSpansInto(std::vector<TextSpan>& out) const {
    // Keeps the first span and its string's storage if there is one. Since that span may hold old
    // values, every field has to be set again below.
    out.resize(1);
    TextSpan& s = out[0];
    s.text = text_;
    s.color = color();
    s.fontSize = static_cast<float>(fontSize_);
    s.bold = bold_;
    s.line = 0;
}

// The returned reference points into laidOut_ and its contents change with the next layout, so use
// or copy it before changing the label.
const Text::LaidOut& Text::CurrentLines(float rectWidth) const {
    // A label with no width yet does not wrap at all, rather than one character a line.
    const float width = wrap_ && rectWidth > 0.0f ? rectWidth : 0.0f;
    LaidOut& l = laidOut_;
    const Color c = color();
    // Everything the layout depends on has to be compared here and stored below; an input left out
    // would leave stale lines on screen. With wrapping off the width is always 0, so resizing the
    // rectangle costs no new layout.
    if (l.valid && l.width == width && l.fontSize == fontSize_ && l.bold == bold_ && l.color == c && l.text == text_)
        return l;
    l.valid = true;
    l.text = text_;
    l.color = c;
    l.fontSize = fontSize_;
    l.bold = bold_;
    l.width = width;
    StyledSpansInto(l.styled);
    LayoutText(l.styled, width, l.lines);
    l.joined.clear();
    int line = 0;
    for (const TextSpan& span : l.lines) {
        for (; line < span.line; ++line) l.joined += '\n';
        l.joined += span.text;
    }
    return l;
}

std::vector<TextSpan> Text::Lines() const {
    const RectTransform* rt = wrap_ ? rectTransform() : nullptr;
    return CurrentLines(rt ? rt->rect().width : 0.0f).lines;
}

// Lays the text out afresh at width 0, leaving the cached lines alone. The height below, in
// contrast, follows the current wrapping.
float Text::preferredWidth() const { return MeasureLines(LayoutText(StyledSpans(), 0.0f), lineSpacing_).width; }

float Text::preferredHeight() const { return MeasureLines(Lines(), lineSpacing_).height; }

UIDrawRoom Text::DrawRoom() const {
    const RectTransform* rt = wrap_ ? rectTransform() : nullptr;
    const LaidOut& laid = CurrentLines(rt ? rt->rect().width : 0.0f);
    // A glyph a character at most, once for the fill and once more for each outline and shadow.
    const size_t passes = 1 + (shadowColor_.a > 0.0f ? 1 : 0) + (outlineColor_.a > 0.0f ? 1 : 0);
    // Joined lines can be longer than the text, through breaks put inside long words, or shorter,
    // through spaces dropped at breaks, so the larger size is taken. Ten bytes with a visible
    // shadow and no outline ask for 20 glyphs.
    const size_t chars = std::max(laid.joined.size(), text_.size());
    return {.texts = 1, .chars = chars, .spans = std::max<size_t>(1, laid.lines.size()), .glyphs = chars * passes};
}

void Text::Populate(const UIDrawContext& ctx, UIDrawList& out) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    Color c = color();
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    const Rect r = rt->rect();
    glm::vec2 corners[4];
    Corners(ctx, r, corners);
    // The run takes an upright rectangle, so the four corners are reduced to the box that encloses
    // them.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const LaidOut& laid = CurrentLines(r.width);
    UITextRun& run = out.AppendText();
    run.rect = Rect::MinMax(lo, hi);
    run.fontSize = static_cast<float>(fontSize_) * ctx.pixelScale;
    run.color = c;
    run.alignment = alignment_;
    run.bold = bold_;
    run.lineSpacing = lineSpacing_;
    run.spans = laid.lines;  // copy-assigned: the run's earlier spans lend their storage
    // Scales the run's copy only; the cached lines must stay in canvas units and unfaded for the
    // next frame.
    for (TextSpan& s : run.spans) {
        s.fontSize *= ctx.pixelScale;
        s.color.a *= ctx.alpha;
    }
    run.text = laid.joined;
    run.outlineColor = outlineColor_;
    run.outlineColor.a *= ctx.alpha;
    run.outlineWidth = outlineColor_.a > 0.0f ? std::max(0.0f, outlineWidth_) * ctx.pixelScale : 0.0f;
    run.shadowColor = shadowColor_;
    run.shadowColor.a *= ctx.alpha;
    run.shadowOffset = shadowOffset_ * ctx.pixelScale;
}

}  // namespace eng
