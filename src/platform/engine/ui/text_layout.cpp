/*
 * Estimates text widths from a fixed table of character advances and uses them to break styled
 * spans into lines and to measure the result. LayoutText cuts each span into line breaks, runs of
 * spaces and words, and passes them to a Builder that tracks the current line and its width and
 * writes the output spans. MeasureLines then adds up widths and heights from the line numbers the
 * Builder gave those spans.
 */
#include "platform/engine/ui/text_layout.h"

#include <algorithm>

namespace eng {

namespace {

// Advance in em of one ASCII character (DejaVu Sans, rounded).
float Advance(unsigned char c) {
    switch (c) {
        case ' ':
            return 0.32f;
        case 'i':
        case 'j':
        case 'l':
        case '.':
        case ',':
        case ':':
        case ';':
        case '!':
        case '\'':
        case '|':
        case 'I':
            return 0.29f;
        case 'f':
        case 't':
        case 'r':
        case '(':
        case ')':
        case '[':
        case ']':
        case '-':
            return 0.40f;
        case 'm':
            return 0.97f;
        case 'w':
            return 0.82f;
        case 'M':
            return 0.86f;
        case 'W':
            return 0.99f;
        default:
            break;
    }
    if (c >= '0' && c <= '9') return 0.64f;
    if (c >= 'A' && c <= 'Z') return 0.72f;
    if (c >= 'a' && c <= 'z') return 0.60f;
    return 0.62f;
}

// Reads the length of a UTF-8 character from the high bits of its first byte: 0xC3 shifted right
// by 5 is 6, so two bytes.
size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts as one character
}

// Writes the laid-out spans over `out`, reusing its spans and their strings' storage, so that
// laying out a changed text of about the same shape allocates nothing.
struct Builder {
    std::vector<TextSpan>& out;
    size_t count = 0;  // spans of `out` written so far
    int line = 0;
    float width = 0.0f;
    void Append(const TextSpan& style, std::string_view piece, float w) {
        // Leaves before adding w, so a tiny remainder of width after a fully consumed word does
        // not count.
        if (piece.empty()) return;
        TextSpan* last = count ? &out[count - 1] : nullptr;
        if (last && last->line == line && last->bold == style.bold && last->fontSize == style.fontSize &&
            last->color == style.color) {
            last->text.append(piece);
        } else {
            // Slots past count are leftovers from an earlier layout; they are overwritten before
            // new ones are added.
            if (count == out.size()) out.emplace_back();
            TextSpan& s = out[count++];
            s.text.assign(piece);
            s.color = style.color;
            s.fontSize = style.fontSize;
            s.bold = style.bold;
            s.line = line;
        }
        width += w;
    }
    void NewLine() {
        // Spaces at the end of a broken line take no room.
        if (count && out[count - 1].line == line) {
            std::string& t = out[count - 1].text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            // A span that held only spaces gives its slot back, so the line is left without it.
            if (t.empty()) --count;
        }
        ++line;
        width = 0.0f;
    }
    // Must run last: it drops the leftover spans past count, which would otherwise show up as
    // text.
    void Finish() { out.resize(count); }
};

}  // namespace

// Sums advances in em, then scales by the font size. "Hi" at size 40 is (0.72 + 0.29) * 40 = 40.4,
// and 8 percent more in bold. Characters of more than one byte all count as 0.70 em.
float EstimateTextWidth(std::string_view s, float fontSize, bool bold) {
    float em = 0.0f;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = CharLength(c);
        em += n == 1 ? Advance(c) : 0.70f;
        i += n;
    }
    return em * fontSize * (bold ? 1.08f : 1.0f);
}

std::vector<TextSpan> LayoutText(const std::vector<TextSpan>& spans, float maxWidth) {
    std::vector<TextSpan> out;
    LayoutText(spans, maxWidth, out);
    return out;
}

