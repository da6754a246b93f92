// Rich text: tags style their spans; anything that is not a well-formed known tag is text.
#include <gtest/gtest.h>

#include "platform/engine_host.h"

namespace {

struct Piece {
    std::string text;
    bool bold;
    eng::Color color;
    float size;
};

const eng::Color kBase(1, 1, 1, 1);
const eng::Color kRed(1, 0, 0, 1);
const eng::Color kHex(1, 0x80 / 255.0f, 0, 1);

std::vector<Piece> Parse(const std::string& markup) {
    eng::TextSpan base;
    base.color = kBase;
    base.fontSize = 40.0f;
    std::vector<Piece> out;
    for (const auto& s : eng::ParseRichText(markup, base)) out.push_back({s.text, s.bold, s.color, s.fontSize});
    return out;
}

}  // namespace

TEST(RichText, TagsStyleTheirTextAndNest) {
    struct Case {
        const char* markup;
        std::vector<Piece> want;
    };
    const Case cases[] = {
        {"plain", {{"plain", false, kBase, 40}}},
        {"a <b>bold</b> word", {{"a ", false, kBase, 40}, {"bold", true, kBase, 40}, {" word", false, kBase, 40}}},
        {"<color=red>R</color>", {{"R", false, kRed, 40}}},
        {"<color=#FF8000>o</color>", {{"o", false, kHex, 40}}},
        {"<color=#FF000080>h</color>", {{"h", false, eng::Color(1, 0, 0, 128 / 255.0f), 40}}},
        {"<size=60>big</size>", {{"big", false, kBase, 60}}},
        {"<b>x<color=red>y<size=20>z</size></color></b>",
         {{"x", true, kBase, 40}, {"y", true, kRed, 40}, {"z", true, kRed, 20}}},
        {"one<br>two", {{"one\ntwo", false, kBase, 40}}},
    };
    for (const Case& c : cases) {
        const auto got = Parse(c.markup);
        ASSERT_EQ(got.size(), c.want.size()) << c.markup;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].text) << c.markup;
            EXPECT_EQ(got[i].bold, c.want[i].bold) << c.markup;
            EXPECT_EQ(got[i].color, c.want[i].color) << c.markup;
            EXPECT_EQ(got[i].size, c.want[i].size) << c.markup;
        }
    }
}

TEST(RichText, MalformedOrUnknownTagsAreShownAsText) {
    struct Case {
        const char* markup;
        const char* shown;
    };
    const Case cases[] = {
        {"<i>italic</i>", "<i>italic</i>"},                        // unknown tag
        {"<b>never closed", "<b>never closed"},                    // no closing tag
        {"stray</b>", "stray</b>"},                                // closing without opening
        {"<b><color=red>x</b></color>", "<b>x</b>"},               // crossed: the inner pair wins, the rest is text
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},  // bad hex
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"a < b and c > d", "a < b and c > d"},
        {"<<b>x</b>", "<x"},
        {"<", "<"},
        {"<b", "<b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::StripRichText(c.markup), c.shown) << c.markup;
    // In the crossed case the colour pair still colours what it encloses.
    const auto crossed = Parse("<b><color=red>x</b></color>");
    ASSERT_EQ(crossed.size(), 2u);
    EXPECT_EQ(crossed[0].text, "<b>");
    EXPECT_EQ(crossed[1].text, "x</b>");
    EXPECT_EQ(crossed[1].color, kRed);
    EXPECT_FALSE(crossed[1].bold);
}

TEST(RichText, TheToastMessageBreaksIntoTwoLines) {
    eng::TextSpan base;
    base.fontSize = 40.0f;
    const auto laid =
        eng::LayoutText(eng::ParseRichText("No connections are available! \nCheck your network connection!", base), 0);
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(laid[0].text, "No connections are available!");  // the space before the break takes no room
    EXPECT_EQ(laid[1].text, "Check your network connection!");
    EXPECT_EQ(laid[1].line, 1);
}

TEST(TextLayout, WrappingKeepsEveryLineInsideTheWidth) {
    eng::TextSpan s;
    s.fontSize = 40.0f;
    s.text = "The quick brown fox jumps over the lazy dog and keeps running around the ring";
    const float width = 400.0f;
    const auto lines = eng::LayoutText({s}, width);
    const eng::TextExtent e = eng::MeasureLines(lines);
    EXPECT_GT(e.lines, 2);
    EXPECT_LE(e.width, width);
    std::string joined;
    for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l.text;
    EXPECT_EQ(joined, s.text);  // only the spaces at the breaks are gone
    // A word longer than a line is broken between characters rather than overflowing.
    s.text = std::string(40, 'W');
    const auto broken = eng::LayoutText({s}, width);
    EXPECT_GT(eng::MeasureLines(broken).lines, 1);
    EXPECT_LE(eng::MeasureLines(broken).width, width);
    // Bold text is estimated wider than regular text.
    EXPECT_GT(eng::EstimateTextWidth("LEVEL 12", 40, true), eng::EstimateTextWidth("LEVEL 12", 40, false));
}

// A label lays out its changed text into the spans it laid out before: what was there (more
// lines, other styles, trailing spaces) must not show through.
TEST(TextLayout, LayingOutIntoEarlierSpansGivesTheFreshLayout) {
    eng::TextSpan base;
    base.fontSize = 40.0f;
    const struct Case {
        const char* markup;
        float width;
    } cases[] = {
        {"Score <b>1250</b>\nBest <color=#ff0000>99999</color>", 0.0f},
        {"12", 0.0f},
        {"a long line that has to wrap at its spaces   ", 200.0f},
        {"\n\nthree\nlines", 0.0f},
        {"<b>bold</b> plain <size=20>small</size>", 120.0f},
        {"", 0.0f},
        {"Score <b>1251</b>\nBest <color=#ff0000>99999</color>", 0.0f},
    };
    std::vector<eng::TextSpan> kept;
    for (const Case& c : cases) {
        const std::vector<eng::TextSpan> spans = eng::ParseRichText(c.markup, base);
        eng::LayoutText(spans, c.width, kept);
        EXPECT_EQ(kept, eng::LayoutText(spans, c.width)) << c.markup;
    }
}
