// Scenario scripts: one step a line, "at SECONDS STEP ARGS...", '#' starts a comment.
//   at 3.0 tap | at 3.5 tap 0.25 0.80 | at 4.0 key space | at 6.0 click btnPlay | at 9.0 quit
// Times are seconds of real (unscaled) time since start.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct ScriptStep {
    double at = 0.0;  // seconds of real time since start
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

struct Script {
    std::vector<ScriptStep> steps;  // sorted by time, stable
};

// Parses a script; throws std::runtime_error naming the file and line of a bad step.
Script ParseScript(const std::string& text, const std::string& fileName);
Script LoadScript(const std::string& path);

}  // namespace eng
