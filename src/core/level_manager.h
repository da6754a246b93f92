// Level choice and spawning: turns the stored level counter into the record to play,
// spawns its objects when the run starts and advances the counter on a win.
#pragma once

#include <string>
#include <vector>

#include "core/level_data.h"
#include "platform/engine.h"

namespace tarvex {

class GameManager;
class SpawnManager;

class LevelManager : public eng::Component {
  public:
    eng::Ref<GameManager> gameManager;
    eng::Ref<SpawnManager> spawnManager;
    std::vector<LevelData> listLevelData;  // every record, in order (read from content/levels)
    LevelData levelData;                   // the record of this scene load
    int currentLevel = 0;                  // 0-based number of the level being played

    static void Describe(eng::TypeBuilder<LevelManager>& t);

    void Awake() override;
    void InitialConfig();
    std::string GetCurrentLevelString() const;
    int GetLevelDataID() const;
    void PlayLevel();
    void IncreaseLevelPreferences();
};

}  // namespace tarvex
