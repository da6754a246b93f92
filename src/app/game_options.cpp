/*
 * Checks the text of --set and --now, then writes the finished options into stored settings,
 * static switches of the game and the engine. ParseSetting and ReadNow touch neither engine nor
 * store: they return a value, or a refusal with its reason in `why`. ApplyGameOptions must run
 * before a scene loads, because it hooks the autopilot to scene loads and to the script's "bot"
 * step, and the two hooks share one on/off flag. NotificationListing stands apart and only formats
 * reminders.
 */
#include "app/game_options.h"

#include <cstdint>
#include <ctime>
#include <memory>

#include "ads/ads_manager.h"
#include "autopilot/bot_pilot.h"
#include "autopilot/screen_pilot.h"
#include "autopilot/simulated_player.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/key_game.h"
#include "platform/engine/read_number.h"

using tarvex::KeyGame;

bool GameOptions::ParseSetting(const std::string& pair, Setting& out, std::string& why) {
    // The first '=' ends the key, so "A=b=c" gives key A and value "b=c", while "=5" is refused
    // for its empty key.
    const size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) {
        why = "expects KEY=VALUE, e.g. TOTAL_COIN_KEY=5000; got '" + pair + "'";
        return false;
    }
    // The key is filled in before the value is checked, so after a false return `out` may be half
    // written and must not be used.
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
            // Flags are kept as the int 0 or 1, so ApplyGameOptions stores them through SetInt
            // like any integer.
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
            // The variant has no 64-bit member, so the number travels as text; what is stored is
            // the number printed again, not the characters typed.
            out.value = std::to_string(r.value);
            return true;
        }
    }
    return false;
}
#include "util/gui_log.h"

// The largest counter --level can store is 2147483646 - 1 = 2147483645; a lower limit in the level
// manager stops the build here.
static_assert(GameOptions::kMaxLevel - 1 <= tarvex::LevelManager::maxLevelIndex,
              "--level must store a counter the level manager plays as it is");

void ApplyGameOptions(eng::Engine& engine, const GameOptions& o) {
    // Settings go first and in the order given, so --level below overwrites a --set of the same
    // level key.
    for (const GameOptions::Setting& s : o.settings) {
        if (const int* i = std::get_if<int>(&s.value))
            eng::StoredSettings::SetInt(s.key, *i);
        else
            eng::StoredSettings::SetString(s.key, std::get<std::string>(s.value));
    }
    if (o.playNow) tarvex::GameManager::isReplay = true;
    // The counter is zero-based: --level 5 stores 4. At 0 the stored level stays as it is.
    if (o.level > 0) eng::StoredSettings::SetInt(tarvex::KeyGame::CURRENT_LEVEL_KEY, o.level - 1);
    if (o.now) engine.clock().StartAt(*o.now, &engine.time().realtime);
    if (o.offline) engine.app().reachabilityOverride = static_cast<int>(eng::NetworkReachability::NotReachable);
    tarvex::AdsManager::appKeyOverride = o.adKey;
    if (o.logOverlay) {
        // Before the first scene, and kept through every load, so it shows the start-up too.
        eng::GameObject* go = eng::GameObject::Create("GUILog");
        eng::DontDestroyOnLoad(go);
        go->AddComponent<tarvex::GUILog>();
    }
    // The autopilot plays every game scene from its load (--bot), or from the script's "bot" step on:
    // the perfect one, or with a skill (--bot-late, --bot-miss) a simulated player; with
    // --bot-play-on it also goes through the screens between attempts.
    auto botOn = std::make_shared<bool>(o.bot);
    // Holds a copy of the options, because the hooks below run after this function has returned
    // and `o` may be gone by then.
    auto startPilots = [o] {
        eng::GameObject* go = eng::GameObject::Create("BotPilot");
        if (o.botSkilled) {
            tarvex::SimulatedPlayer* player = go->AddComponent<tarvex::SimulatedPlayer>();
            player->lateSeconds = o.botLate;
            player->missRate = o.botMiss;
        } else {
            go->AddComponent<tarvex::BotPilot>();
        }
        // botRevive is used only here, so without botPlayOn it has no effect.
        if (o.botPlayOn) go->AddComponent<tarvex::ScreenPilot>()->reviveRate = o.botRevive;
    };
    // The flag is read at each load, not now, so a script that switches the bot on in the lobby
    // still gets its pilots when scene 1 loads.
    engine.scenes().AddSceneLoadedListener([botOn, startPilots](int index) {
        if (index == 1 && *botOn) startPilots();
    });
    if (eng::ScriptPlayer* scripts = engine.backend().Scripts()) {
        scripts->AddExtraStepHandler([botOn, startPilots](eng::Engine&, const eng::ScriptStep& s) {
            if (s.verb != "bot") return false;
            // If scene 1 is already active its load hook has passed, so the pilots start here. The
            // test of the flag keeps a repeated step, or one after --bot, from adding a second
            // pair.
            if (!*botOn && eng::SceneManager::GetActiveSceneIndex() == 1) startPilots();
            *botOn = true;
            return true;
        });
    }
}

