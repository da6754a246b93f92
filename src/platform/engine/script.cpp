/*
 * Turns the text of a scenario script into steps ordered by time. LoadScript reads a whole file
 * into a string and hands it to ParseScript, which goes line by line and checks the verb, the
 * number of arguments, key names and numbers. The first bad step throws, so a caller gets a
 * complete script or none.
 */
#include "platform/engine/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/read_number.h"

namespace eng {

namespace {
// The message for an unknown step spells this list out again by hand, so a new verb has to be
// added in both places.
const char* kVerbs[] = {"tap", "key", "click", "quit", "press", "release", "adclose", "adclick", "bot"};

// Keys a step may press, named as the desktop backend names them (SDL's key names, lower
// case): a key the player cannot press is a typing error in the script.
const char* kNamedKeys[] = {"space", "return", "escape",   "tab",  "backspace", "delete", "insert", "home",
                            "end",   "pageup", "pagedown", "left", "right",     "up",     "down"};

// Upper case letters are refused: "a" is a key, "A" is not.
bool IsKeyName(const std::string& k) {
    if (k.size() == 1 && ((k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9'))) return true;
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'f' && k[1] >= '1' && k[1] <= '9') {
        // The first character after the f is a digit from 1 to 9, so stoi finds a number. Turning
        // it back into text catches leftovers: "f1x" reads as 1, but "1" is not "1x"; "f13" fails
        // the range.
        const int n = std::stoi(k.substr(1));
        if (n >= 1 && n <= 12 && std::to_string(n) == k.substr(1)) return true;
    }
    return std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys), [&](const char* n) { return k == n; }) !=
           std::end(kNamedKeys);
}

}  // namespace

Script ParseScript(const std::string& text, const std::string& fileName) {
    Script s;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // A '#' cuts the line wherever it stands, even inside an argument.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string at;
        // Blank and comment lines are skipped after n has counted them, so reported line numbers
        // match the file.
        if (!(ls >> at)) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("SCRIPT: " + fileName + ", line " + std::to_string(n) + ": " + why);
        };
        // Every number in a step is read here, the one way: a whole decimal, finite, in range.
        auto number = [&](const char* field, const std::string& written, double lo, double hi) {
            const NumberRead r = ReadNumber(written, lo, hi);
            if (!r.ok()) fail(std::string(field) + ": " + r.error);
            return r.value;
        };
        if (at != "at") fail("expected 'at SECONDS STEP'");
        ScriptStep step;
        step.line = n;
        std::string t;
        if (!(ls >> t)) fail("missing time");
        step.at = number("time", t, 0.0, kMaxRunSeconds);
        if (!(ls >> step.verb)) fail("missing step");
        if (std::find(std::begin(kVerbs), std::end(kVerbs), step.verb) == std::end(kVerbs))
            fail("unknown step '" + step.verb + "' (tap, key, click, quit, press, release, adclose, adclick, bot)");
        // Arguments split at white space and there is no quoting, so an object name with a space
        // in it counts as two and click refuses it.
        for (std::string a; ls >> a;) step.args.push_back(a);
        const size_t nargs = step.args.size();
        const bool pointer = step.verb == "tap" || step.verb == "press" || step.verb == "release";
        if (pointer && nargs != 0 && nargs != 2) fail(step.verb + " takes no arguments or X Y as fractions");
        if (step.verb == "key" && nargs != 1) fail("key takes one key name");
        if (step.verb == "key" && !IsKeyName(step.args[0]))
            fail("unknown key '" + step.args[0] +
                 "' (a-z, 0-9, f1-f12, space, return, escape, tab, backspace, "
                 "delete, insert, home, end, pageup, pagedown, left, right, up, down)");
        if (step.verb == "click" && nargs != 1) fail("click takes one object name or path");
        if (step.verb == "quit" && nargs != 0) fail("quit takes no arguments");
        if ((step.verb == "adclose" || step.verb == "adclick" || step.verb == "bot") && nargs != 0)
            fail(step.verb + " takes no arguments");
        // Without a point, x and y keep their default of 0.5, the centre.
        if (pointer && nargs == 2) {
            step.x = number("x", step.args[0], 0.0, 1.0);
            step.y = number("y", step.args[1], 0.0, 1.0);
        }
        s.steps.push_back(std::move(step));
    }
    // Steps may be written in any order of time. Those with equal times keep their written order,
    // so a press and a release both at 2.0 do not swap.
    std::stable_sort(s.steps.begin(), s.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return s;
}

// The path doubles as the file name in parse errors. An empty file gives a script without steps.
Script LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("SCRIPT: cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), path);
}

}  // namespace eng
