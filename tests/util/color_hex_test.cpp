/*
 * Checks how hexadecimal text becomes integers, fractions of 255 and colours. The tests walk
 * tables of inputs, and SCOPED_TRACE puts the failing text into the report. Parsing is strict:
 * text that is not entirely hex digits raises FormatError instead of giving a partial value.
 */
#include "util/color_hex.h"

#include <gtest/gtest.h>

#include <climits>

using tarvex::ColorHex;
using tarvex::FormatError;

TEST(ColorHexTest, HexToDecReadsBase16InEitherCase) {
    // Eight digits fill all 32 bits and are read as two's complement, so 80000000 is INT_MIN and
    // ffffffff is -1.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},      {"ff", 255},           {"FF", 255},           {"1A", 26},       {"1a", 26},
        {"00ff", 255}, {"7fffffff", INT_MAX}, {"80000000", INT_MIN}, {"ffffffff", -1},
    };
    for (const auto& [hex, value] : cases) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(ColorHex::HexToDec(hex), value);
    }
}

TEST(ColorHexTest, HexToDecFailsOnTextThatIsNotHexadecimal) {
    // Signs, spaces and prefixes are refused, and nine digits are more than 32 bits hold.
    for (const char* hex : {"", "g1", "#ff", "-1", " ff", "ff ", "123456789", "0x1"}) {
        SCOPED_TRACE(hex);
        EXPECT_THROW(ColorHex::HexToDec(hex), FormatError);
    }
}

TEST(ColorHexTest, HexToNormalizedFloatDividesBy255) {
    EXPECT_FLOAT_EQ(ColorHex::HexToNormalizedFloat("ff"), 1.0f);
    EXPECT_FLOAT_EQ(ColorHex::HexToNormalizedFloat("80"), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorHex::HexToNormalizedFloat("00"), 0.0f);
}

TEST(ColorHexTest, GetColorFromStringReadsPairsAndAlphaOnlyFromEightCharacters) {
    struct Case {
        const char* text;
        eng::Color expected;
    };
    const Case cases[] = {
        {"ff0000", {1, 0, 0, 1}},
        {"00FF00", {0, 1, 0, 1}},
        {"0000ff80", {0, 0, 1, 128.0f / 255.0f}},
        {"33669900", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0}},
        {"0000ff8", {0, 0, 1, 1}},     // 7 characters: the seventh is ignored
        {"0000ff00ff", {0, 0, 1, 1}},  // not exactly 8: alpha 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::Color got = ColorHex::GetColorFromString(c.text);
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }
}

TEST(ColorHexTest, GetColorFromStringFailsOnShortOrNonHexText) {
    // Five characters leave the blue pair incomplete. In ff0000zz the colour pairs are good, but
    // at eight characters the alpha pair is read too and fails.
    for (const char* text : {"", "fff", "ff00f", "#ff0000", "zz0000", "ff00gg", "ff0000zz"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ColorHex::GetColorFromString(text), FormatError);
    }
}