std::string NotificationListing(const std::vector<eng::ScheduledNotification>& reminders) {
    if (reminders.empty()) return "no pending reminders\n";
    std::string out;
    for (const eng::ScheduledNotification& r : reminders) {
        const std::time_t t = static_cast<std::time_t>(r.fireAt);
        std::tm local{};
        localtime_r(&t, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M", &local);
        out += std::to_string(r.id) + "\t" + when + "\t" + r.content.title + "\t" + r.content.body + "\n";
    }
    return out;
}

std::optional<int64_t> ReadNow(std::string_view text, std::string& why) {
    // Digits alone count as seconds: "2026" is 2026 seconds after the start of 1970, not a year.
    // Empty text is not taken as digits and fails the shape test below.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    if (digitsOnly) {
        const eng::IntegerRead r = eng::ReadInteger(text, 0, kMaxNow);
        if (r.ok()) return r.value;
        why = "Unix seconds run from 0 to " + std::to_string(kMaxNow) + "; got " + std::string(text);
        return std::nullopt;
    }
    // YYYY-MM-DDTHH:MM[:SS], every field of fixed width.
    auto field = [&](size_t at, size_t width, int lo, int hi, int& out) {
        // Takes digits only, so signs and spaces are refused; "12" builds up as 1, then 1 * 10 + 2
        // = 12.
        if (at + width > text.size()) return false;
        int v = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
        }
        out = v;
        return v >= lo && v <= hi;
    };
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, which keeps every index below inside the text; text[16] is read
    // only at length 19. At length 16 the seconds stay 0.
    const bool shape = (text.size() == 16 || text.size() == 19) && text[4] == '-' && text[7] == '-' &&
                       text[10] == 'T' && text[13] == ':' && (text.size() == 16 || text[16] == ':');
    if (!shape || !field(0, 4, 1970, 9999, year) || !field(5, 2, 1, 12, month) || !field(8, 2, 1, 31, day) ||
        !field(11, 2, 0, 23, hour) || !field(14, 2, 0, 59, minute) ||
        (text.size() == 19 && !field(17, 2, 0, 59, second))) {
        why = "expects Unix seconds or a local date-time YYYY-MM-DDTHH:MM[:SS] (e.g. 2026-12-24T10:30); got '" +
              std::string(text) + "'";
        return std::nullopt;
    }
    // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out daylight saving. With 0, a summer time would come back an hour later
    // and be refused below.
    tm.tm_isdst = -1;
    // mktime rewrites tm in place, which the next test relies on: April 31 comes back as tm_mon 4,
    // tm_mday 1 instead of 3 and 31.
    const std::time_t t = std::mktime(&tm);
    // mktime moves a day that does not exist (April 31) or a time the clocks skip; refuse those.
    if (t == static_cast<std::time_t>(-1) || tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day ||
        tm.tm_hour != hour || tm.tm_min != minute) {
        why = "'" + std::string(text) + "' is no moment of the local calendar";
        return std::nullopt;
    }
    // The year test works on local time, so this is still needed: 1970-01-01T00:30 one hour east
    // of UTC is -1800.
    if (t < 0 || t > kMaxNow) {
        why = "'" + std::string(text) + "' is before 1970 in Unix time";
        return std::nullopt;
    }
    return static_cast<int64_t>(t);
}
