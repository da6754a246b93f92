#include "platform/engine/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace eng {

namespace {
const char* kVerbs[] = {"tap", "key", "click", "quit", "press", "release"};
}

Script ParseScript(const std::string& text, const std::string& fileName) {
    Script s;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string at;
        if (!(ls >> at)) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("SCRIPT: " + fileName + ", line " + std::to_string(n) + ": " +
                                     why);
        };
        if (at != "at") fail("expected 'at SECONDS STEP'");
        ScriptStep step;
        step.line = n;
        std::string t;
        if (!(ls >> t)) fail("missing time");
        try {
            size_t used = 0;
            step.at = std::stod(t, &used);
            if (used != t.size() || !std::isfinite(step.at) || step.at < 0)
                fail("bad time '" + t + "'");
        } catch (const std::logic_error&) {
            fail("bad time '" + t + "'");
        }
        if (!(ls >> step.verb)) fail("missing step");
        if (std::find(std::begin(kVerbs), std::end(kVerbs), step.verb) == std::end(kVerbs))
            fail("unknown step '" + step.verb + "' (tap, key, click, quit, press, release)");
        for (std::string a; ls >> a;) step.args.push_back(a);
        const size_t nargs = step.args.size();
        if ((step.verb == "tap" || step.verb == "press" || step.verb == "release") && nargs != 0 &&
            nargs != 2)
            fail(step.verb + " takes no arguments or X Y as fractions");
        if (step.verb == "key" && nargs != 1) fail("key takes one key name");
        if (step.verb == "click" && nargs != 1) fail("click takes one object name or path");
        if (step.verb == "quit" && nargs != 0) fail("quit takes no arguments");
        for (const auto& a : step.args)
            if (step.verb != "key" && step.verb != "click") {
                try {
                    size_t used = 0;
                    const double v = std::stod(a, &used);
                    if (used != a.size()) fail("'" + a + "' is not a number");
                    if (!(v >= 0 && v <= 1)) fail("fractions must be from 0 to 1");
                } catch (const std::logic_error&) {
                    fail("'" + a + "' is not a number");
                }
            }
        s.steps.push_back(std::move(step));
    }
    std::stable_sort(s.steps.begin(), s.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return s;
}

Script LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("SCRIPT: cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), path);
}

}  // namespace eng
