/*
 * Implements HttpConnection on top of cpp-httplib and exports one C function that creates it. The
 * constructor applies the settings to the client once; Get and Post then block, and ReplyOf turns
 * the library's result into a plain HttpReply. No httplib type crosses the interface, so callers
 * need neither its header nor its TLS libraries.
 */
#include "platform/local/http_client.h"

#include <httplib.h>

#include <filesystem>

namespace eng::local {

namespace {

constexpr const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";

// Splits seconds into the whole and microsecond parts the client takes: 2.5 gives 2 and 500000.
void Split(double s, time_t& sec, time_t& usec) {
    sec = static_cast<time_t>(s);
    usec = static_cast<time_t>((s - static_cast<double>(sec)) * 1e6);
}

HttpReply::Failure FailureOf(httplib::Error e) {
    using F = HttpReply::Failure;
    switch (e) {
        case httplib::Error::Success:
            return F::None;
        case httplib::Error::Connection:
            return F::Connection;
        case httplib::Error::Read:
            return F::Read;
        case httplib::Error::Write:
            return F::Write;
        case httplib::Error::Canceled:
            return F::Canceled;
        case httplib::Error::SSLConnection:
            return F::SslConnection;
        case httplib::Error::SSLServerVerification:
            return F::SslVerification;
        case httplib::Error::ConnectionTimeout:
            return F::ConnectTimeout;
        default:
            return F::Other;
    }
}

HttpReply ReplyOf(const httplib::Result& res) {
    HttpReply r;
    if (res) {
        r.status = res->status;
        return r;
    }
    r.failure = FailureOf(res.error());
    // A result without a response must not keep None, because HttpReply would then convert to true
    // with status 0.
    if (r.failure == HttpReply::Failure::None) r.failure = HttpReply::Failure::Other;
    r.error = httplib::to_string(res.error());
    return r;
}

class HttplibConnection final : public HttpConnection {
  public:
    HttplibConnection(const HttpUrl& url, const HttpSettings& s) : client_(url.Origin()) {
        time_t sec = 0, usec = 0;
        Split(s.connectTimeout, sec, usec);
        client_.set_connection_timeout(sec, usec);
        Split(s.readTimeout, sec, usec);
        client_.set_read_timeout(sec, usec);
        client_.set_write_timeout(sec, usec);
        client_.set_follow_location(false);
        // The bundle is set only where the file exists; elsewhere the client keeps its own
        // default, and verification stays on either way.
        if (url.https && std::filesystem::exists(kCaBundle)) client_.set_ca_cert_path(kCaBundle);
        client_.enable_server_certificate_verification(true);
        client_.set_keep_alive(s.keepAlive);
        if (!s.user.empty()) client_.set_basic_auth(s.user, s.password);
    }
    bool valid() const { return client_.is_valid(); }

    HttpReply Get(const std::string& path, const std::string& accept,
                  const std::function<bool(const char*, size_t)>& chunk) override {
        // The response handler accepts every status, so `chunk` also receives the body of an error
        // answer such as 404; the caller has to check the status afterwards.
        return ReplyOf(client_.Get(
            path, httplib::Headers{{"Accept", accept}}, [](const httplib::Response&) { return true; },
            [&chunk](const char* data, size_t length) { return chunk(data, length); }));
    }
    HttpReply Post(const std::string& path, const std::string& body, const std::string& contentType) override {
        return ReplyOf(client_.Post(path, body, contentType));
    }
    void Stop() override { client_.stop(); }

  private:
    httplib::Client client_;
};

}  // namespace

}  // namespace eng::local

extern "C" {
eng::local::HttpConnection* tarvex_http_open(const eng::local::HttpUrl* url, const eng::local::HttpSettings* settings) {
    auto c = std::make_unique<eng::local::HttplibConnection>(*url, *settings);
    if (!c->valid()) return nullptr;
    // Ownership crosses the C boundary as a raw pointer; OpenHttpConnection puts it straight back
    // into a unique_ptr.
    return c.release();
}
}
