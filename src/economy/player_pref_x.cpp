/*
 * Encodes booleans and 64-bit integers into the integers and texts the settings store can hold.
 * Reading a 64-bit value parses its text strictly and falls back to the default with a warning.
 */
#include "economy/player_pref_x.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/engine.h"

namespace tarvex {

namespace {

// The whole text as a signed decimal 64-bit integer; none when anything else is there.
std::optional<int64_t> ParseDecimal64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // The parse must reach the end: "12a" stops early and a number beyond 64 bits sets an error,
    // so both give none.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// A short, printable excerpt of a stored text for a log line.
std::string Excerpt(std::string_view text) {
    constexpr size_t maxShown = 40;
    std::string shown;
    // Bytes outside printable ASCII become '?', so a damaged value cannot break up the log line.
    for (char c : text.substr(0, maxShown)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > maxShown) shown += "...";
    return shown;
}

}  // namespace

void PlayerPrefX::SetBool(const std::string& key, bool value) { eng::StoredSettings::SetInt(key, value ? 1 : 0); }

bool PlayerPrefX::GetBool(const std::string& key, bool defaultValue) {
    return eng::StoredSettings::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefX::SetLong(const std::string& key, int64_t value) {
    eng::StoredSettings::SetString(key, std::to_string(value));
}

int64_t PlayerPrefX::GetLong(const std::string& key, int64_t defaultValue) {
    // An absent key leaves here, before the parse, and so without a warning.
    if (!eng::StoredSettings::HasKey(key)) return defaultValue;
    const std::string fallback = std::to_string(defaultValue);
    const std::string text = eng::StoredSettings::GetString(key, fallback);
    if (const auto value = ParseDecimal64(text)) return *value;
    eng::Debug::LogWarning("PlayerPrefX: stored value of \"" + key + "\" is not a 64-bit decimal integer (\"" +
                           Excerpt(text) + "\"); using the default " + fallback);
    return defaultValue;
}

}  // namespace tarvex
