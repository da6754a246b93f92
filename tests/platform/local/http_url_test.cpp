// The http(s) address parser: bracketed IPv6 hosts keep their port, the scheme is taken in
// any case, and malformed addresses are refused with the reason.
#include "platform/local/http_url.h"

#include <gtest/gtest.h>

using eng::local::HttpUrl;

// The brackets are part of the address's spelling, not of the host: host comes back without them,
// and Origin() puts them back so that the port's colon can be told from the host's own.
TEST(HttpUrl, ABracketedIpv6HostKeepsItsPort) {
    const auto url = HttpUrl::Parse("http://[::1]:8123/x?q=1");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host, "::1");
    EXPECT_EQ(url->port, 8123);
    EXPECT_EQ(url->path, "/x?q=1");
    EXPECT_EQ(url->Origin(), "http://[::1]:8123");

    // With no port written, https gives 443. The last group, :2, stays in the host and must not be
    // taken for a port.
    const auto plain = HttpUrl::Parse("https://[fe80::1:2]/");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "fe80::1:2");
    EXPECT_EQ(plain->port, 443);
}

TEST(HttpUrl, MalformedBracketsAreRefusedWithTheReason) {
    // Each pair is an address and a fragment of its reason, so the rest of the message may be
    // reworded. Port 0, an empty port and an unbracketed ::1:80 all fail on the port rule.
    const std::pair<const char*, const char*> cases[] = {
        {"http://[::1/x", "'[' with no ']'"},         {"http://[::1]x:80/", "only a port may follow"},
        {"http://[]:80/", "must be an IPv6 address"}, {"http://[host.name]/", "must be an IPv6 address"},
        {"http://::1:80/", "the port must be"},       {"http://a]b/", "brackets belong only"},
        {"http://[::1]:0/", "the port must be"},      {"http://[::1]:/", "the port must be"},
    };
    for (const auto& [text, reason] : cases) {
        // A fresh string for each case, so that the reason left by one address can't satisfy the
        // search for the next.
        std::string why;
        EXPECT_FALSE(HttpUrl::Parse(text, &why)) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << ": " << why;
    }
}

TEST(HttpUrl, TheSchemeIsTakenInAnyCase) {
    for (const char* text : {"HTTP://127.0.0.1:8123/x", "Http://127.0.0.1:8123/x"}) {
        std::string why;
        const auto url = HttpUrl::Parse(text, &why);
        ASSERT_TRUE(url) << text << ": " << why;
        EXPECT_FALSE(url->https);
        EXPECT_EQ(url->port, 8123);
        EXPECT_TRUE(HttpUrl::HasHttpScheme(text));
    }
    const auto secure = HttpUrl::Parse("HTTPS://example.org/");
    ASSERT_TRUE(secure);
    EXPECT_TRUE(secure->https);
    // Origin() writes the scheme in lower case and spells out the port even when it is the
    // default.
    EXPECT_EQ(secure->Origin(), "https://example.org:443");
    std::string why;
    EXPECT_FALSE(HttpUrl::Parse("ftp://example.org/", &why));
    EXPECT_EQ(why, "the address must start with http:// or https://");
}
