/*
 * Turns a string with inline tags for bold, colour, size and line breaks into styled text spans.
 * Markup goes first through Tokenize, which cuts it into plain pieces and tags and marks the tags
 * that pair up, then through ParseRichText, which walks the tokens with a stack of styles and
 * merges neighbouring text of equal style. A tag that is unknown, malformed or unpaired is not an
 * error: its characters come out as text. Tokens hold views into the markup, so the markup must
 * outlive the parse.
 */
#include "platform/rich_text.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace eng {

namespace {

enum class TagKind { Bold, Color, Size, Break };

// One piece of the markup. color and size carry a value only on an opening tag of that kind. raw
// is kept for tags too, because a tag that finds no partner is shown as it was typed.
struct Token {
    bool isTag = false;
    bool closing = false;
    bool matched = false;  // an opening tag with its closing tag (or the closing one)
    TagKind kind = TagKind::Bold;
    Color color;
    float size = 0.0f;
    std::string_view raw;  // the characters of the token as written
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
    // The size check keeps a single quote character from counting as both the opening and the
    // closing quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Reads two hex digits per channel; alpha keeps its preset 1 when only six digits are
        // given. "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0, 1).
        for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
            const int hi = Hex(v[i]), lo = Hex(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    std::string lower(v);
    // The colour table is lower case and compared exactly, so "Red" matches only after this. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Color c;
    if (RichTextNamedColor(lower, c)) return c;
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v) {
    float f = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole value must be a number: "20px" stops before the end and is refused, as is a quoted
    // "20". Writing the test as !(f > 0) also turns away NaN, and the upper limit turns away
    // infinity.
    if (ec != std::errc() || end != v.data() + v.size() || !(f > 0.0f) || f > 1000.0f) return std::nullopt;
    return f;
}

// Reads the tag in `body` (the text between '<' and '>'); nullopt when it is not one we know.
std::optional<Token> ParseTag(std::string_view body) {
    Token t;
    t.isTag = true;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.remove_prefix(1);
        // A closing tag carries no value and must match exactly, so "/b " with a trailing space is
        // left as text.
        if (body == "b")
            t.kind = TagKind::Bold;
        else if (body == "color")
            t.kind = TagKind::Color;
        else if (body == "size")
            t.kind = TagKind::Size;
        else
            return std::nullopt;
        return t;
    }
    if (body == "b") {
        t.kind = TagKind::Bold;
        return t;
    }
    if (body == "br" || body == "br/" || body == "br /") {
        t.kind = TagKind::Break;
        // A break has no closing tag, so it counts as matched from the start and the pairing pass
        // in Tokenize skips it.
        t.matched = true;
        return t;
    }
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
    if (name == "color") {
        const auto c = ParseColor(value);
        if (!c) return std::nullopt;
        t.kind = TagKind::Color;
        t.color = *c;
        return t;
    }
    if (name == "size") {
        const auto s = ParseSize(value);
        if (!s) return std::nullopt;
        t.kind = TagKind::Size;
        t.size = *s;
        return t;
    }
    return std::nullopt;
}

// Works in two passes: the first cuts the string into tokens in order, the second pairs the tags.
// No character is dropped, so joining the raw of the tokens gives the input back.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    auto text = [&](std::string_view raw) {
        if (raw.empty()) return;
        // Join neighbouring plain pieces (a '<' that was no tag) into one.
        if (!out.empty() && !out.back().isTag && out.back().raw.data() + out.back().raw.size() == raw.data())
            out.back().raw = std::string_view(out.back().raw.data(), out.back().raw.size() + raw.size());
        else
            out.push_back({false, false, false, TagKind::Bold, {}, 0.0f, raw});
    };
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t lt = s.find('<', pos);
        if (lt == std::string_view::npos) {
            text(s.substr(pos));
            break;
        }
        text(s.substr(pos, lt - pos));
        const size_t gt = s.find('>', lt + 1);
        const size_t nextLt = s.find('<', lt + 1);
        // Another '<' before the next '>' means this one cannot open a tag. In "a < <b>x</b>" the
        // first '<' becomes text and the scan resumes right after it, so <b> is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            text(s.substr(lt, 1));  // a lone '<'
            pos = lt + 1;
            continue;
        }
        std::optional<Token> tag = ParseTag(s.substr(lt + 1, gt - lt - 1));
        if (tag) {
            tag->raw = s.substr(lt, gt - lt + 1);
            out.push_back(*tag);
        } else {
            text(s.substr(lt, gt - lt + 1));
        }
        pos = gt + 1;
    }
    // Pair closing tags with the innermost open tag of the same kind; the rest is plain text.
    std::vector<size_t> open;
    // open holds the indices of opening tags still waiting for a partner. A closing tag is
    // compared with the last of them only, so matched pairs nest and never cross: in
    // "<b><size=20>x</b></size>" the size pair matches while <b> and </b> stay text.
    for (size_t i = 0; i < out.size(); ++i) {
        Token& t = out[i];
        if (!t.isTag || t.kind == TagKind::Break) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && out[open.back()].kind == t.kind) {
            out[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
    return out;
}

}  // namespace

