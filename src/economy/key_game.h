// Stored-settings keys: the key constants of the economy and the one table of every key the
// game reads or writes, with its kind and default. Other classes keep their own constants
// next to the code that uses them (AudioController, AdsManager, RateMeDialog, DailyTimer);
// the table lists those too so that one place names every key.
//
// Depends on nothing; the values are read and written through eng::StoredSettings and PlayerPrefX.
#pragma once

#include <span>
#include <string_view>

namespace tarvex {

class KeyGame {
  public:
    static constexpr const char* CURRENT_LEVEL_KEY = "CUR_LEVEL_KEY";
    static constexpr const char* TOTAL_COIN_KEY = "TOTAL_COIN_KEY";
    static constexpr const char* COUNT_GAME_PLAY_KEY = "COUNT_GAME_PLAY";
    static constexpr const char* USE_SKIN_ID_KEY = "USE_SKIN_ID_KEY";
    static constexpr const char* UNLOCKED_SKIN_ID_KEY = "UNLOCKED_SKIN_ID_KEY";  // followed by a skin id
    // The application's identifier in the iOS store (six decimal digits). A store
    // configuration value; nothing on the platforms built here reads it.
    static constexpr const char* iosAppID = "000000";

    // How a stored value is encoded.
    enum class Kind {
        Integer,   // a 32-bit integer
        Text,      // a text
        Bool,      // the integer 1 or 0, through PlayerPrefX::SetBool / GetBool
        LongText,  // a 64-bit integer as decimal text, through PlayerPrefX::SetLong / GetLong
    };

    struct StoredKey {
        const char* key = "";
        Kind kind = Kind::Integer;
        // Value used when the key is absent, written as text ("0", "1", "true", "00");
        // null when there is no fixed default (never read, or the current time is written).
        const char* defaultValue = nullptr;
        bool isPrefix = false;  // the stored key is this text followed by an id
        const char* meaning = "";
    };

    // Every stored key of the game, in a fixed order.
    static std::span<const StoredKey> StoredKeys();
    // The entry for a stored key (a prefixed key matches its prefix entry); null when the
    // key is not one of the game's.
    static const StoredKey* FindStoredKey(std::string_view key);
};

}  // namespace tarvex
