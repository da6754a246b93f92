// Scenario scripts: one step a line, "at SECONDS STEP ARGS...", '#' starts a comment.
//   at 3.0 tap | at 3.5 tap 0.25 0.80 | at 4.0 key space | at 6.0 click btnPlay | at 9.0 quit
//   at 7.0 adclose | at 7.5 adclick      (the ad network's steps: the ad on screen)
//   at 12.0 bot                          (the autopilot plays from here on, as with --bot)
// Times are seconds of real (unscaled) time since start, from 0 to kMaxRunSeconds; points are
// fractions from 0 to 1. Numbers are plain decimals (no exponent, hex, inf or nan; see
// ReadNumber). Keys are named as the desktop names them, in lower case (a-z, 0-9, f1-f12, space,
// return, escape, tab, backspace, delete, insert, home, end, pageup, pagedown, left, right, up,
// down); any other name is refused with the file and line.
#pragma once

#include <string>
#include <vector>

namespace eng {

// The latest time a script step may have, and the longest run the command line asks for.
inline constexpr double kMaxRunSeconds = 1'000'000.0;  // seconds (about 11.5 days)

struct ScriptStep {
    double at = 0.0;  // seconds of real time since start
    std::string verb;
    std::vector<std::string> args;
    double x = 0.5;  // tap, press, release: the point as fractions of width and height,
    double y = 0.5;  // read from the top left (the centre when the step names none)
    int line = 0;
};

struct Script {
    std::vector<ScriptStep> steps;  // sorted by time, stable
};

// Parses a script; throws std::runtime_error naming the file and line of a bad step.
Script ParseScript(const std::string& text, const std::string& fileName);
Script LoadScript(const std::string& path);

}  // namespace eng
