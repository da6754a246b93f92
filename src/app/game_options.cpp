#include "app/game_options.h"

#include <cstdint>

#include "core/bot_pilot.h"
#include "core/game_manager.h"
#include "economy/key_game.h"
#include "platform/engine/read_number.h"

using tarvex::KeyGame;

bool GameOptions::ParseSetting(const std::string& pair, Setting& out, std::string& why) {
    const size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) {
        why = "expects KEY=VALUE, e.g. TOTAL_COIN_KEY=5000; got '" + pair + "'";
        return false;
    }
    out.key = pair.substr(0, eq);
    const std::string value = pair.substr(eq + 1);
    if (out.key.find_first_of(" \t") != std::string::npos) {
        why = "the key '" + out.key + "' has a space in it; got '" + pair + "'";
        return false;
    }
    const int32_t lo = INT32_MIN, hi = INT32_MAX;
    const KeyGame::StoredKey* known = KeyGame::FindStoredKey(out.key);
    if (!known) {
        const eng::IntegerRead r = eng::ReadInteger(value, lo, hi);
        if (r.ok())
            out.value = static_cast<int>(r.value);
        else
            out.value = value;
        return true;
    }
    switch (known->kind) {
        case KeyGame::Kind::Text:
            out.value = value;
            return true;
        case KeyGame::Kind::Integer: {
            const eng::IntegerRead r = eng::ReadInteger(value, lo, hi);
            if (!r.ok()) {
                why = out.key + " holds a whole number from -2147483648 to 2147483647; got '" + value + "'";
                return false;
            }
            out.value = static_cast<int>(r.value);
            return true;
        }
        case KeyGame::Kind::Bool: {
            const eng::IntegerRead r = eng::ReadInteger(value, 0, 1);
            if (!r.ok()) {
                why = out.key + " holds 1 (on) or 0 (off); got '" + value + "'";
                return false;
            }
            out.value = static_cast<int>(r.value);
            return true;
        }
        case KeyGame::Kind::LongText: {
            const eng::IntegerRead r = eng::ReadInteger(value, INT64_MIN, INT64_MAX);
            if (!r.ok()) {
                why = out.key + " holds a whole number (64-bit); got '" + value + "'";
                return false;
            }
            out.value = std::to_string(r.value);
            return true;
        }
    }
    return false;
}

void ApplyGameOptions(eng::Engine& engine, const GameOptions& o) {
    for (const GameOptions::Setting& s : o.settings) {
        if (const int* i = std::get_if<int>(&s.value))
            eng::PlayerPrefs::SetInt(s.key, *i);
        else
            eng::PlayerPrefs::SetString(s.key, std::get<std::string>(s.value));
    }
    if (o.playNow) tarvex::GameManager::isReplay = true;
    if (o.level > 0) eng::PlayerPrefs::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, o.level - 1);
    if (o.bot) {
        engine.scenes().AddSceneLoadedListener([](int index) {
            if (index != 1) return;
            eng::GameObject::Create("BotPilot")->AddComponent<tarvex::BotPilot>();
        });
    }
}
