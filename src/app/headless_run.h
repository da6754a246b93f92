// The game without a window or sound, on the virtual clock, until --seconds have passed.
#pragma once

#include "app/command_line.h"

// Runs the game headless; returns the engine's exit code.
int RunHeadless(Options& o);
