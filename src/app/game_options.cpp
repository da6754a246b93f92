#include "app/game_options.h"

#include "core/bot_pilot.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/key_game.h"
#include "util/gui_log.h"

static_assert(GameOptions::kMaxLevel - 1 <= tarvex::LevelManager::maxLevelIndex,
              "--level must store a counter the level manager plays as it is");

void ApplyGameOptions(eng::Engine& engine, const GameOptions& o) {
    if (o.playNow) tarvex::GameManager::isReplay = true;
    if (o.level > 0) eng::PlayerPrefs::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, o.level - 1);
    if (o.logOverlay) {
        // Before the first scene, and kept through every load, so it shows the start-up too.
        eng::GameObject* go = eng::GameObject::Create("GUILog");
        eng::DontDestroyOnLoad(go);
        go->AddComponent<tarvex::GUILog>();
    }
    if (o.bot) {
        engine.scenes().AddSceneLoadedListener([](int index) {
            if (index != 1) return;
            eng::GameObject::Create("BotPilot")->AddComponent<tarvex::BotPilot>();
        });
    }
}
