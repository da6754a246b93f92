// The JSON behind a ContentValue, for the engine's own loaders (host side only).
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/content_value.h"

namespace eng {

inline const nlohmann::json& JsonOf(ContentValue v) {
    static const nlohmann::json absent;
    return v.node() ? *static_cast<const nlohmann::json*>(v.node()) : absent;
}
inline ContentValue ViewOf(const nlohmann::json& j) { return ContentValue(&j); }

// Reads JSON text; malformed text, numbers out of range and nesting deeper than the
// loaders allow are a ContentError naming `file`.
nlohmann::json ParseContentJson(std::string_view text, const std::string& file);

}  // namespace eng
