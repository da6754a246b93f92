// Scenario scripts: every number is read one way (a plain decimal, finite, in range), and a
// bad one is refused with the file and line rather than accepted to stall or abort the run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>

#include "support/engine_fixture.h"

using namespace testing_support;

namespace {

// Plain decimals too large or too small for a double, and tiny ones a double holds.
const std::string kHugeTime = "at 1" + std::string(400, '0') + " tap";
// This is 1e-400: 399 zeros, then a 1 in the 400th decimal place. The smallest positive double is
// about 4.9e-324, so it would silently become 0 and is refused instead.
const std::string kTinyX = "at 1 tap 0." + std::string(399, '0') + "1 0.5";
// The 1 stands in decimal place 300, giving 1e-300, which is an ordinary double. The strings are
// spelled out because the script refuses exponents.
const std::string k1em300 = "0." + std::string(299, '0') + "1";
// 1e-320 lies below the normal double range, which ends near 2.2e-308, but a subnormal still holds
// it with less precision. It must be accepted, unlike kTinyX.
const std::string k1em320 = "0." + std::string(319, '0') + "1";
// 4.9e-324 is the smallest positive double, so this is the last value before underflow to zero.
const std::string k49em324 = "0." + std::string(323, '0') + "49";
// The test tables keep only the c_str() pointers of these strings, so the strings must live as
// long as the tests. They also have to stay above the tables, because initialisers in one file run
// from top to bottom.
const std::string kTinyTap = "at 2 tap " + k1em300 + " 0.5";
const std::string kTinyPress = "at 2 press " + k49em324 + " " + k1em320;

// Holds plain pointers and owns nothing: they refer to literals or to the constants above.
struct BadLine {
    const char* line;
    const char* says;  // part of the message after "file, line 2: "
};

// GoogleTest prints parameters with this, so a failure shows the script line instead of the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadLine& c) { return os << '"' << c.line << '"'; }

class ScriptBadNumber : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadNumber, IsRefusedWithFileLineAndReason) {
    const BadLine& c = GetParam();
    try {
        eng::ParseScript(std::string("at 0.1 tap\n") + c.line + "\nat 0.2 quit\n", "demo.txt");
        ADD_FAILURE() << "accepted: " << c.line;
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("demo.txt, line 2: "), std::string::npos) << what;
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
}

// The reason depends on the form of the text. '1e3' is a complete number but uses an exponent, so
// it is "not a plain decimal number", while '1e' is no number at all. A well-formed value can
// still be out of range: times run from 0 to 1000000, and x and y from 0 to 1.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptBadNumber,
                         ::testing::Values(BadLine{"at nan tap", "time: 'nan' is not a finite number"},
                                           BadLine{"at -nan tap", "time: '-nan' is not a finite number"},
                                           BadLine{"at inf tap", "time: 'inf' is not a finite number"},
                                           BadLine{"at infinity tap", "time: 'infinity' is not a finite number"},
                                           BadLine{kHugeTime.c_str(), "is too large or too small a number"},
                                           BadLine{"at 1e400 tap", "time: '1e400' is not a plain decimal number"},
                                           BadLine{"at 1e3 tap",
                                                   "time: '1e3' is not a plain decimal number (no exponent"},
                                           BadLine{"at +1E-3 tap", "time: '+1E-3' is not a plain decimal number"},
                                           BadLine{"at 1 tap 5e-1 0.5", "x: '5e-1' is not a plain decimal number"},
                                           BadLine{"at 1 tap 0.5 .5E0", "y: '.5E0' is not a plain decimal number"},
                                           BadLine{"at 1000000.5 tap", "time: '1000000.5' is not from 0 to 1000000"},
                                           BadLine{"at -1 tap", "time: '-1' is not from 0 to 1000000"},
                                           BadLine{"at 0x1p3 tap", "time: '0x1p3' is not a decimal number"},
                                           BadLine{"at 0.5abc tap", "time: '0.5abc' is not a decimal number"},
                                           BadLine{"at 1e tap", "time: '1e' is not a decimal number"},
                                           BadLine{"at 1 tap nan nan", "x: 'nan' is not a finite number"},
                                           BadLine{"at 1 tap inf 0.5", "x: 'inf' is not a finite number"},
                                           BadLine{"at 1 tap 0.5 -inf", "y: '-inf' is not a finite number"},
                                           BadLine{"at 1 tap 0x1p-1 0.5", "x: '0x1p-1' is not a decimal number"},
                                           BadLine{"at 1 tap 0.5abc 0.5", "x: '0.5abc' is not a decimal number"},
                                           BadLine{"at 1 press 0.5 1.5", "y: '1.5' is not from 0 to 1"},
                                           BadLine{"at 1 release -0.1 0.5", "x: '-0.1' is not from 0 to 1"},
                                           BadLine{kTinyX.c_str(), "is too large or too small a number"}));

