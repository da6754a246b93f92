// Game flow controller of the game scene: prepares the level on load, waits in the lobby or
// starts play at once on a replay, starts the run when the opening camera move ends, ends
// the run in a win or a loss, offers one revive per scene load, and reloads the scene.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace tarvex {

class CameraManager;
class UIManager;
class LevelManager;
class EffectManager;
class Player;

class GameManager : public eng::Component {
  public:
    eng::Ref<CameraManager> cameraManager;
    eng::Ref<UIManager> uiManager;
    eng::Ref<LevelManager> levelManager;
    eng::Ref<EffectManager> effectManager;
    std::vector<eng::Ref<eng::MeshRenderer>> listMapMesh;  // scenery that takes the accent colour
    float jumpWidth = 0.1f;                                // world units, half the distance between the two lanes
    float radiusBorder = 2.0f;                             // world units, ring radius at which level objects are placed
    static inline bool isReplay = false;                   // next load of the game scene skips the lobby
    bool isPlayingGame = false;
    bool isGameOver = false;
    bool isShowedRevive = false;
    eng::Ref<Player> player;

    static void Describe(eng::TypeBuilder<GameManager>& t);

    void Awake() override;
    void Start() override;

    void PlayGame();
    void GameOver(bool isWin);
    void ReloadScene();

  private:
    void InitialNewGame();
    void UpdateEnviroment();
    void OnStartPlay();
    void OnReviveSuccess();
    void OnNoRevive();
};

}  // namespace tarvex
