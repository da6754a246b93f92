#include "platform/engine/ui/text.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"

namespace eng {

std::vector<TextSpan> Text::StyledSpans() const {
    TextSpan s;
    s.text = text_;
    s.color = color();
    s.fontSize = static_cast<float>(fontSize_);
    s.bold = bold_;
    return {s};
}

std::vector<TextSpan> Text::Lines() const {
    float width = 0.0f;
    if (wrap_)
        if (const RectTransform* rt = rectTransform()) width = rt->rect().width;
    // A label with no width yet does not wrap at all, rather than one character a line.
    return LayoutText(StyledSpans(), width > 0.0f ? width : 0.0f);
}

float Text::preferredWidth() const { return MeasureLines(LayoutText(StyledSpans(), 0.0f), lineSpacing_).width; }

float Text::preferredHeight() const { return MeasureLines(Lines(), lineSpacing_).height; }

void Text::Populate(const UIDrawContext& ctx, std::vector<UIDrawCommand>& out) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    Color c = color();
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    UITextRun run;
    glm::vec2 corners[4];
    Corners(ctx, rt->rect(), corners);
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    run.rect = Rect::MinMax(lo, hi);
    run.fontSize = static_cast<float>(fontSize_) * ctx.pixelScale;
    run.color = c;
    run.alignment = alignment_;
    run.bold = bold_;
    run.lineSpacing = lineSpacing_;
    run.spans = Lines();
    int line = 0;
    for (TextSpan& s : run.spans) {
        while (line < s.line) {
            run.text += '\n';
            ++line;
        }
        run.text += s.text;
        s.fontSize *= ctx.pixelScale;
        s.color.a *= ctx.alpha;
    }
    UIDrawCommand cmd;
    cmd.item = std::move(run);
    out.push_back(std::move(cmd));
}

}  // namespace eng
