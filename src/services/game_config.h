// GameConfig: the update prompt's view of two configuration keys, "new_version" and
// "update_mode". One per process, created on first use; pushed fresh values after a
// successful fetch and re-read by the update prompt before it decides.
//
// Depends on RemoteConfig.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/remote_config.h"

namespace tarvex {

enum class UPDATE_MODE : int32_t { Disable = 0, SoftUpdate = 1, ForceUpdate = 2 };

class GameConfig {
  public:
    static GameConfig& GetInstance();

    // The newest published version; none until first updated.
    const std::optional<std::string>& NewVersion() const { return newVersion_; }
    // Disable until first updated; values other than 0, 1, 2 pass through as they are.
    UPDATE_MODE UpdateMode() const { return updateMode_; }

    // Copies "new_version" and "update_mode" from `adConfigData`.
    void UpdateConfigData(const ConfigData& adConfigData);
    // The same from RemoteConfig's configData.
    void UpdateConfigData();

    // Tests only: forgets the instance, as a new process would start without one.
    static void ResetForTests() { instance_.reset(); }

  private:
    GameConfig() = default;

    static inline std::unique_ptr<GameConfig> instance_;
    std::optional<std::string> newVersion_;
    UPDATE_MODE updateMode_ = UPDATE_MODE::Disable;
};

}  // namespace tarvex
