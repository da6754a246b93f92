// Developer previews (tarvex --preview NAME): a content template shown in place of the game's
// scenes, to look at a part of the game that no screen plays yet.
#pragma once

#include <string>
#include <vector>

#include "platform/engine_host.h"

class DevPreview {
  public:
    struct Entry {
        const char* name;          // as given to --preview
        const char* templateName;  // content/templates/NAME.json, instantiated at start
        const char* what;          // one line for --help
    };

    static const std::vector<Entry>& All();
    // The preview of that name, or null.
    static const Entry* Find(const std::string& name);
    // "coin-fly, ..." for messages and --help.
    static std::string Names();
    // Builds the preview's objects in the running engine (instead of loading scene 0).
    static void Start(const Entry& preview);
};
