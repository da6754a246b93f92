// Fuzzes the scene loader: the input is scene 0 of a content folder that also holds the
// game's templates and animators, loaded and activated with the game's components on a
// fresh headless engine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/component_table.h"
#include "fuzz_support.h"
#include "platform/headless/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_support::ScratchContent content;
    content.Write("scenes/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));

    eng::HarnessOptions o;
    o.contentDir = content.str();
    o.registerComponents = RegisterGameComponents;
    eng::Harness harness(o);
    try {
        harness.LoadScene(0);
    } catch (const std::runtime_error& e) {
        fuzz_support::CheckRefusal(e, "fuzz.json");
    }
    return 0;
}
