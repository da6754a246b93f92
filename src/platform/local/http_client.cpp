#include "platform/local/http_client.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/local/socket_bytes.h"

namespace eng::local {

namespace {

constexpr const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";
// How often the watchdog looks at a request in progress.
constexpr auto kWatchInterval = std::chrono::milliseconds(5);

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

std::unique_ptr<httplib::ClientImpl> MakeClient(const HttpUrl& url) {
    if (url.https) return std::make_unique<httplib::SSLClient>(url.host, url.port);
    return std::make_unique<httplib::ClientImpl>(url.host, url.port);
}

// cpp-httplib (0.11) bounds neither the number nor the total size of an answer's header
// lines, nor how long an answer that keeps dripping may take. The watchdog does: while a
// request is in flight it looks at the clock and at the bytes the socket has received (the
// kernel's count) every few milliseconds, and stops the client past the deadline or the cap.
class Watchdog {
  public:
    explicit Watchdog(httplib::ClientImpl& client) : client_(client), thread_([this] { Run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // From the client's socket options callback: a new connection.
    void NewSocket(int fd) {
        std::lock_guard lock(mutex_);
        fd_ = fd;
        baseline_ = 0;
    }
    // A request begins: at most `seconds`, `headerBytes` until HeadersDone, `totalBytes` in all.
    void Arm(double seconds, size_t headerBytes, size_t totalBytes) {
        std::lock_guard lock(mutex_);
        armed_ = true;
        tripped_.clear();
        headersDone_ = false;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(seconds));
        seconds_ = seconds;
        headerBytes_ = headerBytes;
        totalBytes_ = totalBytes;
        // A kept-alive connection has counted earlier answers already.
        baseline_ = SocketBytesReceived(fd_).value_or(0);
        lastCount_ = baseline_;
        lastByte_ = std::chrono::steady_clock::now();
        wake_.notify_all();
    }
    void HeadersDone() {
        std::lock_guard lock(mutex_);
        headersDone_ = true;
    }
    // The request is over: why the watchdog stopped it, or empty; `silent`: seconds since the
    // socket last received a byte (or since the request began).
    std::string Disarm(double& silent) {
        std::lock_guard lock(mutex_);
        armed_ = false;
        if (const std::optional<uint64_t> now = SocketBytesReceived(fd_); now && *now != lastCount_) {
            lastCount_ = *now;
            lastByte_ = std::chrono::steady_clock::now();
        }
        silent = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastByte_).count();
        return tripped_;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (armed_)
                wake_.wait_for(lock, kWatchInterval);
            else
                wake_.wait(lock, [&] { return armed_ || quit_; });
            if (quit_) return;
            if (!armed_) continue;
            if (tripped_.empty()) tripped_ = Check();
            // Until the request ends: a stop before the socket is open would be lost.
            if (!tripped_.empty()) client_.stop();
        }
    }
    std::string Check() {
        if (std::chrono::steady_clock::now() >= deadline_) return "no whole answer within " + Seconds(seconds_) + " s";
        const std::optional<uint64_t> now = SocketBytesReceived(fd_);
        if (now && *now != lastCount_) {
            lastCount_ = *now;
            lastByte_ = std::chrono::steady_clock::now();
        }
        if (!now || *now < baseline_) return "";
        const uint64_t got = *now - baseline_;
        if (!headersDone_ && got > headerBytes_)
            return "the answer's headers exceed " + std::to_string(headerBytes_) + " bytes";
        if (got > totalBytes_) return "the answer exceeds " + std::to_string(totalBytes_) + " bytes";
        return "";
    }
    static std::string Seconds(double s) {
        std::string text = std::to_string(s);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    httplib::ClientImpl& client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool armed_ = false;
    bool headersDone_ = false;
    int fd_ = -1;
    uint64_t baseline_ = 0;
    uint64_t lastCount_ = 0;                          // the socket's count when last looked at
    std::chrono::steady_clock::time_point lastByte_;  // when that count last grew
    std::chrono::steady_clock::time_point deadline_;
    double seconds_ = 0;
    size_t headerBytes_ = 0;
    size_t totalBytes_ = 0;
    std::string tripped_;
    std::thread thread_;
};

class HttplibConnection final : public HttpConnection {
  public:
    HttplibConnection(const HttpUrl& url, const HttpSettings& s)
        : settings_(s), client_(MakeClient(url)), watchdog_(*client_) {
        time_t sec = 0, usec = 0;
        Split(s.connectTimeout, sec, usec);
        client_->set_connection_timeout(sec, usec);
        Split(s.readTimeout, sec, usec);
        client_->set_read_timeout(sec, usec);
        client_->set_write_timeout(sec, usec);
        client_->set_follow_location(false);
        if (url.https && std::filesystem::exists(kCaBundle)) client_->set_ca_cert_path(kCaBundle);
        client_->enable_server_certificate_verification(true);
        client_->set_keep_alive(s.keepAlive);
        // A request's headers and body go as two writes: without this the body waits for the
        // server's delayed acknowledgement of the headers (some 40 ms a request).
        client_->set_tcp_nodelay(true);
        if (!s.user.empty()) client_->set_basic_auth(s.user, s.password);
        client_->set_socket_options([this](socket_t fd) { watchdog_.NewSocket(fd); });
    }
    bool valid() const { return client_->is_valid(); }

