#include "core/level_manager.h"

#include <algorithm>
#include <cstdint>

#include "core/game_manager.h"
#include "core/spawn_manager.h"
#include "economy/key_game.h"
#include "screens/ui_lobby.h"
#include "screens/ui_manager.h"

namespace tarvex {

void LevelManager::Describe(eng::TypeBuilder<LevelManager>& t) {
    t.Field("gameManager", &LevelManager::gameManager).Field("spawnManager", &LevelManager::spawnManager);
}

void LevelManager::Awake() {
    // The records are read once per process and shared by every scene load.
    if (listLevelData.empty()) listLevelData = LevelLibrary::Shared().records();
}

void LevelManager::InitialConfig() {
    if (listLevelData.empty()) listLevelData = LevelLibrary::Shared().records();
    // Read at any size: a counter beyond an int plays the nearer end, as a smaller one does.
    const std::optional<int64_t> stored = eng::StoredSettings::GetWholeNumber(KeyGame::CURRENT_LEVEL_KEY);
    currentLevel = static_cast<int>(std::clamp<int64_t>(stored.value_or(0), 0, maxLevelIndex));
    // The store keeps what it holds: the next win writes a counter from the sane range.
    if (!stored && eng::StoredSettings::HasKey(KeyGame::CURRENT_LEVEL_KEY))
        eng::Debug::LogWarning(std::string("LevelManager: the stored level counter ") + KeyGame::CURRENT_LEVEL_KEY +
                               " holds no whole number; playing LEVEL " + GetCurrentLevelString());
    else if (stored && currentLevel != *stored)
        eng::Debug::LogWarning(std::string("LevelManager: the stored level counter ") + KeyGame::CURRENT_LEVEL_KEY +
                               " = " + std::to_string(*stored) + " is outside 0.." + std::to_string(maxLevelIndex) +
                               "; playing LEVEL " + GetCurrentLevelString());
    levelData = listLevelData.at(static_cast<size_t>(GetLevelDataID()));
    if (gameManager && gameManager->uiManager && gameManager->uiManager->uiLobby)
        gameManager->uiManager->uiLobby->UpdateCurrentLevel(GetCurrentLevelString());
}

int LevelManager::GetCurrentLevelNumber() const {
    return static_cast<int>(std::clamp<int64_t>(int64_t{currentLevel} + 1, 1, int64_t{maxLevelIndex} + 1));
}

std::string LevelManager::GetCurrentLevelString() const { return std::to_string(GetCurrentLevelNumber()); }

int LevelManager::GetLevelDataID() const { return LevelRecordIndex(currentLevel); }

void LevelManager::PlayLevel() {
    if (!spawnManager) return;
    for (const ObjectData& d : levelData.listObjectData) spawnManager->SpawnObstacle(d);
}

void LevelManager::IncreaseLevelPreferences() {
    // The next counter, held to the range the game plays: the last level is played again.
    eng::StoredSettings::SetCounter(KeyGame::CURRENT_LEVEL_KEY, std::min(GetCurrentLevelNumber(), maxLevelIndex));
}

}  // namespace tarvex
