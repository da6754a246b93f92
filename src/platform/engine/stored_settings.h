// StoredSettings: the player's stored settings (integers and texts), kept by the engine's
// key-value store in the per-user data folder.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class StoredSettings {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save() {}  // every set is already committed, or waits for the next frame
};

}  // namespace eng
