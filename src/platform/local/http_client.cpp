#include "platform/local/http_client.h"

#include <filesystem>

namespace eng::local {

namespace {

constexpr const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";

void Split(double s, time_t& sec, time_t& usec) {
    sec = static_cast<time_t>(s);
    usec = static_cast<time_t>((s - static_cast<double>(sec)) * 1e6);
}

}  // namespace

void SetUpClient(httplib::Client& client, const HttpUrl& url, double connectTimeout, double readTimeout) {
    time_t sec = 0, usec = 0;
    Split(connectTimeout, sec, usec);
    client.set_connection_timeout(sec, usec);
    Split(readTimeout, sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    client.set_follow_location(false);
    if (url.https && std::filesystem::exists(kCaBundle)) client.set_ca_cert_path(kCaBundle);
    client.enable_server_certificate_verification(true);
}

}  // namespace eng::local
