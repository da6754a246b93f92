// Fuzzes the scenario script parser. A parsed script keeps what script.h promises: times
// are finite and not negative, steps are in time order, and the fractions of tap, press and
// release are numbers from 0 to 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/engine/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::Script script;
    try {
        script = eng::ParseScript(text, "fuzz.txt");
    } catch (const std::runtime_error& e) {
        fuzz_support::CheckRefusal(e, "fuzz.txt");
        return 0;
    }
    double last = 0.0;
    for (const eng::ScriptStep& step : script.steps) {
        if (!std::isfinite(step.at) || step.at < 0.0)
            fuzz_support::Finding("line " + std::to_string(step.line) + ": a step at " + std::to_string(step.at) +
                                  " s");
        if (step.at < last) fuzz_support::Finding("steps out of time order");
        last = step.at;
        if (step.verb != "tap" && step.verb != "press" && step.verb != "release") continue;
        for (const std::string& a : step.args) {
            size_t used = 0;
            double v = -1.0;
            try {
                v = std::stod(a, &used);
            } catch (const std::logic_error&) {
            }
            if (used != a.size() || !(v >= 0.0 && v <= 1.0))
                fuzz_support::Finding("line " + std::to_string(step.line) + ": fraction '" + a + "' taken");
        }
    }
    return 0;
}