// Exact, case-sensitive lookup. out is written only on a hit, so on false the caller's colour is
// unchanged.
bool RichTextNamedColor(std::string_view n, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
    };
    for (const Named& e : kNames)
        if (n == e.name) {
            out = e.c;
            return true;
        }
    return false;
}

// The bottom of the stack is the base style and is never popped, because only matched closing tags
// pop and each of them follows its own matched opening tag. The returned spans may still contain
// '\n'; LayoutText splits them into lines later.
std::vector<TextSpan> ParseRichText(std::string_view markup, const TextSpan& base) {
    std::vector<TextSpan> out;
    std::vector<TextSpan> stack{base};
    auto emit = [&](std::string_view raw) {
        if (raw.empty()) return;
        const TextSpan& style = stack.back();
        // Text in the same style as the last span is added to it, so a tag that changes nothing,
        // such as <b> inside bold text, does not split the output.
        if (!out.empty() && out.back().color == style.color && out.back().fontSize == style.fontSize &&
            out.back().bold == style.bold) {
            out.back().text.append(raw);
            return;
        }
        TextSpan s = style;
        s.text = std::string(raw);
        s.line = 0;
        out.push_back(std::move(s));
    };
    for (const Token& t : Tokenize(markup)) {
        if (!t.isTag || !t.matched) {
            emit(t.raw);
            continue;
        }
        if (t.kind == TagKind::Break) {
            emit("\n");
            continue;
        }
        if (t.closing) {
            stack.pop_back();
            continue;
        }
        // A new style starts as a copy of the enclosing one, so nested tags combine: bold inside a
        // colour keeps the colour.
        TextSpan s = stack.back();
        if (t.kind == TagKind::Bold) s.bold = true;
        // The tag's alpha is scaled by the base alpha, not by that of an enclosing colour tag, so
        // a faded label fades its coloured parts too and nested colours do not fade twice. With a
        // base alpha of 0.5, "#FF000080" gives 128/255 * 0.5, about 0.25.
        if (t.kind == TagKind::Color) s.color = Color(t.color.r, t.color.g, t.color.b, t.color.a * base.color.a);
        if (t.kind == TagKind::Size) s.fontSize = t.size;
        stack.push_back(s);
    }
    return out;
}

// Runs the same parse as drawing does, so what is stripped is just what would be honoured:
// "<b>Hi</b><br>1 < 2" becomes "Hi", a line break and "1 < 2".
std::string StripRichText(std::string_view markup) {
    std::string s;
    for (const TextSpan& span : ParseRichText(markup, TextSpan{})) s += span.text;
    return s;
}

std::vector<TextSpan> RichText::StyledSpans() const {
    TextSpan base;
    base.color = color();
    base.fontSize = static_cast<float>(fontSize());
    base.bold = bold();
    return ParseRichText(text(), base);
}

}  // namespace eng
