// Fuzzes the remote configuration document's reader. Any input is read or refused with a
// reason, never thrown out of Parse; a document read resolves against the game's defaults
// keeping every key's kind.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/local/remote_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eng::ConfigBox;
    using eng::local::RemoteDocument;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<RemoteDocument> doc = RemoteDocument::Parse(text, &why);
    if (!doc) {
        if (why.empty()) fuzz_support::Finding("a refusal without a reason");
        return 0;
    }
    static const std::map<std::string, ConfigBox> defaults = {{"inter_period", ConfigBox(int64_t{35})},
                                                              {"enable_banner", ConfigBox(true)},
                                                              {"new_version", ConfigBox(std::string("1.0.0"))},
                                                              {"ratio", ConfigBox(0.5)}};
    std::vector<std::string> warnings;
    const std::map<std::string, ConfigBox> values = doc->Resolve(defaults, warnings);
    for (const auto& [key, def] : defaults) {
        const auto it = values.find(key);
        if (it != values.end() && it->second.index() != def.index())
            fuzz_support::Finding("\"" + key + "\" changed its kind");
    }
    return 0;
}
