// Fuzzes the template loader: the input is templates/Fuzz.json beside the game's own
// templates, loaded and instantiated with the game's components on a fresh headless engine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/component_table.h"
#include "fuzz_support.h"
#include "platform/engine/template.h"
#include "platform/headless/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_support::ScratchContent content;
    content.Write("templates/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));

    eng::HarnessOptions o;
    o.contentDir = content.str();
    o.registerComponents = RegisterGameComponents;
    eng::Harness harness(o);
    try {
        eng::Instantiate(eng::Template::Load("Fuzz"));
    } catch (const std::runtime_error& e) {
        fuzz_support::CheckRefusal(e, "Fuzz.json");
    }
    return 0;
}
