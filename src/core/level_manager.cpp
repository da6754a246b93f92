#include "core/level_manager.h"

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
    currentLevel = eng::PlayerPrefs::GetInt(KeyGame::CURRENT_LEVEL_KEY, 0);
    levelData = listLevelData.at(static_cast<size_t>(GetLevelDataID()));
    if (gameManager && gameManager->uiManager && gameManager->uiManager->uiLobby)
        gameManager->uiManager->uiLobby->UpdateCurrentLevel(std::to_string(currentLevel + 1));
}

std::string LevelManager::GetCurrentLevelString() const { return std::to_string(currentLevel + 1); }

int LevelManager::GetLevelDataID() const { return LevelRecordIndex(currentLevel); }

void LevelManager::PlayLevel() {
    if (!spawnManager) return;
    for (const ObjectData& d : levelData.listObjectData) spawnManager->SpawnObstacle(d);
}

void LevelManager::IncreaseLevelPreferences() {
    eng::PlayerPrefs::SetInt(KeyGame::CURRENT_LEVEL_KEY, currentLevel + 1);
}

}  // namespace tarvex
