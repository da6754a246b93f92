/*
 * Turns typed text into a double or a 64-bit integer within the caller's bounds, reporting failure
 * through the result's error text. Both readers strip one plus sign, parse with std::from_chars
 * and accept only a parse that stopped at the very end of the text. Checks run from malformed to
 * unrepresentable to out of bounds, and value stays 0 on failure.
 */
#include "platform/engine/read_number.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace eng {

namespace {

// One leading '+' is allowed, as people write it; "+-1" and "++1" are not numbers.
std::string_view DropPlus(std::string_view text) {
    // from_chars rejects a leading plus, so it is removed here; a lone "+" is kept and then fails
    // to parse.
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// True when the text is a number written with an exponent ("1e3", "2.5E-4").
bool WithExponent(std::string_view digits) {
    double v = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v, std::chars_format::scientific);
    // An overflowing match still counts, so "1e999" gets the exponent message too.
    return ptr == end && !digits.empty() && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

}  // namespace

NumberRead ReadNumber(std::string_view text, double lo, double hi) {
    NumberRead r;
    const std::string_view digits = DropPlus(text);
    double v = 0.0;
    const char* end = digits.data() + digits.size();
    // Fixed notation only: "1e3" stops at the 'e' and is refused below.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v, std::chars_format::fixed);
    if (ptr != end && WithExponent(digits)) {
        r.error = fmt::format("'{}' is not a plain decimal number (no exponent: write 1000, not 1e3)", text);
    } else if (ptr != end || digits.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        r.error = fmt::format("'{}' is not a decimal number", text);
    } else if (ec == std::errc::result_out_of_range) {
        r.error = fmt::format("'{}' is too large or too small a number to hold", text);
    } else if (!std::isfinite(v)) {
        // from_chars accepts "inf" and "nan"; NaN would pass the bounds test below, as both
        // comparisons are false.
        r.error = fmt::format("'{}' is not a finite number", text);
    } else if (v < lo || v > hi) {
        r.outOfRange = true;
        r.error = fmt::format("'{}' is not from {} to {}", text, lo, hi);
    } else {
        r.value = v == 0.0 ? 0.0 : v;  // -0 reads as 0
    }
    return r;
}

IntegerRead ReadInteger(std::string_view text, int64_t lo, int64_t hi) {
    IntegerRead r;
    const std::string_view digits = DropPlus(text);
    int64_t v = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v);
    if (ptr != end || digits.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        r.error = fmt::format("'{}' is not a whole number", text);
    } else if (ec == std::errc::result_out_of_range || v < lo || v > hi) {
        // On overflow v keeps its initial 0, so ec is tested as well: 99999999999999999999 with
        // bounds 0 to 10 would otherwise read as 0.
        r.outOfRange = true;
        r.error = fmt::format("'{}' is not from {} to {}", text, lo, hi);
    } else {
        r.value = v;
    }
    return r;
}

}  // namespace eng
