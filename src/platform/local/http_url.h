// HttpUrl: an http:// or https:// address split into what cpp-httplib asks for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::local {

struct HttpUrl {
    bool https = false;
    std::string host;  // an IPv6 address without its brackets
    int port = 80;
    std::string path = "/";  // with the query, if any

    // "scheme://host:port", as httplib::Client takes it.
    std::string Origin() const;
    // The host as an address writes it: an IPv6 address in brackets.
    std::string HostForAddress() const;
    // The address, or none with the reason in `why`: the scheme must be http or https (in
    // any case), the host present (an IPv6 address in brackets), the port (when given) from
    // 1 to 65535, and no user name or fragment.
    static std::optional<HttpUrl> Parse(std::string_view text, std::string* why = nullptr);
    // `text` starts with http:// or https://, in any case.
    static bool HasHttpScheme(std::string_view text);
};

}  // namespace eng::local
