// The game in its desktop window (SDL2 + OpenGL) on real time, until it quits or --seconds end.
#pragma once

#include "app/command_line.h"
#include "app/gl_driver_warm_up.h"

class Measurement;

#ifdef TARVEX_WINDOW
// Returns -1 when there is no display (the caller then runs headless). `warmUp` is done with
// once the window has its context. A measurement, when there is one, sets the loop's limits,
// may put its own scene in place of the game's, and prints its figures at the end.
int RunWindow(Options& o, GlDriverWarmUp& warmUp, Measurement* measurement);
#endif
