/*
 * Reads one stored variant as an int, a 64-bit number, a text or a message fragment, refusing a
 * number that would lose its fraction or overflow. Each reader tries the held alternatives in
 * turn; loose_ decides whether a text may count as an integer, or an integer as a text. AsInt
 * alone explains a refusal, through the optional problem string.
 */
#include "platform/engine/stored_value.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cmath>

namespace eng {

namespace {

std::optional<int> InRange(int64_t v) {
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

void Say(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
}

}  // namespace

std::optional<int> StoredValue::AsInt(std::string* problem) const {
    if (const auto* i = std::get_if<int64_t>(&value_)) {
        if (auto r = InRange(*i)) return r;
        Say(problem, "is " + Describe() + ", outside the range of a stored integer");
        return std::nullopt;
    }
    if (const auto* d = std::get_if<double>(&value_)) {
        // The range test comes before the cast, because converting an out-of-range double to int
        // is undefined. 12.0 gives 12, while 12.5 and NaN are refused.
        if (std::isfinite(*d) && std::floor(*d) == *d && *d >= INT_MIN && *d <= INT_MAX) return static_cast<int>(*d);
        Say(problem, "is " + Describe() + ", not a whole number");
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::pmr::string>(&value_)) {
        if (!loose_) return std::nullopt;
        // One decimal integer and nothing else: no sign but '-', no spaces, no fraction.
        int64_t v = 0;
        const char* end = s->data() + s->size();
        const auto [ptr, ec] = std::from_chars(s->data(), end, v);
        // from_chars stops at the first character that does not fit, so ptr == end rejects
        // '12abc'. '3000000000' parses as a 64-bit number but then fails InRange.
        if (!s->empty() && ec == std::errc() && ptr == end) {
            if (auto r = InRange(v)) return r;
            Say(problem, "is the text " + Describe() + ", outside the range of a stored integer");
            return std::nullopt;
        }
        Say(problem, "is the text " + Describe() + ", not a whole number");
        return std::nullopt;
    }
    Say(problem, "is " + Describe() + ", not a number");
    return std::nullopt;
}

std::optional<int64_t> StoredValue::AsWholeNumber() const {
    if (const auto* i = std::get_if<int64_t>(&value_)) return *i;
    if (const auto* d = std::get_if<double>(&value_)) {
        // 2^63 is exactly representable; anything from it up does not fit.
        if (std::isfinite(*d) && std::floor(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
            return static_cast<int64_t>(*d);
        return std::nullopt;
    }
    // A text that is not loose skips this block and ends as none; a loose '3000000000' is returned
    // whole, where AsInt refuses it.
    if (const auto* s = std::get_if<std::pmr::string>(&value_); s && loose_) {
        int64_t v = 0;
        const char* end = s->data() + s->size();
        const auto [ptr, ec] = std::from_chars(s->data(), end, v);
        if (!s->empty() && ec == std::errc() && ptr == end) return v;
    }
    return std::nullopt;
}

std::optional<std::string> StoredValue::AsText() const {
    if (const auto* s = std::get_if<std::pmr::string>(&value_)) return std::string(*s);
    // A loose 12 reads as the text '12'; a real never reads as a text, whatever loose_ says.
    if (const auto* i = std::get_if<int64_t>(&value_); i && loose_) return std::to_string(*i);
    return std::nullopt;
}

std::string StoredValue::Describe() const {
    if (const auto* i = std::get_if<int64_t>(&value_)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value_)) return fmt::format("{}", *d);
    if (const auto* s = std::get_if<std::pmr::string>(&value_)) {
        constexpr size_t kShown = 40;  // characters of a long text shown in a message
        const std::string_view text = *s;
        // A text of 41 bytes is shown as its first 40 and three dots.
        return "'" + (text.size() > kShown ? std::string(text.substr(0, kShown)) + "..." : std::string(text)) + "'";
    }
    return "NULL or a blob";
}

}  // namespace eng
