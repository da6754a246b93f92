// PlayerPrefs: the player's stored settings (integers and texts), kept by the engine's
// key-value store in the per-user data folder.
#pragma once

#include <string>

namespace eng {

class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save() {}  // every set is already committed, or waits for the next frame
};

}  // namespace eng
