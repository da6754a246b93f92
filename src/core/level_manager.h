// Level choice and spawning: turns the stored level counter into the record to play,
// spawns its objects when the run starts and advances the counter on a win.
#pragma once

#include <limits>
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

    // The highest counter the game plays: its level number, counter + 1, must fit an int too.
    // A stored counter outside 0 .. maxLevelIndex (a damaged or hand-edited store) plays the
    // nearest end of that range, and a win on the last level keeps the counter there.
    static constexpr int maxLevelIndex = std::numeric_limits<int>::max() - 1;

    static void Describe(eng::TypeBuilder<LevelManager>& t);

    void Awake() override;
    void InitialConfig();
    // currentLevel + 1, the number the player sees ("LEVEL 1" for counter 0), held to
    // 1 .. maxLevelIndex + 1 whatever currentLevel holds.
    int GetCurrentLevelNumber() const;
    std::string GetCurrentLevelString() const;
    int GetLevelDataID() const;
    void PlayLevel();
    void IncreaseLevelPreferences();
};

}  // namespace tarvex
