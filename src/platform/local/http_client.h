// The HTTP client set-up every request of the local services uses: connect and read (and
// write) timeouts, no redirects, and https certificates checked against Debian's CA bundle.
#pragma once

#include <httplib.h>

#include "platform/local/http_url.h"

namespace eng::local {

// Applies the timeouts (seconds) and the certificate rules to a client of `url`'s origin.
void SetUpClient(httplib::Client& client, const HttpUrl& url, double connectTimeout, double readTimeout);

}  // namespace eng::local
