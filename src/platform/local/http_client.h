// The HTTP client module's entry: the cpp-httplib connection behind HttpConnection. Built as
// a module of its own (libtarvex_http.so, dlopen'd by OpenHttpConnection) or, where there are
// no modules, into the platform library.
#pragma once

#include "platform/local/http_connection.h"

// The module's one exported function, looked up by this name.
#define TARVEX_HTTP_OPEN_SYMBOL "tarvex_http_open"

extern "C" {
// A new connection (the caller owns it), or null when the address is not usable.
__attribute__((visibility("default"))) eng::local::HttpConnection* tarvex_http_open(
    const eng::local::HttpUrl* url, const eng::local::HttpSettings* settings);
}
