// StoredSettings: the player's stored settings (integers and texts), kept by the engine's
// key-value store in the per-user data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class KeyValueStore;

class StoredSettings {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // The stored whole number, of any size a 64-bit integer holds, or none (no key, or a text
    // or other value there); says nothing itself: for a key whose reader keeps the value in a
    // range of its own and reports what it found.
    static std::optional<int64_t> GetWholeNumber(std::string_view key);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static void SetInt(std::string_view key, int value);
    // Sets an integer that only ever rises (a level counter): when a store that opened late
    // merges the session's changes into its file, the larger value of the two stays.
    static void SetCounter(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save() {}  // every set is already committed, or waits for the next frame

    // One game action's changes (a purchase: coins, unlock, worn skin): the sets made while a
    // batch is open reach the file together, in one transaction, when the outermost batch
    // ends, so a kill leaves all of them or none. Reads see every set at once, as always.
    //
    //   { eng::StoredSettings::Batch purchase; SetInt(coins...); SetInt(unlock...); }
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        KeyValueStore* store_;
    };
};

}  // namespace eng
