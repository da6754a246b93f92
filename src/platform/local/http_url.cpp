/*
 * Turns address text into an HttpUrl and back into an origin. Parse takes the scheme first, then
 * checks the whole text for forbidden characters, splits off the path and finally reads port and
 * host. The first problem ends it with nullopt and, if the caller passed `why`, a reason.
 */
#include "platform/local/http_url.h"

#include <charconv>

namespace eng::local {

std::string HttpUrl::Origin() const {
    return std::string(https ? "https://" : "http://") + host + ":" + std::to_string(port);
}

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<HttpUrl> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    HttpUrl url;
    std::string_view rest;
    if (text.starts_with("http://")) {
        rest = text.substr(7);
    } else if (text.starts_with("https://")) {
        url.https = true;
        // Set before the port is read, so an explicit port replaces it.
        url.port = 443;
        rest = text.substr(8);
    } else {
        return fail("the address must start with http:// or https://");
    }
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return fail("the address holds a space or control character");
    if (text.find('#') != std::string_view::npos) return fail("the address may not hold a fragment (#)");
    // A query may follow the host directly: host:8123?x=1 gives the authority host:8123 and the
    // path /?x=1.
    const size_t slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) {
        url.path = std::string(rest.substr(slash));
        if (url.path.front() == '?') url.path.insert(0, "/");
    }
    // Only the authority is searched, so an @ in the path or query is accepted.
    if (authority.find('@') != std::string_view::npos) return fail("the address may not hold a user name");
    const size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is not a digit, so 80a yields 80 and is
        // refused only because `ptr` is short of the end.
        if (port.empty() || ec != std::errc() || ptr != port.data() + port.size() || value < 1 || value > 65535)
            return fail("the port must be a whole number from 1 to 65535");
        url.port = value;
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) return fail("the address names no host");
    url.host = std::string(authority);
    return url;
}

}  // namespace eng::local
