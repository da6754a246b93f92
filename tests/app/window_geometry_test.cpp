// The remembered window: what the game writes when it ends is what it reads next time, and a
// damaged window.json costs only the values it cannot give, with one warning naming the file
// and the fields.
#include "app/window_geometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace testing_support;

namespace {

// Drives WindowGeometry's Save and Load against a temporary folder and checks both the geometry
// that comes back and the message string filled beside it. Load returns a usable geometry in each
// case here and reports trouble through its warning, while Save answers true or false and explains
// a failure through its error. WriteFile plants raw text for the damage cases; it writes
// "window.json" but returns PathIn's path, so those cases depend on the two naming the same file.
std::string WriteFile(const TempDir& dir, const std::string& text) {
    dir.Write("window.json", text);
    return WindowGeometry::PathIn(dir.str());
}

}  // namespace

TEST(WindowGeometryFile, NoFileIsTheDefaultWindowWithoutAWord) {
    TempDir dir;
    // Starts non-empty so that the check below proves Load clears the string; a Load that left it
    // untouched would fail.
    std::string warning = "stale";
    const WindowGeometry g = WindowGeometry::Load(WindowGeometry::PathIn(dir.str()), warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(g.size, glm::ivec2(540, 960));
    EXPECT_FALSE(g.position.has_value());
    EXPECT_FALSE(g.fullscreen);
}

TEST(WindowGeometryFile, WhatIsSavedIsReadBack) {
    TempDir dir;
    const std::string path = WindowGeometry::PathIn(dir.str());
    // The first geometry has a negative coordinate and full screen on, the second the smallest and
    // largest allowed sides and no position. Both go to one path, so a position or full-screen
    // flag surviving from the first save would show up in the second read.
    for (const WindowGeometry& saved :
         {WindowGeometry{{600, 700}, glm::ivec2(-40, 2000), true}, WindowGeometry{{1, 16384}, std::nullopt, false}}) {
        std::string error;
        ASSERT_TRUE(saved.Save(path, error)) << error;
        std::string warning;
        const WindowGeometry read = WindowGeometry::Load(path, warning);
        EXPECT_EQ(warning, "");
        EXPECT_EQ(read.size, saved.size);
        EXPECT_EQ(read.position, saved.position);
        EXPECT_EQ(read.fullscreen, saved.fullscreen);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".new")) << "no half-written file left";
}