// A script line with the time and point it must produce, whether the step is a tap, a press or a
// release.
struct GoodTap {
    const char* line;
    double at;  // seconds
    double x, y;
};

std::ostream& operator<<(std::ostream& os, const GoodTap& c) { return os << '"' << c.line << '"'; }

class ScriptGoodNumber : public ::testing::TestWithParam<GoodTap> {};

TEST_P(ScriptGoodNumber, IsReadAsThatNumber) {
    const GoodTap& c = GetParam();
    const eng::Script s = eng::ParseScript(c.line, "demo.txt");
    ASSERT_EQ(s.steps.size(), 1u);
    // Compared exactly, not approximately: the parser must give the same double the compiler gives
    // for the literal.
    EXPECT_EQ(s.steps[0].at, c.at);
    // -0.0 == 0.0 is true, so the comparison above would miss a negative zero. Only the sign bit
    // shows it.
    EXPECT_FALSE(std::signbit(s.steps[0].at)) << "-0 is read as 0";
    EXPECT_EQ(s.steps[0].x, c.x);
    EXPECT_EQ(s.steps[0].y, c.y);
}

// A tap without a point lands at 0.5, 0.5. The limits themselves are allowed (1000000 for time, 0
// and 1 for x and y), as are a leading plus, '.5' and '1.'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptGoodNumber,
    ::testing::Values(GoodTap{"at 3 tap", 3.0, 0.5, 0.5}, GoodTap{"at -0 tap 0.25 0.8", 0.0, 0.25, 0.8},
                      GoodTap{"at +1.5 tap .5 1.", 1.5, 0.5, 1.0}, GoodTap{"at 1000000 tap 1 0", 1e6, 1.0, 0.0},
                      GoodTap{kTinyTap.c_str(), 2.0, 1e-300, 0.5}, GoodTap{kTinyPress.c_str(), 2.0, 4.9e-324, 1e-320},
                      GoodTap{"at 2 release 0 1", 2.0, 0.0, 1.0}));

}  // namespace

// A tiny but valid fraction is played like any other point, and the steps after it still run.
TEST_F(EngineTest, ATapAtATinyFractionPlaysAndTheScriptGoesOn) {
    TempDir out;
    const std::string tracePath = out.str() + "/t.jsonl";
    MakeTraced(tracePath);
    harness->backend().SetScript(eng::ParseScript("at 0.1 tap " + k1em300 + " " + k1em320 + "\nat 0.5 quit\n", "s"));
    // Two seconds is only an upper bound, since the script's quit should end the run at 0.5.
    harness->RunSeconds(2);
    EXPECT_NEAR(harness->realtime(), 0.5, 1e-6) << "the quit after the tap ran";
    harness->Finish();
    std::ifstream in(tracePath);
    int downs = 0;
    // The trace holds one JSON object per line, so each line is parsed by itself.
    for (std::string l; std::getline(in, l);) {
        const auto j = nlohmann::json::parse(l);
        // Other trace entries are skipped, so downs counts presses only.
        if (j["kind"] != "input" || j["what"] != "down") continue;
        ++downs;
        EXPECT_NEAR(j["x"].get<double>(), 0.0, 1e-3);
        // A script y near 0 appears in the trace as the full screen height, so the two count y
        // from opposite edges.
        EXPECT_NEAR(j["y"].get<double>(), harness->backend().ScreenSize().y, 1e-3);
    }
    EXPECT_EQ(downs, 1);
}

// A key step names a key the desktop has, as it names it; any other name is a typing error
// refused at load with the file and line, not a step that silently presses nothing.
TEST(ScriptKey, AnUnknownKeyNameIsRefusedWithFileAndLine) {
    // These are near misses: wrong case ("Space"), numbers outside f1 to f12, a leading zero
    // ("f01"), two letters where one is a key, and a valid name with an extra letter ("lefts").
    for (const char* name : {"Foo", "Space", "spacebar", "f13", "f0", "f01", "ab", "-", "lefts"}) {
        SCOPED_TRACE(name);
        try {
            eng::ParseScript(std::string("at 0.1 tap\nat 1 key ") + name + "\n", "demo.txt");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("demo.txt, line 2: unknown key '" + std::string(name) + "'"), std::string::npos)
                << what;
        }
    }
    // Includes both ends of each range (a and z, 0 and 9, f1 and f12), so a limit that is off by
    // one fails here.
    for (const char* name : {"space", "escape", "return", "left", "right", "a", "z", "0", "9", "f1", "f12"}) {
        SCOPED_TRACE(name);
        const eng::Script s = eng::ParseScript(std::string("at 1 key ") + name + "\n", "demo.txt");
        ASSERT_EQ(s.steps.size(), 1u);
        // The name is kept as written, as the step's only argument.
        EXPECT_EQ(s.steps[0].args, std::vector<std::string>{name});
    }
}
