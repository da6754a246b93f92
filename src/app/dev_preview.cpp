/*
 * Looks up development previews by name in a fixed table and starts one by instantiating its
 * template.
 */
#include "app/dev_preview.h"

const std::vector<DevPreview::Entry>& DevPreview::All() {
    // Static, so the pointers Find returns stay valid after the call.
    static const std::vector<Entry> previews = {
        {"coin-fly", "CoinFlyPreview", "both coin-fly effects, UI and world, every 3 s, the spread mode alternating"},
    };
    return previews;
}

const DevPreview::Entry* DevPreview::Find(const std::string& name) {
    // The match is exact and case-sensitive; an unknown name gives null.
    for (const Entry& e : All())
        if (name == e.name) return &e;
    return nullptr;
}

std::string DevPreview::Names() {
    std::string names;
    for (const Entry& e : All()) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

void DevPreview::Start(const Entry& preview) {
    eng::Debug::Log(std::string("PREVIEW: ") + preview.name);
    eng::Instantiate(eng::Template::Load(preview.templateName));
}
