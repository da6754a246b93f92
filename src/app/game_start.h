// The start of the game in a fresh engine, the same in the window and headless.
#pragma once

#include <functional>

#include "app/command_line.h"
#include "platform/engine_host.h"

// The services attached, the game options applied, then the game from its start-up scene
// (`loadStartup`) or the developer preview asked for. A build list that does not start with
// the start-up scene and the game scene is reported and the game stops with exit code 2.
void StartGame(eng::Engine& engine, const Options& o, const std::function<void()>& loadStartup);