// out must not be the same vector as spans, since it is overwritten while spans is still being
// read. A maxWidth of 0 or less turns wrapping off, leaving '\n' as the only break.
void LayoutText(const std::vector<TextSpan>& spans, float maxWidth, std::vector<TextSpan>& out) {
    Builder b{out};
    const bool wrap = maxWidth > 0.0f;
    for (const TextSpan& span : spans) {
        const std::string_view text = span.text;
        size_t pos = 0;
        while (pos < text.size()) {
            const char c = text[pos];
            // Carriage returns are dropped, so "\r\n" makes one break.
            if (c == '\r') {
                ++pos;
                continue;
            }
            if (c == '\n') {
                b.NewLine();
                ++pos;
                continue;
            }
            if (c == ' ') {
                const size_t end = text.find_first_not_of(' ', pos);
                const std::string_view spaces =
                    text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
                const float w = EstimateTextWidth(spaces, span.fontSize, span.bold);
                // Spaces that do not fit are swallowed by the break, so the next line starts with
                // the word. At the start of a line they are kept, which preserves indentation.
                if (wrap && b.width > 0.0f && b.width + w > maxWidth)
                    b.NewLine();  // the spaces fall at the break
                else
                    b.Append(span, spaces, w);
                pos += spaces.size();
                continue;
            }
            size_t end = text.find_first_of(" \n\r", pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view word = text.substr(pos, end - pos);
            pos = end;
            float w = EstimateTextWidth(word, span.fontSize, span.bold);
            // The width check keeps a word that is too long for any line from leaving an empty
            // line in front of it.
            if (wrap && b.width > 0.0f && b.width + w > maxWidth) b.NewLine();
            // A word longer than a whole line: break it between characters.
            while (wrap && w > maxWidth - b.width && !word.empty()) {
                size_t cut = 0;
                float used = 0.0f;
                while (cut < word.size()) {
                    const size_t n = CharLength(static_cast<unsigned char>(word[cut]));
                    const float cw = EstimateTextWidth(word.substr(cut, n), span.fontSize, span.bold);
                    // The first character on an empty line is taken even if it is too wide;
                    // without that exception a very narrow rectangle would never use up the word
                    // and the loop would not end.
                    if (b.width + used + cw > maxWidth && (cut > 0 || b.width > 0.0f)) break;
                    used += cw;
                    cut += n;
                }
                // Nothing fitted behind the text already on this line, so retry on a fresh one,
                // where at least one character is taken.
                if (cut == 0) {
                    b.NewLine();
                    continue;
                }
                b.Append(span, word.substr(0, cut), used);
                word.remove_prefix(cut);
                w -= used;
                if (!word.empty()) b.NewLine();
            }
            b.Append(span, word, w);
        }
    }
    b.Finish();
}

// Expects spans in line order, as LayoutText writes them, because the line count is read from the
// last span. A line with mixed sizes is as high as its largest: sizes 20 and 40 give 46 at spacing
// 1.
TextExtent MeasureLines(const std::vector<TextSpan>& spans, float lineSpacing) {
    TextExtent e;
    if (spans.empty()) return e;
    const int lines = spans.back().line + 1;
    std::vector<float> widths(static_cast<size_t>(lines), 0.0f), heights(static_cast<size_t>(lines), 0.0f);
    for (const TextSpan& s : spans) {
        const auto l = static_cast<size_t>(s.line);
        widths[l] += EstimateTextWidth(s.text, s.fontSize, s.bold);
        heights[l] = std::max(heights[l], LineHeight(s.fontSize, lineSpacing));
    }
    // An empty line (two breaks in a row) is as high as the line before it.
    for (size_t i = 1; i < heights.size(); ++i)
        if (heights[i] == 0.0f) heights[i] = heights[i - 1];
    for (size_t i = 0; i < widths.size(); ++i) {
        e.width = std::max(e.width, widths[i]);
        e.height += heights[i];
    }
    e.lines = lines;
    return e;
}

}  // namespace eng
