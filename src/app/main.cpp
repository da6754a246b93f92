// tarvex: the game. Without --headless it opens its desktop window (SDL2 + OpenGL); where there
// is no display it says so in one line and runs headless instead. Built without TARVEX_WINDOW
// (tarvex_headless) it has no window at all and always runs headless.
#include "app/app_main.h"

int main(int argc, char** argv) { return AppMain(argc, argv, nullptr); }