    HttpReply Get(const std::string& path, const std::string& accept,
                  const std::function<bool(const char*, size_t)>& chunk) override {
        watchdog_.Arm(settings_.overallTimeout, settings_.maxHeaderBytes,
                      settings_.maxHeaderBytes + settings_.maxBodyBytes);
        bool tooManyHeaders = false;
        const httplib::Result res = client_->Get(
            path, httplib::Headers{{"Accept", accept}},
            [&](const httplib::Response& r) {
                watchdog_.HeadersDone();
                tooManyHeaders = r.headers.size() > settings_.maxHeaderCount;
                return !tooManyHeaders;
            },
            [&chunk](const char* data, size_t length) { return chunk(data, length); });
        return Finish(res, tooManyHeaders ? HeaderCountText() : std::string());
    }
    HttpReply Post(const std::string& path, const std::string& body, const std::string& contentType) override {
        watchdog_.Arm(settings_.overallTimeout, settings_.maxHeaderBytes,
                      settings_.maxHeaderBytes + settings_.maxBodyBytes);
        const httplib::Result res = client_->Post(path, body, contentType);
        const bool tooManyHeaders = res && res->headers.size() > settings_.maxHeaderCount;
        return Finish(res, tooManyHeaders ? HeaderCountText() : std::string());
    }
    void Stop() override { client_->stop(); }

  private:
    std::string HeaderCountText() const {
        return "the answer has more than " + std::to_string(settings_.maxHeaderCount) + " header lines";
    }
    HttpReply Finish(const httplib::Result& res, const std::string& refused) {
        double silent = 0.0;
        const std::string tripped = watchdog_.Disarm(silent);
        if (tripped.empty() && refused.empty()) {
            HttpReply r = ReplyOf(res);
            r.timedOutAfter = TimeoutOf(r.failure, silent);
            return r;
        }
        HttpReply r;
        r.failure = !refused.empty() || !tripped.starts_with("no whole") ? HttpReply::Failure::TooLarge
                                                                         : HttpReply::Failure::TooSlow;
        r.error = refused.empty() ? tripped : refused;
        if (r.failure == HttpReply::Failure::TooSlow) r.timedOutAfter = settings_.overallTimeout;
        return r;
    }
    // Which of the client's own timeouts ended a failed request: the connect timeout, or the
    // read (and write) timeout, when the socket had been silent that long (cpp-httplib 0.11
    // reports both as a plain connection or read failure); 0 for none (the connection was
    // refused or cut).
    double TimeoutOf(HttpReply::Failure failure, double silent) const {
        using F = HttpReply::Failure;
        if (failure == F::ConnectTimeout) return settings_.connectTimeout;
        if (failure == F::Connection && silent >= settings_.connectTimeout * 0.9) return settings_.connectTimeout;
        if ((failure == F::Read || failure == F::Write) && silent >= settings_.readTimeout * 0.9)
            return settings_.readTimeout;
        return 0.0;
    }

    HttpSettings settings_;
    std::unique_ptr<httplib::ClientImpl> client_;
    Watchdog watchdog_;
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
