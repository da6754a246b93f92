/*
 * Keeps typed copies of two entries of the configuration dictionary for the update prompt, so a
 * later change there shows only after another UpdateConfigData.
 */
#include "services/game_config.h"

namespace tarvex {

GameConfig& GameConfig::GetInstance() {
    if (!instance_) instance_.reset(new GameConfig());
    return *instance_;
}

void GameConfig::UpdateConfigData(const ConfigData& adConfigData) {
    newVersion_ = std::get<std::string>(adConfigData.at("new_version"));
    updateMode_ = static_cast<UPDATE_MODE>(static_cast<int32_t>(std::get<int64_t>(adConfigData.at("update_mode"))));
}

void GameConfig::UpdateConfigData() { UpdateConfigData(RemoteConfig::GetInstance().configData); }

}  // namespace tarvex
