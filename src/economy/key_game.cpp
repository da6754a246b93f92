/*
 * Holds a constant table that describes the stored settings and looks a key up in it. It neither
 * reads nor writes a setting; the defaults are descriptive text, so changing one here does not
 * change the default a caller passes to the store.
 */
#include "economy/key_game.h"

#include <array>

namespace tarvex {

namespace {

using Kind = KeyGame::Kind;

// The array size has to follow the number of rows. Too many rows do not compile, while too few
// leave rows at the end with an empty key, which an empty search text would match.
constexpr std::array<KeyGame::StoredKey, 18> kStoredKeys{{
    {"CUR_LEVEL_KEY", Kind::Integer, "0", false,
     "0-based index of the level to play next; a win stores the won index + 1"},
    {"TOTAL_COIN_KEY", Kind::Integer, "0", false, "coin balance"},
    {"COUNT_GAME_PLAY", Kind::Integer, "0", false, "number of rating checks made; each check adds 1"},
    {"USE_SKIN_ID_KEY", Kind::Text, "00", false, "id of the skin the runner wears"},
    {"UNLOCKED_SKIN_ID_KEY", Kind::Integer, "0", true, "one key per skin id; 1 = that skin is unlocked"},
    {"SETTING_SFX_KEY", Kind::Bool, "true", false, "sound effects on"},
    {"SETTING_MUSIC_KEY", Kind::Bool, "true", false, "background music on"},
    {"SETTING_VIBRATE", Kind::Bool, "true", false, "vibration on"},
    {"RATE_ME_NEVER_SHOW", Kind::Integer, "0", false, "1 = never show the rating prompt again"},
    {"IS_SHOWED_NATIVE_RATE", Kind::Integer, "0", false,
     "1 = the platform's own review prompt has been requested once"},
    {"LAST_TIME_SHOW_RATE", Kind::LongText, "0", false, "Unix seconds when the rating prompt was last shown"},
    {"last_show_inter_key", Kind::LongText, "0", false,
     "Unix seconds of the last interstitial shown or rewarded advertisement completed"},
    {"IS_PURCHASED_REMOVE_ADS", Kind::Bool, "false", false,
     "advertisements removed by a purchase; read, never written by the game"},
    {"HAS_PREMIUM_MEMBERSHIP", Kind::Bool, "false", false,
     "premium membership, which also switches interstitials off; read, never written by the game"},
    {"RC_IS_FIRST_OPEN_TIME", Kind::Integer, "1", false,
     "1 until the first-open analytics property has been sent, then 0"},
    {"RC_IS_FETCH_CONFIG_SUCCESS", Kind::Bool, nullptr, false,
     "set to true after each successful remote-configuration fetch; never read"},
    {"DailyTimmer_LAST_PLAY_TIME_KEY", Kind::LongText, nullptr, false,
     "Unix seconds of the start of the current 24-hour period; the current time is written when absent"},
    {"DateInitialized", Kind::LongText, nullptr, false,
     "Unix seconds of the first run; the current time is written on the first run"},
}};

}  // namespace

// The span views static storage, so it and the pointers from FindStoredKey stay valid for the
// whole run.
std::span<const KeyGame::StoredKey> KeyGame::StoredKeys() { return kStoredKeys; }

const KeyGame::StoredKey* KeyGame::FindStoredKey(std::string_view key) {
    for (const StoredKey& k : kStoredKeys) {
        // The first matching row wins, so a full key that begins with a prefix row's text would
        // have to stand before that row. "UNLOCKED_SKIN_ID_KEY01" matches the prefix row, as does
        // the bare prefix; "TOTAL_COIN_KEY2" matches nothing, because other rows need equality.
        if (k.isPrefix ? key.starts_with(k.key) : key == k.key) return &k;
    }
    return nullptr;
}

}  // namespace tarvex
