#include "app/game_options.h"

#include "core/bot_pilot.h"
#include "core/game_manager.h"
#include "economy/key_game.h"

void ApplyGameOptions(eng::Engine& engine, const GameOptions& o) {
    if (o.playNow) tarvex::GameManager::isReplay = true;
    if (o.level > 0) eng::PlayerPrefs::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, o.level - 1);
    if (o.bot) {
        engine.scenes().AddSceneLoadedListener([](int index) {
            if (index != 1) return;
            eng::GameObject::Create("BotPilot")->AddComponent<tarvex::BotPilot>();
        });
    }
}
