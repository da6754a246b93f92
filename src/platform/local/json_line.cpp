/*
 * Builds JSON text by appending to one buffer, with a single flag deciding where commas go. Each
 * value or key first passes through Separate, and opening, closing and keys then set the flag for
 * whatever comes next. Strings are checked as UTF-8 before they are escaped by hand. The caller
 * must pair the calls properly, since nesting is not checked.
 */
#include "platform/local/json_line.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng::local {

namespace {

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would be a surrogate.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The sequence must fit in what is left: a two-byte lead as the last byte has 1 <= 1 and
        // fails, so s[i + k] stays in range.
        if (s.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

void JsonLine::Separate() {
    if (!first_) text_.push_back(',');
    first_ = false;
}

void JsonLine::Open(char c) {
    Separate();
    text_.push_back(c);
    first_ = true;
}

void JsonLine::Close(char c) {
    text_.push_back(c);
    // The closed object or array is itself a value of its parent, so the next sibling needs a
    // comma.
    first_ = false;
}

void JsonLine::Key(std::string_view key) {
    Separate();
    Escaped(key);
    text_.push_back(':');
    first_ = true;  // the value that follows takes no comma
}

void JsonLine::String(std::string_view value) {
    Separate();
    Escaped(value);
}

void JsonLine::Int(int64_t value) {
    Separate();
    // The longest 64-bit value takes 20 characters, so to_chars cannot run out of room.
    char buf[24];
    text_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void JsonLine::UInt(uint64_t value) {
    Separate();
    char buf[24];
    text_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void JsonLine::Double(double value) {
    Separate();
    if (!std::isfinite(value)) {
        text_ += "null";
        return;
    }
    // nlohmann's own shortest form ("0.5", "2.0", "1e+20"), written into a stack buffer.
    char buf[64];
    text_.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, value));
}

void JsonLine::Escaped(std::string_view s) {
    if (!ValidUtf8(s)) {
        text_ += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    text_.push_back('"');
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                text_ += "\\\"";
                break;
            case '\\':
                text_ += "\\\\";
                break;
            case '\b':
                text_ += "\\b";
                break;
            case '\f':
                text_ += "\\f";
                break;
            case '\n':
                text_ += "\\n";
                break;
            case '\r':
                text_ += "\\r";
                break;
            case '\t':
                text_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                    text_.append(esc, sizeof esc);
                } else {
                    text_.push_back(ch);
                }
        }
    }
    text_.push_back('"');
}

}  // namespace eng::local
