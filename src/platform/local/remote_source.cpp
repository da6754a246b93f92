/*
 * Reads the configuration document whole into memory, from a file or over HTTP, and reports what
 * went wrong as text in SourceRead. Read picks the path by the source's scheme, and both paths
 * enforce limits_.maxBytes while the data arrives. Stop may come from another thread: clientMutex_
 * guards stopped_ and client_, the state it shares with a read. stopped_ is never reset, so a
 * stopped source refuses later reads.
 */
#include "platform/local/remote_source.h"

#include <filesystem>
#include <fstream>

#include "platform/local/http_connection.h"
#include "platform/local/http_url.h"

namespace eng::local {

namespace {

std::string HttpErrorText(const HttpReply& r) {
    using F = HttpReply::Failure;
    switch (r.failure) {
        case F::Connection:
            return "could not connect";
        case F::Read:
            return "timed out or lost the connection while reading";
        case F::Write:
            return "lost the connection while sending";
        case F::Canceled:
            return "the read was cancelled";
        case F::SslConnection:
            return "the secure connection failed";
        case F::SslVerification:
            return "the server's certificate did not verify";
        case F::ConnectTimeout:
            return "timed out connecting";
        // Failures without a wording of their own here keep the text the reply carries.
        default:
            return r.error;
    }
}

}  // namespace

RemoteSource::RemoteSource(std::string source, RemoteSourceLimits limits)
    : source_(std::move(source)), limits_(limits) {}

RemoteSource::~RemoteSource() = default;

std::string RemoteSource::Check(const std::string& source) {
    if (HttpUrl::HasHttpScheme(source)) {
        std::string why;
        if (!HttpUrl::Parse(source, &why)) return "'" + source + "': " + why;
        return "";
    }
    // Tested before the file check, so that another scheme such as ftp is reported as unsupported,
    // not as a missing file.
    if (source.find("://") != std::string::npos)
        return "'" + source + "': only files and http:// or https:// addresses can be read";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) return "'" + source + "' is not a file";
    return "";
}

bool RemoteSource::isHttp() const { return HttpUrl::HasHttpScheme(source_); }

std::string RemoteSource::CacheKey() const {
    if (isHttp()) return source_;
    std::error_code ec;
    const auto size = std::filesystem::file_size(source_, ec);
    const auto time = std::filesystem::last_write_time(source_, ec);
    return source_ + "|" + std::to_string(ec ? 0 : size) + "|" +
           std::to_string(ec ? 0 : time.time_since_epoch().count());
}

SourceRead RemoteSource::Read() {
    {
        std::lock_guard lock(clientMutex_);
        if (stopped_) return {false, "", "stopped"};
    }
    return isHttp() ? ReadHttp() : ReadFile();
}

void RemoteSource::Stop() {
    std::lock_guard lock(clientMutex_);
    stopped_ = true;
    if (client_) client_->Stop();
}

SourceRead RemoteSource::ReadFile() {
    std::ifstream in(source_, std::ios::binary);
    if (!in) return {false, "", "cannot open the file"};
    std::string body;
    char buffer[8192];
    // The last, short block sets the fail state yet still holds bytes, so gcount keeps the loop
    // going: 10000 bytes come as 8192, then 1808, then 0 ends it.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        body.append(buffer, static_cast<size_t>(in.gcount()));
        if (body.size() > limits_.maxBytes)
            return {false, "", "larger than " + std::to_string(limits_.maxBytes) + " bytes"};
    }
    if (in.bad()) return {false, "", "the file could not be read"};
    return {true, std::move(body), ""};
}

SourceRead RemoteSource::ReadHttp() {
    std::string why;
    const std::optional<HttpUrl> url = HttpUrl::Parse(source_, &why);
    if (!url) return {false, "", why};
    HttpSettings settings;
    settings.connectTimeout = limits_.connectTimeout;
    settings.readTimeout = limits_.readTimeout;
    settings.overallTimeout = limits_.overallTimeout;
    settings.maxBodyBytes = limits_.maxBytes;
    std::string error;
    const std::unique_ptr<HttpConnection> client = OpenHttpConnection(*url, settings, error);
    if (!client) return {false, "", error};
    {
        std::lock_guard lock(clientMutex_);
        // A Stop that came after Read's check, while the connection was being opened, found no
        // client_ to end; it is caught here before the request starts.
        if (stopped_) return {false, "", "stopped"};
        client_ = client.get();
    }
    std::string body;
    bool tooLarge = false;
    const HttpReply res = client->Get(url->path, "application/json", [&](const char* data, size_t length) {
        // Tested before appending, so body never grows past the cap; exactly maxBytes is still
        // accepted.
        if (body.size() + length > limits_.maxBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    {
        // The local client owns the connection and destroys it on return, so the shared pointer is
        // cleared under the lock first; otherwise Stop could call into a destroyed object.
        std::lock_guard lock(clientMutex_);
        client_ = nullptr;
    }
    // Comes ahead of the reply's own checks so that a body refused for its size is reported as
    // such.
    if (tooLarge) return {false, "", "larger than " + std::to_string(limits_.maxBytes) + " bytes"};
    if (!res) return {false, "", HttpErrorText(res), res.timedOutAfter};
    if (res.status != 200) return {false, "", "HTTP " + std::to_string(res.status)};
    return {true, std::move(body), ""};
}

}  // namespace eng::local
