/*
 * Checks how PlayerPrefX keeps booleans and 64-bit integers in StoredSettings: a boolean as the
 * integer 1 or 0, a long as decimal text. Many tests write through one class and read through the
 * other, which pins the stored form itself and not just the round trip. An absent key or an
 * unreadable long gives the caller's default, and reading never changes the store.
 */
#include "economy/player_pref_x.h"

#include <climits>
#include <cstdint>

#include "support/engine_fixture.h"

using namespace testing_support;
using eng::StoredSettings;
using tarvex::PlayerPrefX;

using PlayerPrefXTest = EngineTest;

TEST_F(PlayerPrefXTest, SetBoolStoresTheIntegerOneOrZero) {
    PlayerPrefX::SetBool("A", true);
    PlayerPrefX::SetBool("B", false);
    // The defaults here and below differ from the expected results, so a value that was never
    // stored cannot pass by luck.
    EXPECT_EQ(StoredSettings::GetInt("A", -9), 1);
    EXPECT_EQ(StoredSettings::GetInt("B", -9), 0);
    EXPECT_TRUE(PlayerPrefX::GetBool("A", false));
    EXPECT_FALSE(PlayerPrefX::GetBool("B", true));
}

TEST_F(PlayerPrefXTest, GetBoolIsTrueExactlyForTheStoredIntegerOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{INT_MAX, false}}) {
        SCOPED_TRACE(c.stored);
        StoredSettings::SetInt("K", c.stored);
        // Asking with both defaults shows that the default counts only for an absent key: a stored
        // 2 reads as false even when the default is true.
        EXPECT_EQ(PlayerPrefX::GetBool("K", true), c.expected);
        EXPECT_EQ(PlayerPrefX::GetBool("K", false), c.expected);
    }
}

TEST_F(PlayerPrefXTest, GetBoolOfAnAbsentKeyGivesTheDefaultAndWritesNothing) {
    EXPECT_TRUE(PlayerPrefX::GetBool("SETTING_SFX_KEY", true));
    EXPECT_FALSE(PlayerPrefX::GetBool("IS_PURCHASED_REMOVE_ADS", false));
    EXPECT_FALSE(StoredSettings::HasKey("SETTING_SFX_KEY"));
    EXPECT_FALSE(StoredSettings::HasKey("IS_PURCHASED_REMOVE_ADS"));
}

TEST_F(PlayerPrefXTest, SetLongStoresOneDecimalTextAndGetLongReadsItBack) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // INT64_MIN is the hard row: its digits without the sign are one more than INT64_MAX, so a
    // reader that parses the digits first and negates afterwards would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {1700000000, "1700000000"},
        {4102444800123, "4102444800123"},  // past 32 bits
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefX::SetLong("LAST_TIME_SHOW_RATE", c.value);
        EXPECT_EQ(StoredSettings::GetString("LAST_TIME_SHOW_RATE", "absent"), c.text);
        // An integer read of a text entry falls back to its default, so a key written by SetLong
        // has to be read with GetLong.
        EXPECT_EQ(StoredSettings::GetInt("LAST_TIME_SHOW_RATE", -7), -7) << "never stored as an integer";
        EXPECT_EQ(PlayerPrefX::GetLong("LAST_TIME_SHOW_RATE", 99), c.value);
    }
}

TEST_F(PlayerPrefXTest, GetLongReadsADecimalTextWrittenDirectly) {
    // The text need not come from SetLong; any plain decimal text under the key is accepted.
    StoredSettings::SetString("last_show_inter_key", "1712345678");
    EXPECT_EQ(PlayerPrefX::GetLong("last_show_inter_key", 0), 1712345678);
}

TEST_F(PlayerPrefXTest, GetLongOfAnAbsentKeyGivesTheDefaultAndWritesNothing) {
    EXPECT_EQ(PlayerPrefX::GetLong("last_show_inter_key", 0), 0);
    EXPECT_EQ(PlayerPrefX::GetLong("last_show_inter_key", -42), -42);
    // The widest default must come back whole, without being narrowed to 32 bits on the way.
    EXPECT_EQ(PlayerPrefX::GetLong("last_show_inter_key", INT64_MAX), INT64_MAX);
    EXPECT_FALSE(StoredSettings::HasKey("last_show_inter_key"));
}

TEST_F(PlayerPrefXTest, AMalformedLongTextReadsAsTheDefaultWithAWarningNamingTheKey) {
    std::vector<std::string> warnings;
    // The callback refers to the local vector, so the subscription must not outlive it.
    const int sub = eng::Debug::Logger().Subscribe([&](eng::LogLevel level, const std::string& text) {
        if (level == eng::LogLevel::Warning) warnings.push_back(text);
    });
    // The whole text must be an optional minus and digits. The C function strtoll would take " 5",
    // "+5" and the leading 12 of "12x"; here each is malformed. The row of twenty nines has only
    // digits but exceeds INT64_MAX, about 9.2e18, and is refused too.
    for (const char* text : {"abc", "12x", "", " 5", "+5", "1.5", "99999999999999999999", "--1"}) {
        SCOPED_TRACE(text);
        // Emptied for each text, so that the count below means one warning per failed read.
        warnings.clear();
        StoredSettings::SetString("LAST_TIME_SHOW_RATE", text);
        EXPECT_EQ(PlayerPrefX::GetLong("LAST_TIME_SHOW_RATE", 123), 123);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"LAST_TIME_SHOW_RATE\""), std::string::npos) << warnings[0];
        // The stored text is left as it was.
        EXPECT_EQ(StoredSettings::GetString("LAST_TIME_SHOW_RATE", "?"), text);
    }
    eng::Debug::Logger().Unsubscribe(sub);
}

TEST(PlayerPrefXStoreTest, A64BitValueSurvivesARestartOfTheSqliteStore) {
    TempDir content, data;
    eng::HarnessOptions o;
    o.contentDir = content.str();
    o.memoryStore = false;
    o.dataDir = data.str();
    {
        // This engine must be gone before the next one opens the same data directory, hence the
        // inner scope.
        eng::Harness h(o);
        PlayerPrefX::SetLong("DateInitialized", 4102444800123);
        PlayerPrefX::SetBool("SETTING_VIBRATE", false);
    }
    eng::Harness h(o);
    // Defaults of 0 and true are the opposite of what was saved, so both reads pass only if the
    // values came from disk.
    EXPECT_EQ(PlayerPrefX::GetLong("DateInitialized", 0), 4102444800123);
    EXPECT_FALSE(PlayerPrefX::GetBool("SETTING_VIBRATE", true));
}
