// Game options from the command line, applied to a fresh engine before the first scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine_host.h"
#include "platform/notifications.h"

struct GameOptions {
    // The highest --level: the level counter is an int32 holding N - 1, and after a win it
    // holds N and shows N + 1, which must fit too.
    static constexpr int kMaxLevel = 2147483646;
    bool playNow = false;  // skip the lobby: the game scene starts play at once
    int level = 0;         // play the level shown as "LEVEL N" (0 = the stored one)
    bool bot = false;      // let the autopilot tap
    // The autopilot's skill, for simulated players (see BotPilot).
    float botLate = 0.0f;        // seconds a tap comes late, 0 to 1
    float botMiss = 0.0f;        // chance, 0 to 1, that a needed tap is left out
    float botRevive = 0.0f;      // chance, 0 to 1, that the revive offer is taken up
    bool botPlayOn = false;      // the autopilot also goes through the revive offer and the end screen
    bool botSkilled = false;     // the autopilot plays the solver's taps with the skill above
    bool logOverlay = false;     // show the latest debug-log lines over the game
    std::optional<int64_t> now;  // Unix seconds the wall clock starts at for the run
    bool offline = false;        // reachability reports no connection (--offline)
    std::string adKey;           // the ad network's application key (--ad-key); empty: the build's
    // Stored settings written before the game starts (--set KEY=VALUE), in the order given.
    struct Setting {
        std::string key;
        std::variant<int, std::string> value;
    };
    std::vector<Setting> settings;

    // Reads one --set pair. The game's own keys take their kind from the key table (a
    // whole number for integers, 0 or 1 for flags, any text for texts, a 64-bit whole
    // number for long texts); any other key takes an integer when VALUE is a whole number
    // in the 32-bit range, a text otherwise. False with `why` when the pair cannot be stored.
    static bool ParseSetting(const std::string& pair, Setting& out, std::string& why);
};

// The latest moment --now takes: the last second of the year 9999.
constexpr int64_t kMaxNow = 253402300799;

// --now's value: whole Unix seconds (0 to kMaxNow), or a local date-time
// YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS; none with the reason in `why`.
std::optional<int64_t> ReadNow(std::string_view text, std::string& why);

void ApplyGameOptions(eng::Engine& engine, const GameOptions& options);

// --list-notifications' text: one line per reminder, "ID<TAB>YYYY-MM-DDTHH:MM<TAB>TITLE<TAB>BODY"
// with the local date-time, or one line saying there are none.
std::string NotificationListing(const std::vector<eng::ScheduledNotification>& reminders);
