// PlayerPrefX: booleans and 64-bit integers on top of the stored settings, which hold only
// 32-bit integers and texts. A boolean is the integer 1 or 0; a 64-bit integer is always one
// decimal text (never split over two integers).
//
// Depends on eng::StoredSettings.
#pragma once

#include <cstdint>
#include <string>

namespace tarvex {

class PlayerPrefX {
  public:
    // Writes 1 for true, 0 for false.
    static void SetBool(const std::string& key, bool value);
    // True exactly when the stored integer is 1 (2, -1 ... read as false); the default
    // when the key is absent.
    static bool GetBool(const std::string& key, bool defaultValue = false);

    // Writes the value as decimal digits, with a leading minus sign when negative.
    static void SetLong(const std::string& key, int64_t value);
    // The stored decimal text as a 64-bit integer; the default when the key is absent
    // (nothing is written). A stored value that is not such a text (the game never writes
    // one) reads as the default and logs a warning naming the key.
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
};

}  // namespace tarvex
