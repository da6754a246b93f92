/*
 * Splits an address into scheme, host, port and path, stopping with a reason at the first rule it
 * breaks, and builds the origin text back from those parts. Parse works on views into the caller's
 * text and copies host and path into the result, so the result never points at the input.
 * HostForAddress puts back the brackets that Parse strips from an IPv6 host, and Origin relies on
 * it.
 */
#include "platform/local/http_url.h"

#include <charconv>

namespace eng::local {

namespace {

// `text` starts with `prefix`, letters compared without case (schemes are case-insensitive).
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only `text` is lowered, so `prefix` must be given in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool HttpUrl::HasHttpScheme(std::string_view text) {
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
}

// Parse cuts an unbracketed host at its first colon, so a colon left in a parsed host means IPv6:
// "::1" becomes "[::1]".
std::string HttpUrl::HostForAddress() const { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

std::string HttpUrl::Origin() const {
    return std::string(https ? "https://" : "http://") + HostForAddress() + ":" + std::to_string(port);
}

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<HttpUrl> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    HttpUrl url;
    std::string_view rest;
    if (StartsWithNoCase(text, "http://")) {
        rest = text.substr(7);
    } else if (StartsWithNoCase(text, "https://")) {
        url.https = true;
        url.port = 443;
        rest = text.substr(8);
    } else {
        return fail("the address must start with http:// or https://");
    }
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be refused
    // as control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return fail("the address holds a space or control character");
    if (text.find('#') != std::string_view::npos) return fail("the address may not hold a fragment (#)");
    const size_t slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) {
        url.path = std::string(rest.substr(slash));
        if (url.path.front() == '?') url.path.insert(0, "/");
    }
    if (authority.find('@') != std::string_view::npos) return fail("the address may not hold a user name");
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    if (authority.starts_with('[')) {
        // An IPv6 address: "[addr]" or "[addr]:port".
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return fail("the address has a '[' with no ']'");
        host = authority.substr(1, close - 1);
        if (host.empty() || host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos ||
            host.find(':') == std::string_view::npos)
            return fail("the address in brackets must be an IPv6 address");
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return fail("only a port may follow the bracketed address");
            port = after.substr(1);
            hasPort = true;
        }
    } else {
        if (authority.find_first_of("[]") != std::string_view::npos)
            return fail("brackets belong only around an IPv6 address");
        // An IPv6 address without brackets fails below: "::1" splits into an empty host and the
        // port ":1".
        const size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            hasPort = true;
        }
    }
    if (hasPort) {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so `ptr` must reach the end:
        // "80x" is refused, as is a bare colon with no port.
        if (port.empty() || ec != std::errc() || ptr != port.data() + port.size() || value < 1 || value > 65535)
            return fail("the port must be a whole number from 1 to 65535");
        url.port = value;
    }
    if (host.empty()) return fail("the address names no host");
    url.host = std::string(host);
    return url;
}

}  // namespace eng::local
