/*
 * Checks the static helpers of ToolUtils against tables of inputs and expected results. The
 * string, time and rotation helpers are tested with plain TEST cases, since they depend on their
 * arguments alone. The others read engine state, so their tests run on the EngineTest fixture:
 * each first sets the wall clock, reachability or screen density, then calls the helper and
 * compares. SCOPED_TRACE in several loops names the row that failed.
 */
#include "util/tool_utils.h"

#include <climits>
#include <stdexcept>

#include "support/engine_fixture.h"

using namespace testing_support;
using tarvex::FormatError;
using tarvex::ToolUtils;

TEST(ToolUtilsTest, SplitStringToArrayIntParsesEveryNonEmptyPiece) {
    struct Case {
        const char* text;
        char seperator;
        std::vector<int> expected;
    };
    // The pieces are cut at the separator first and parsed after. "..1..2." gives "", "", "1", "",
    // "2", "", of which only 1 and 2 are kept, and the double space in "10 20  30" makes one more
    // empty piece. The INT_MAX and INT_MIN row holds both ends of the accepted range.
    const Case cases[] = {
        {"1.0.0", '.', {1, 0, 0}},
        {"", '.', {}},
        {"42", '.', {42}},
        {"..1..2.", '.', {1, 2}},  // empty pieces add nothing
        {".", '.', {}},
        {"-3,+4,007", ',', {-3, 4, 7}},
        {"2147483647|-2147483648", '|', {INT_MAX, INT_MIN}},
        {" 7 . 8 ", '.', {7, 8}},  // white space around a number is allowed
        {"10 20  30", ' ', {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text goes in once as a C string and once as a std::string; both must give the
        // same numbers.
        EXPECT_EQ(ToolUtils::SplitStringToArrayInt(c.text, c.seperator), c.expected);
        EXPECT_EQ(ToolUtils::SplitStringToArrayInt(std::string(c.text), c.seperator), c.expected);
    }
}

TEST(ToolUtilsTest, SplitStringToArrayIntFailsOnAnyPieceThatIsNotA32BitNumber) {
    // The whole piece must be a number, so trailing letters, a lone or doubled sign, hex and
    // exponents fail. "1.2.3,4" is cut at dots only, which leaves "3,4". 2147483648 and
    // -2147483649 are one past the ends of the range. The middle piece of "1. .2" is a space,
    // which is not empty and so is not skipped.
    for (const char* text :
         {"1.a.0", "1.0b", "1.2.3,4", "2147483648", "-2147483649", "1.-", "+-1", "1. .2", "0x10", "1e3"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ToolUtils::SplitStringToArrayInt(text, '.'), FormatError);
    }
    // Null text is an error, whereas the empty string above gives an empty array.
    EXPECT_THROW(ToolUtils::SplitStringToArrayInt(static_cast<const char*>(nullptr), '.'), FormatError);
    try {
        ToolUtils::SplitStringToArrayInt("1.x2.3", '.');
        FAIL() << "no error";
    } catch (const FormatError& e) {
        // The message must quote the piece at fault, so that a bad value can be found in a longer
        // text.
        EXPECT_NE(std::string(e.what()).find("\"x2\""), std::string::npos) << e.what();
    }
}

TEST(ToolUtilsTest, ConvertIntToTimeStringWritesTheShownPartsInOrder) {
    struct Case {
        int timer;
        const char* seperator;
        bool hour, minute, sec;
        const char* expected;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5. Hours neither wrap at 24 nor stop at two digits: 360000 gives
    // 100. A hidden part is dropped, not added to the next one, so 3725 without hours is 02:05 and
    // not 62:05. Negative times follow truncating division and each part keeps its own sign: -65
    // is 0 hours, -1 minute, -5 seconds.
    const Case cases[] = {
        {3725, " : ", true, true, true, "01 : 02 : 05"},
        {59, " : ", true, true, true, "00 : 00 : 59"},
        {360000, " : ", true, true, true, "100 : 00 : 00"},
        {0, "-", true, true, true, "00-00-00"},
        {3725, "x", true, false, true, "0105"},  // no minutes: hours and seconds side by side
        {3725, ":", true, true, false, "01:02"},
        {3725, ":", false, true, true, "02:05"},
        {3725, ":", true, false, false, "01"},
        {3725, ":", false, true, false, "02"},
        {3725, ":", false, false, true, "05"},
        {3725, ":", false, false, false, ""},
        {-65, ":", true, true, true, "00:-01:-05"},
        {-3725, ":", true, true, true, "-01:-02:-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ToolUtils::ConvertIntToTimeString(c.timer, c.seperator, c.hour, c.minute, c.sec), c.expected);
    }
    // The defaults are the " : " separator with all three parts shown.
    EXPECT_EQ(ToolUtils::ConvertIntToTimeString(3725), "01 : 02 : 05");
}

TEST(ToolUtilsTest, RotationAboutAnAxisMatchesTheEnginesNodeRotation) {
    struct Case {
        glm::vec3 v;
        float angle;
        glm::vec3 axis;
        glm::vec3 euler;  // the same rotation as node Euler angles
    };
    // Each axis lies along x, y or z, so the same turn can be written as a single Euler angle and
    // checked against the engine's own conversion.
    const Case cases[] = {
        {{1, 0, 0}, 90.0f, {0, 1, 0}, {0, 90, 0}},
        {{1, 2, 3}, 37.0f, {0, 5, 0}, {0, 37, 0}},  // the axis need not be of unit length
        {{0, 1, 0}, -45.0f, {1, 0, 0}, {-45, 0, 0}},
        {{1, 1, 0}, 180.0f, {0, 0, 1}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = ToolUtils::GetVectorByRotateVectorWithAngle(c.v, c.angle, c.axis);
        const glm::vec3 want = eng::EulerToQuat(c.euler) * c.v;
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
    // The table only proves that the helper and the engine agree; this fixes the sign of the turn
    // itself.
    const glm::vec3 x = ToolUtils::GetVectorByRotateVectorWithAngle({1, 0, 0}, 90.0f, {0, 1, 0});
    EXPECT_NEAR(x.z, -1.0f, 1e-6f);  // right-handed: +x turns towards -z about +y
    // A zero axis has no rotation: the vector comes back as it was, never NaN.
    EXPECT_EQ(ToolUtils::GetVectorByRotateVectorWithAngle({1, 2, 3}, 90.0f, {0, 0, 0}), glm::vec3(1, 2, 3));
}

using ToolUtilsEngineTest = EngineTest;

TEST_F(ToolUtilsEngineTest, UnixTimestampComesFromTheEnginesWallClock) {
    engine().clock().Pin(1700000000);
    EXPECT_EQ(ToolUtils::GetCurrentUnixTimestampSeconds(), 1700000000);
    engine().clock().Advance(86400);
    EXPECT_EQ(ToolUtils::GetCurrentUnixTimestampSeconds(), 1700086400);
}

TEST_F(ToolUtilsEngineTest, InternetIsAvailableForAnyReachability) {
    using R = eng::NetworkReachability;
    const std::pair<R, bool> cases[] = {
        {R::NotReachable, false}, {R::ReachableViaCarrierDataNetwork, true}, {R::ReachableViaLocalAreaNetwork, true}};
    for (const auto& [reach, expected] : cases) {
        engine().app().reachabilityOverride = static_cast<int>(reach);
        EXPECT_EQ(ToolUtils::IsInternetAvailable(), expected);
    }
}

TEST_F(ToolUtilsEngineTest, BannerSizeIsTheNearestWholePixelOf320By60Units) {
    struct Case {
        float dpi;
        float height, width;
    };
    // The size is units x dpi / 160, rounded. At 420 dpi the height is 60 x 2.625 = 157.5 and the
    // width 320 x 2.625 = 840. Rounding halves up would give 5 instead of 4 at 12 dpi, and a width
    // of 3 instead of 2 at 1.25 dpi.
    const Case cases[] = {
        {160.0f, 60.0f, 320.0f},  {480.0f, 180.0f, 960.0f},
        {420.0f, 158.0f, 840.0f},  // 157.5: halfway goes to the even neighbour
        {12.0f, 4.0f, 24.0f},      // 4.5 -> 4
        {4.0f, 2.0f, 8.0f},        // 1.5 -> 2
        {1.25f, 0.0f, 2.0f},       // width 2.5 -> 2
        {1.75f, 1.0f, 4.0f},       // width 3.5 -> 4
        {326.0f, 122.0f, 652.0f},  // 122.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        engine().input().SetScreen({1080, 1920}, c.dpi);
        EXPECT_EQ(ToolUtils::GetBannerHeight(), c.height);
        EXPECT_EQ(ToolUtils::GetBannerWidth(), c.width);
    }
}

TEST_F(ToolUtilsEngineTest, WithoutANavigationMeshNoPointIsFound) {
    // The two helpers report failure differently: the first returns an empty optional, the second
    // the zero vector rather than the centre it was given.
    EXPECT_FALSE(ToolUtils::GetClosestPointValidOnNavmesh({1, 2, 3}, 10.0f).has_value());
    EXPECT_EQ(ToolUtils::RandomNavmeshLocation({5, 0, 5}, 3.0f), glm::vec3(0.0f));
}

TEST_F(ToolUtilsEngineTest, TheSdkVersionReadFailsWhereThereIsNoAndroidRuntime) {
    try {
        ToolUtils::GetSDKVersionInt();
        FAIL() << "reported a version without an Android runtime";
    } catch (const std::runtime_error& e) {
        // The error has to name Android. An exception of another type would not be caught here and
        // would fail the test.
        EXPECT_NE(std::string(e.what()).find("Android"), std::string::npos) << e.what();
    }
}
