// Reading content JSON safely: parsing with a bound on nesting (the library's value copies,
// comparisons and dumps recurse once per level) and every library error turned into a
// ContentError naming the file; numbers checked against the type they are stored in.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

namespace eng {

// Deepest nesting of arrays and objects a content file may have. A scene of 200 nested
// objects (two levels each: the object and its "children") fits.
inline constexpr int kMaxContentJsonDepth = 512;

// Parses `text` read from `file`; a malformed, too deep or out-of-range document throws a
// ContentError naming the file.
nlohmann::json ParseContentJson(const std::string& text, const std::string& file);
// Reads and parses a content file; throws ContentError when it cannot be read.
nlohmann::json ReadContentJsonFile(const std::string& path);

// A number narrowed to T, or nothing when it does not fit: a float that is not finite once
// narrowed, an integer outside T's range, a fraction for an integer type.
template <class T>
std::optional<T> NarrowNumber(double d) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!std::isfinite(d)) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        const T t = static_cast<T>(d);
        if (!std::isfinite(t)) return std::nullopt;
        return t;
    } else {
        if (d != std::floor(d)) return std::nullopt;
        // Both ends as doubles: the top of a 64-bit range rounds up to 2^63 or 2^64.
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            return std::nullopt;
        return static_cast<T>(d);
    }
}
template <class T>
std::optional<T> NarrowNumber(int64_t i) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(i);
    } else if constexpr (std::is_signed_v<T>) {
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(i);
    } else {
        if (i < 0 || static_cast<uint64_t>(i) > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(i);
    }
}
template <class T>
std::optional<T> NarrowNumber(uint64_t u) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(u);
    } else {
        if (u > static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(u);
    }
}
// The JSON number j as T; nothing when j is not a number or does not fit.
template <class T>
std::optional<T> NumberAs(const nlohmann::json& j) {
    if (j.is_number_unsigned()) return NarrowNumber<T>(j.get<uint64_t>());
    if (j.is_number_integer()) return NarrowNumber<T>(j.get<int64_t>());
    if (j.is_number_float()) return NarrowNumber<T>(j.get<double>());
    return std::nullopt;
}

// What a number read into T must be, for messages: "a number (at most 3.4e+38 either way)".
template <class T>
std::string NumberRangeText() {
    if constexpr (std::is_floating_point_v<T>) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "a number (at most %.2g either way)",
                      static_cast<double>(std::numeric_limits<T>::max()));
        return buf;
    } else {
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
}

}  // namespace eng
