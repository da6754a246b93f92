// Game options from the command line, applied to a fresh engine before the first scene.
#pragma once

#include "platform/engine_host.h"

struct GameOptions {
    // The highest --level: the level counter is an int32 holding N - 1, and after a win it
    // holds N and shows N + 1, which must fit too.
    static constexpr int kMaxLevel = 2147483646;
    bool playNow = false;     // skip the lobby: the game scene starts play at once
    int level = 0;            // play the level shown as "LEVEL N" (0 = the stored one)
    bool bot = false;         // let the autopilot tap
    bool logOverlay = false;  // show the latest debug-log lines over the game
};

void ApplyGameOptions(eng::Engine& engine, const GameOptions& options);
