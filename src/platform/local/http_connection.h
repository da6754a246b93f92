// HttpConnection: one client of an http(s) origin, as the local services use it (a GET read
// in chunks, a POST), behind an interface of plain types. The client itself (cpp-httplib with
// OpenSSL) lives in a module of its own that is loaded on the first connection: a game whose
// services are all embedded or files never maps the TLS libraries.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/local/http_url.h"

namespace eng::local {

struct HttpSettings {
    double connectTimeout = 3.0;        // seconds
    double readTimeout = 5.0;           // seconds without a byte; also the write timeout
    double overallTimeout = 15.0;       // seconds one request may take in all, however it drips
    size_t maxHeaderBytes = 64 * 1024;  // bytes of the answer's status line and headers
    size_t maxHeaderCount = 100;        // header lines of the answer
    size_t maxBodyBytes = 256 * 1024;   // bytes of the answer's body on the wire
    bool keepAlive = false;
    std::string user;  // HTTP basic authentication; empty = none
    std::string password;
};

struct HttpReply {
    enum class Failure {
        None,
        Connection,
        Read,
        Write,
        Canceled,
        SslConnection,
        SslVerification,
        ConnectTimeout,
        TooSlow,   // past the overall deadline
        TooLarge,  // headers or the whole answer beyond their caps
        Other
    };
    Failure failure = Failure::None;  // None: an answer came, with `status`
    int status = 0;
    std::string error;  // the client's own words for the failure
    // Seconds of the timeout that ended the request (connect, read or overall), 0 when none
    // did: what the request took on a virtual clock, on which the other side answers at once.
    double timedOutAfter = 0.0;
    explicit operator bool() const { return failure == Failure::None; }
};

class HttpConnection {
  public:
    virtual ~HttpConnection() = default;
    // Blocking, at most the overall timeout. `chunk` receives the body as it comes;
    // returning false ends the read (the reply's failure is then Canceled).
    virtual HttpReply Get(const std::string& path, const std::string& accept,
                          const std::function<bool(const char*, size_t)>& chunk) = 0;
    virtual HttpReply Post(const std::string& path, const std::string& body, const std::string& contentType) = 0;
    // Any thread: ends a request in progress.
    virtual void Stop() = 0;
};

// A client of `url`'s origin with the timeouts, no redirects and certificates checked; null
// with the reason in `error` when the module cannot be loaded or the address is not usable.
std::unique_ptr<HttpConnection> OpenHttpConnection(const HttpUrl& url, const HttpSettings& settings,
                                                   std::string& error);

}  // namespace eng::local
