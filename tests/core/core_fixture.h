// Test support for the game core: the real content booted to the game scene, with handles
// on the scene's managers, one-tap input, hand-made level records and a trace recorder.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player.h"
#include "core/spawn_manager.h"
#include "economy/key_game.h"
#include "feedback/audio_controller.h"
#include "screens/ui_end_game.h"
#include "screens/ui_game_play.h"
#include "screens/ui_lobby.h"
#include "screens/ui_manager.h"
#include "screens/ui_revive.h"
#include "support/game_fixture.h"

namespace testing_support {

// Angle in degrees between two rotations (0 when they are the same orientation).
inline float RotationGap(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

inline tarvex::LevelData MakeLevel(std::vector<tarvex::ObjectData> objects) {
    tarvex::LevelData l;
    l.accentColor = eng::Color{0.2f, 0.3f, 0.4f, 1.0f};
    l.listObjectData = std::move(objects);
    return l;
}

inline tarvex::ObjectData Obstacle(float angle, bool isDown = false) {
    return {tarvex::ObjectType::TrisObstacle, angle, isDown, 1.0f};
}
inline tarvex::ObjectData KeyAt(float angle, bool isDown = false) {
    return {tarvex::ObjectType::Key, angle, isDown, 1.0f};
}

class CoreTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine().tracer().SetSink([this](const nlohmann::json& j) { trace.push_back(j); });
    }

    // Boots with the stored level counter set (a negative value leaves it unset) and runs the
    // game scene's first frame.
    void BootToLevel(int storedLevel) {
        if (storedLevel >= 0) eng::StoredSettings::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, storedLevel);
        BootToGame();
        Step();
    }

    tarvex::GameManager* gm() { return Find<tarvex::GameManager>(); }
    tarvex::Player* player() { return Find<tarvex::Player>(); }
    tarvex::CameraManager* cameraManager() { return Find<tarvex::CameraManager>(); }
    tarvex::LevelManager* levelManager() { return Find<tarvex::LevelManager>(); }
    tarvex::SpawnManager* spawner() { return Find<tarvex::SpawnManager>(); }
    tarvex::UIManager* ui() { return Find<tarvex::UIManager>(); }
    eng::Transform* model() { return player()->playerModelTransform.Get(); }
    float jumpWidth() { return gm()->jumpWidth; }

    // Replaces the level record played by this scene load (before the run starts).
    void UseLevel(tarvex::LevelData level) { levelManager()->levelData = std::move(level); }

    // PlayGame, then frames until the run has started.
    void StartRun() {
        gm()->PlayGame();
        ASSERT_TRUE(harness->RunUntil([&] { return gm()->isPlayingGame; }, 2.0));
        runStartTime = eng::Time::TimeAsDouble();
    }

    // One tap, taken by the next frame.
    void Tap() {
        harness->Key("space");
        Step();
    }

    // Frames until pred() holds, at most maxSeconds of real time; false when it never held.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds) { return harness->RunUntil(pred, maxSeconds); }

    bool ReviveShown() { return ui()->uiRevive->gameObject()->activeInHierarchy(); }
    bool EndShown() { return ui()->uiEndGame->gameObject()->activeInHierarchy(); }
    bool WinShown() { return EndShown() && ui()->uiEndGame->goWin->activeInHierarchy(); }
    bool LoseShown() { return EndShown() && ui()->uiEndGame->goLose->activeInHierarchy(); }

    int StoredLevel() { return eng::StoredSettings::GetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, -1); }

    // Trace lines of one kind since the start (or since `from`).
    std::vector<nlohmann::json> Traced(const std::string& kind, size_t from = 0) const {
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i].value("kind", "") == kind) out.push_back(trace[i]);
        return out;
    }

    std::vector<nlohmann::json> trace;
    double runStartTime = 0.0;  // game time of the frame in which the run started
};

}  // namespace testing_support
