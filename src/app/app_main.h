// The whole run of tarvex, from the command line to the exit status.
#pragma once

class Measurement;

// Reads the command line, finds the game's files and its saved game's folder, starts the
// services and runs the game in its window or headless. `measurement` (the measurement
// build's, else null) adds its options and measures the window's frames.
int AppMain(int argc, char** argv, Measurement* measurement);
