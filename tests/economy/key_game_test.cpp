/*
 * Pins the names, kinds and defaults of the stored settings, so that a renamed key or a changed
 * default fails here. A table of expected rows in literals is compared with the one KeyGame gives,
 * by size, by uniqueness and then row by row through FindStoredKey. The last test covers keys that
 * match by prefix and lookups that must find nothing.
 */
#include "economy/key_game.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using tarvex::KeyGame;
using Kind = KeyGame::Kind;

namespace {

// One expected row. The default is held as text whatever the kind, so an integer zero is "0" and a
// flag is "true" or "false".
struct ExpectedKey {
    const char* key;
    Kind kind;
    const char* defaultValue;  // null: no fixed default
    bool isPrefix;
};

// Every key the game stores, as the stored-settings table gives it.
const ExpectedKey kExpected[] = {
    {"CUR_LEVEL_KEY", Kind::Integer, "0", false},
    {"TOTAL_COIN_KEY", Kind::Integer, "0", false},
    {"COUNT_GAME_PLAY", Kind::Integer, "0", false},
    {"USE_SKIN_ID_KEY", Kind::Text, "00", false},
    {"UNLOCKED_SKIN_ID_KEY", Kind::Integer, "0", true},
    {"SETTING_SFX_KEY", Kind::Bool, "true", false},
    {"SETTING_MUSIC_KEY", Kind::Bool, "true", false},
    {"SETTING_VIBRATE", Kind::Bool, "true", false},
    {"RATE_ME_NEVER_SHOW", Kind::Integer, "0", false},
    {"IS_SHOWED_NATIVE_RATE", Kind::Integer, "0", false},
    {"LAST_TIME_SHOW_RATE", Kind::LongText, "0", false},
    {"last_show_inter_key", Kind::LongText, "0", false},
    {"IS_PURCHASED_REMOVE_ADS", Kind::Bool, "false", false},
    {"HAS_PREMIUM_MEMBERSHIP", Kind::Bool, "false", false},
    {"RC_IS_FIRST_OPEN_TIME", Kind::Integer, "1", false},
    {"RC_IS_FETCH_CONFIG_SUCCESS", Kind::Bool, nullptr, false},
    {"DailyTimmer_LAST_PLAY_TIME_KEY", Kind::LongText, nullptr, false},
    {"DateInitialized", Kind::LongText, nullptr, false},
};

}  // namespace

// Literals are used because saved values are found by these texts: a changed text would leave
// earlier saves unread. A constant's name may differ from its text, as CURRENT_LEVEL_KEY does.
TEST(KeyGameTest, ConstantsHoldTheStoredKeyNames) {
    EXPECT_STREQ(KeyGame::CURRENT_LEVEL_KEY, "CUR_LEVEL_KEY");
    EXPECT_STREQ(KeyGame::TOTAL_COIN_KEY, "TOTAL_COIN_KEY");
    EXPECT_STREQ(KeyGame::COUNT_GAME_PLAY_KEY, "COUNT_GAME_PLAY");
    EXPECT_STREQ(KeyGame::USE_SKIN_ID_KEY, "USE_SKIN_ID_KEY");
    EXPECT_STREQ(KeyGame::UNLOCKED_SKIN_ID_KEY, "UNLOCKED_SKIN_ID_KEY");
    const std::string ios = KeyGame::iosAppID;
    EXPECT_EQ(ios.size(), 6u);
    // npos means that no character other than a digit was found, so only the form of the id is
    // checked: six digits.
    EXPECT_EQ(ios.find_first_not_of("0123456789"), std::string::npos);
}

TEST(KeyGameTest, TableListsEveryStoredKeyOnceWithItsKindAndDefault) {
    const auto table = KeyGame::StoredKeys();
    // Equal sizes, no repeats and every expected key found prove together that both tables hold
    // the same keys.
    ASSERT_EQ(table.size(), std::size(kExpected));
    std::set<std::string> seen;
    for (const auto& k : table) EXPECT_TRUE(seen.insert(k.key).second) << "listed twice: " << k.key;

    for (const ExpectedKey& e : kExpected) {
        SCOPED_TRACE(e.key);
        const KeyGame::StoredKey* k = KeyGame::FindStoredKey(e.key);
        ASSERT_NE(k, nullptr);
        EXPECT_STREQ(k->key, e.key);
        EXPECT_EQ(k->kind, e.kind);
        EXPECT_EQ(k->isPrefix, e.isPrefix);
        if (e.defaultValue) {
            ASSERT_NE(k->defaultValue, nullptr);
            EXPECT_STREQ(k->defaultValue, e.defaultValue);
        } else {
            EXPECT_EQ(k->defaultValue, nullptr);
        }
        EXPECT_STRNE(k->meaning, "");
    }
}

TEST(KeyGameTest, PerSkinKeysMatchThePrefixEntryAndUnknownKeysMatchNothing) {
    // UNLOCKED_SKIN_ID_KEY07 has no entry of its own; it is found through the prefix entry, whose
    // key comes back without the 07.
    const KeyGame::StoredKey* k = KeyGame::FindStoredKey(std::string(KeyGame::UNLOCKED_SKIN_ID_KEY) + "07");
    ASSERT_NE(k, nullptr);
    EXPECT_STREQ(k->key, "UNLOCKED_SKIN_ID_KEY");
    // TOTAL_COIN_KEY is not a prefix entry, so a longer key must not match it. The next line shows
    // that case matters.
    EXPECT_EQ(KeyGame::FindStoredKey("TOTAL_COIN_KEY_X"), nullptr);
    EXPECT_EQ(KeyGame::FindStoredKey("cur_level_key"), nullptr);
    EXPECT_EQ(KeyGame::FindStoredKey(""), nullptr);
}
