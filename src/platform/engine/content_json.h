// The JSON behind a ContentValue, for the engine's own loaders (host side only).
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/content_value.h"
#include "platform/engine/field_codec.h"

namespace eng {

inline const nlohmann::json& JsonOf(ContentValue v) {
    static const nlohmann::json absent;
    return v.node() ? *static_cast<const nlohmann::json*>(v.node()) : absent;
}
inline ContentValue ViewOf(const nlohmann::json& j) { return ContentValue(&j); }

// The JSON number j as T; nothing when j is not a number or does not fit.
template <class T>
std::optional<T> NumberAs(const nlohmann::json& j) {
    return ViewOf(j).NumberAs<T>();
}
template <class T>
T RequireNumber(const nlohmann::json& j, const LinkContext& c) {
    return RequireNumber<T>(ViewOf(j), c);
}

// Deepest nesting of arrays and objects a content file may have. A scene of 200 nested
// objects (two levels each: the object and its "children") fits.
inline constexpr int kMaxContentJsonDepth = 512;

// Parses `text` read from `file`; a malformed, too deep or out-of-range document throws a
// ContentError naming the file.
nlohmann::json ParseContentJson(const std::string& text, const std::string& file);
// Reads and parses a content file; throws ContentError when it cannot be read.
nlohmann::json ReadContentJsonFile(const std::string& path);

}  // namespace eng