TEST(WindowGeometryFile, ADamagedFileKeepsTheDefaultsOfWhatItCannotGiveAndNamesIt) {
    struct Case {
        const char* name;
        const char* text;
        glm::ivec2 size;                     // what is read
        std::optional<glm::ivec2> position;  // what is read
        bool fullscreen;
        std::vector<std::string> named;  // in the warning, beside the file's path
    };
    // Width and height stand or fall together: width 0 with height 700 gives 540 x 960, not 540 x
    // 700, while the valid 5, 6 beside them is still used. The same goes for x and y, and 16385 is
    // one past the largest side.
    const std::vector<Case> cases = {
        {"not JSON", "{\"width\": 600,\n \"height\": }", {540, 960}, std::nullopt, false, {"not JSON", "line 2"}},
        {"not an object", "[600, 700]", {540, 960}, std::nullopt, false, {"not a JSON object"}},
        {"a side of zero",
         R"({"width": 0, "height": 700, "x": 5, "y": 6})",
         {540, 960},
         glm::ivec2(5, 6),
         false,
         {"'width' and 'height'", "1 to 16384"}},
        {"a side too large", R"({"width": 600, "height": 16385})", {540, 960}, std::nullopt, false, {"'height'"}},
        {"a side as text",
         R"({"width": "600", "height": 700, "fullscreen": true})",
         {540, 960},
         std::nullopt,
         true,
         {"'width'"}},
        {"a fraction", R"({"width": 600.5, "height": 700})", {540, 960}, std::nullopt, false, {"whole number"}},
        {"a place with one coordinate",
         R"({"width": 600, "height": 700, "x": 5})",
         {600, 700},
         std::nullopt,
         false,
         {"'x' and 'y'"}},
        {"a place far off", R"({"x": 5, "y": -70000})", {540, 960}, std::nullopt, false, {"-65535 to 65535"}},
        {"full screen as text",
         R"({"width": 600, "height": 700, "fullscreen": "yes"})",
         {600, 700},
         std::nullopt,
         false,
         {"'fullscreen' must be true or false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = WriteFile(dir, c.text);
        std::string warning;
        const WindowGeometry g = WindowGeometry::Load(path, warning);
        EXPECT_EQ(g.size, c.size);
        EXPECT_EQ(g.position, c.position);
        EXPECT_EQ(g.fullscreen, c.fullscreen);
        // A search limited to index 0 is a starts-with test: the warning has to open with the
        // file's path.
        EXPECT_EQ(warning.rfind(path, 0), 0u) << warning;
        for (const std::string& n : c.named) EXPECT_NE(warning.find(n), std::string::npos) << n << " in " << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line: " << warning;
    }
}

TEST(WindowGeometryFile, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    TempDir dir;
    const std::string path = WindowGeometry::PathIn(dir.str());
    std::string error;
    ASSERT_TRUE((WindowGeometry{{600, 700}, std::nullopt, false}).Save(path, error)) << error;
    // A folder where the new file would go.
    std::filesystem::create_directories(path + ".new/blocked");
    // The folder holding that name is not empty, so neither opening it as a file nor a plain
    // remove can clear the way.
    EXPECT_FALSE((WindowGeometry{{300, 300}, std::nullopt, false}).Save(path, error));
    EXPECT_NE(error.find(path + ".new"), std::string::npos) << error;
    std::string warning;
    // The two saves differ in size, so 600 x 700 here can only come from the first one.
    EXPECT_EQ(WindowGeometry::Load(path, warning).size, glm::ivec2(600, 700));
}

// A document the JSON reader fails on in any way (not only malformed text: a number beyond a
// double is a range error thrown while parsing) is the default window and one warning naming
// the file; nothing escapes Load to stop the start.
TEST(WindowGeometryFile, ADocumentTheReaderCannotHoldIsTheDefaultWindowWithAWarning) {
    for (const char* text :
         {R"({"size":[1e400,1]})", R"({"width": -1e400, "height": 700})", "[1e400]",
          R"({"width": 600, "height": 700, "x": 1E+999, "y": 0})", "\xff\xfe{}", "{\"a\": \"\xc3\"}"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        const std::string path = WriteFile(dir, text);
        std::string warning;
        WindowGeometry g;
        EXPECT_NO_THROW(g = WindowGeometry::Load(path, warning));
        EXPECT_EQ(g.size, glm::ivec2(540, 960));
        EXPECT_FALSE(g.position.has_value());
        EXPECT_FALSE(g.fullscreen);
        EXPECT_EQ(warning.rfind(path + ": not JSON", 0), 0u) << warning;
        EXPECT_NE(warning.find("default size"), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line: " << warning;
    }
}

// A whole number beyond 64 bits signed is read as itself, never wrapped round to a small one.
TEST(WindowGeometryFile, AHugeUnsignedNumberIsRefusedNotWrapped) {
    TempDir dir;
    const std::string path =
        WriteFile(dir, R"({"width": 600, "height": 700, "x": 18446744073709551615, "y": 18446744073709551614})");
    std::string warning;
    const WindowGeometry g = WindowGeometry::Load(path, warning);
    EXPECT_EQ(g.size, glm::ivec2(600, 700));
    EXPECT_FALSE(g.position.has_value()) << g.position->x << "," << g.position->y;
    EXPECT_NE(warning.find("'x' and 'y' must each be"), std::string::npos) << warning;
}
